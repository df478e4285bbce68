// Test helpers: a scratch folder, zip packages written from and read back
// into plain strings, and the cells of a worksheet as a reader sees them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace teste {

// A fresh folder under the system's temporary folder, removed afterwards.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    std::string operator/(const std::string& nome) const { return (raiz_ / nome).string(); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Arquivos() const;

private:
    std::filesystem::path raiz_;
};

using Partes = std::vector<std::pair<std::string, std::string>>;  // name, content

// Writes a zip package with the parts in this order.
void GravaPacote(const std::string& arquivo, const Partes& partes);
// Every part of a package by name.
std::map<std::string, std::string> LePacote(const std::string& arquivo);

std::string LeBytes(const std::string& arquivo);
void GravaBytes(const std::string& arquivo, const std::string& bytes);

// A cell as read back from a written worksheet.
struct Celula {
    std::string tipo;   // the "t" attribute: "", "s", "inlineStr", ...
    std::string texto;  // the value as text (shared strings resolved)
    int estilo = 0;     // the "s" attribute
    std::string xml;    // the element as written
};

// The cells of worksheet part `planilha` of `partes`, by reference ("C2").
std::map<std::string, Celula> Celulas(const std::map<std::string, std::string>& partes,
                                      const std::string& planilha);

// Row numbers of the worksheet in document order, and each row's cell
// references in document order.
std::vector<std::pair<int, std::vector<std::string>>> Ordem(const std::string& xmlPlanilha);

// Number of a cell's text ("17.9" → 17.9), NaN when it is none.
double Numero(const Celula& c);

}  // namespace teste
