// How a state is written: the aligned text table and the JSON object, both
// from one list of properties so that the two never disagree.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "psychro/modelo.h"

namespace arvent::cli {

// A number as the JSON writes it: full precision, "." as decimal mark; a
// value that is not finite throws ErroAritmetico.
std::string TextoNumeroJson(double valor);

// A small JSON writer that keeps commas and indentation right; `compacto`
// writes a document on one line (JSON Lines).
class EscritorJson {
public:
    explicit EscritorJson(bool compacto = false) : compacto_(compacto) {}
    void AbreObjeto();
    void FechaObjeto();
    void AbreLista();
    void FechaLista();
    void Chave(std::string_view chave);
    // Full precision; a value that is not finite throws ErroAritmetico.
    void Numero(double valor);
    void Texto(std::string_view texto);
    void Logico(bool valor);
    void Nulo();
    // The document, ending with a newline (after Descarrega: what is left of it).
    std::string Resultado() const { return saida_ + "\n"; }
    // Writes what is made so far to `saida` and forgets it, so that a long
    // document goes out as it is made.
    void Descarrega(std::ostream& saida);

private:
    void AntesDoValor();
    void Abre(char c);
    void Fecha(char c);
    void NovaLinha();
    std::string saida_;
    std::vector<bool> vazio_;  // per open container: nothing written in it yet
    bool depoisDaChave_ = false;
    bool compacto_;
};

// A state as a JSON object: the ten full-precision numbers (null for the
// dew point of dry air) and "textos", both in the units of `u`; under the
// ASHRAE model also "bulbo", "gelo" or "agua": which equation gave the wet
// bulb (the frozen wick's below 0 °C).
void EscreveEstado(EscritorJson& json, const Estado& e, SistemaUnidades u = SistemaUnidades::SI,
                   ModeloAr modelo = ModeloAr::Arvent);
// The same keys in an object the caller has opened.
void EscreveCamposEstado(EscritorJson& json, const Estado& e, SistemaUnidades u,
                         ModeloAr modelo = ModeloAr::Arvent);

// In inch-pound units a document says so, `"unidades": "ip"`, as a last key
// of its outer object; an SI document stays as it has always been.
void EscreveUnidades(EscritorJson& json, SistemaUnidades u);

// Columns a text takes on a terminal: UTF-8 continuation bytes take no room
// ("°", "³").
size_t Largura(std::string_view texto);

// Columns two spaces apart, right-aligned but for those whose index is true
// in `esquerda` (texts); the first row is the heading. No line ends in blanks.
std::string Colunas(const std::vector<std::vector<std::string>>& linhas,
                    const std::vector<bool>& esquerda = {});

// A labelled table, one row per property and one column per state. With no
// headers the header row is left out (a single state point). Labels and
// values in the units of `u`.
std::string TabelaTexto(const std::vector<std::string>& cabecalhos,
                        const std::vector<Estado>& estados,
                        SistemaUnidades u = SistemaUnidades::SI);

}  // namespace arvent::cli
