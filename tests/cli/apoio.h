// What the command-line tests share: running arvent-cli as a script would,
// reading what it writes, and program folders of their own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
    long picoKb = 0;  // peak resident memory of the child (ru_maxrss)
};

// Where the child's standard input comes from and its output goes.
struct Canais {
    std::string entrada = "/dev/null";   // a file opened as standard input
    std::optional<std::string> tubo;     // or these bytes through a pipe
    std::optional<std::string> saidaEm;  // standard output into this file, not captured
};

std::string LeArquivo(const std::string& caminho);

// Environment changes for one run: a value sets the variable, nothing
// removes it.
using Ambiente = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs arvent-cli (or a copy of it) with `args`; stdout and stderr go to
// temporary files so neither pipe can fill up and block the child.
Execucao Roda(const std::vector<std::string>& args, const Ambiente& ambiente = {},
              const std::string& programa = ARVENT_CLI, const Canais& canais = {});

// An error as the tool reports it: one "arvent-cli: " line naming the fault.
void ConfereErro(const Execucao& r, int codigo, const std::string& trecho);

// The JSON the tool writes, read by Qt (any syntax fault fails) into a tree
// the tests walk; a wrong type or a missing key throws.
struct Json;
using Objeto = std::map<std::string, Json>;
using Lista = std::vector<Json>;
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Objeto>,
                 std::shared_ptr<Lista>> v;
    const Json& operator[](const std::string& k) const {
        const auto& o = *std::get<std::shared_ptr<Objeto>>(v);
        const auto it = o.find(k);
        if (it == o.end()) throw std::runtime_error("no key " + k);
        return it->second;
    }
    const Objeto& objeto() const { return *std::get<std::shared_ptr<Objeto>>(v); }
    const Lista& lista() const { return *std::get<std::shared_ptr<Lista>>(v); }
    double numero() const { return std::get<double>(v); }
    const std::string& texto() const { return std::get<std::string>(v); }
    bool logico() const { return std::get<bool>(v); }
};

Json LeJson(const std::string& t);

// The ten keys of a state object.
extern const std::vector<std::string> kChaves;

// Every state object carries the ten numbers and their ten texts, and each
// text is the number written with the program's decimals and comma.
void ConfereEstado(const Json& e);

// The value column of the text line that starts with `rotulo`.
std::string Valor(const std::string& saida, const std::string& rotulo, int coluna = 0);

class PastaTemporaria {
public:
    PastaTemporaria() {
        char modelo[] = "/tmp/arvent-cli-teste-XXXXXX";
        if (!mkdtemp(modelo)) ADD_FAILURE() << "mkdtemp failed";
        caminho_ = modelo;
    }
    ~PastaTemporaria() {
        std::error_code e;
        std::filesystem::remove_all(caminho_, e);
    }
    std::string operator/(const std::string& nome) const { return caminho_ + "/" + nome; }
    const std::string& caminho() const { return caminho_; }
    void Escreve(const std::string& nome, const std::string& conteudo) const {
        std::ofstream(*this / nome, std::ios::binary) << conteudo;
    }
    std::vector<std::string> Arquivos() const {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(caminho_))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    std::string caminho_;
};

// A portable program folder of its own: a copy of the executable, of its
// helpers and of the build folder's marker, so that the files beside it
// (escala.ini, Brasil.xml) are the test's.
struct ProgramaCopiado : PastaTemporaria {
    ProgramaCopiado() {
        for (const char* programa : {ARVENT_CLI, ARVENT_CLI_QT, ARVENT_CLI_GRAFICO})
            std::filesystem::copy_file(programa,
                                       *this / std::filesystem::path(programa).filename());
        std::filesystem::copy_file(PastaDoBuild() + "/portatil", *this / "portatil");
    }
    std::string programa() const { return *this / "arvent-cli"; }
    static std::string PastaDoBuild() { return std::filesystem::path(ARVENT_CLI).parent_path(); }
};

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> TamanhoPng(const std::string& b);

// An uncompressed 24- or 32-bit BMP, enough to look at its pixels.
struct Bmp {
    int largura = 0, altura = 0;
    std::vector<std::array<int, 3>> rgb;  // rows top to bottom

    explicit Bmp(const std::string& b);
    // Pixels of a colour, within a few levels (antialiased edges differ more).
    int Conta(int r, int g, int b) const;
};

struct Cores {
    int marcador, curvaUR, orvalho, grade;  // teal point, red curve, aqua dew-point guide, grid
};

Cores CoresDe(const Bmp& b);

std::vector<std::string> Linhas(const std::string& texto);
std::string Sp(int n);

// The cells of column `coluna` (from 0) of the first sheet as LibreOffice
// reads `arquivo`, by row from 1, values unformatted; nothing when
// LibreOffice is not installed.
std::optional<std::vector<std::string>> ColunaNoLibreOffice(const PastaTemporaria& pasta, const std::string& arquivo,
                                                            size_t coluna);
double NumeroCsv(const std::string& t);

// An escala.ini from `tmin` to `tmax` °C.
std::string Escala(int tmin, int tmax);

// A copy of the program beside copies of the build's database and language
// file, on a 0 to 50 °C scale.
struct ProgramaComBanco : ProgramaCopiado {
    ProgramaComBanco() {
        std::filesystem::create_directory(*this / "data");
        std::filesystem::copy_file(PastaDoBuild() + "/data/arvent.sqlite", banco());
        std::filesystem::copy_file(PastaDoBuild() + "/Brasil.xml", *this / "Brasil.xml");
        Escreve("escala.ini", Escala(0, 50));
    }
    std::string banco() const { return *this / "data/arvent.sqlite"; }
    Execucao Equilibrio(std::vector<std::string> args, const Ambiente& ambiente = {}) const {
        args.insert(args.begin(), "equilibrio");
        return Roda(args, ambiente, programa());
    }
    // Fixture rows in this folder's copy of the database.
    void Inclui(const std::string& sql) const {
        const Execucao r = Roda({banco(), sql}, {}, ARVENT_SQLITE3);
        ASSERT_EQ(r.codigo, 0) << r.erro;
    }
};
