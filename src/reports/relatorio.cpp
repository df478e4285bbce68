/*
 * Builds a results table as a grid of UTF-8 strings and lays such a grid out as fixed-width text
 * lines. TabelaResultados creates the grid, with headings in row 0 and labels in column 0.
 * AcrescentaCargas may then add load rows, and it needs that heading row to find the last point's
 * column. LinhasRelatorio turns the finished grid into lines, using Apara to trim, Comprimento to
 * measure and Replicate to pad.
 */
#include "reports/relatorio.h"

#include <algorithm>

#include "base/numeros.h"

namespace arvent {

std::string Replicate(std::string_view Caracter, int Quant) {
    std::string r;
    // Texts wider than their column make the callers pass a negative count, which cast to size_t
    // would ask reserve for an enormous size.
    if (Quant < 1) return r;
    r.reserve(Caracter.size() * static_cast<size_t>(Quant));
    for (int i = 0; i < Quant; ++i) r += Caracter;
    return r;
}

int Comprimento(std::string_view texto) {
    // Continuation bytes (10xxxxxx) do not start a character.
    return static_cast<int>(std::count_if(texto.begin(), texto.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The result points into the caller's text, so it must not outlive it. The unsigned casts keep
// UTF-8 bytes from 0x80 up from comparing as negative and being trimmed as blanks.
std::string_view Apara(std::string_view t) {
    size_t i = 0, j = t.size();
    while (i < j && static_cast<unsigned char>(t[i]) <= ' ') ++i;
    while (j > i && static_cast<unsigned char>(t[j - 1]) <= ' ') --j;
    return t.substr(i, j - i);
}

std::vector<std::string> LinhasRelatorio(std::string_view tituloTipo, std::string_view nomeAnalise,
                                         std::string_view nomeProcesso,
                                         std::string_view rotuloAltitude,
                                         std::string_view textoAltitude, const Tabela& celulas) {
    std::vector<std::string> linhas;
    linhas.reserve(5 + celulas.size());
    linhas.push_back(std::string(tituloTipo) + ": " + std::string(nomeAnalise));
    linhas.push_back(" " + std::string(nomeProcesso));
    linhas.emplace_back();
    linhas.push_back(" " + std::string(rotuloAltitude) + ": " + std::string(textoAltitude));
    linhas.emplace_back();

    // The widest row sets the column count, so shorter rows are filled out with blank cells.
    size_t colunas = 0;
    for (const auto& linha : celulas) colunas = std::max(colunas, linha.size());
    for (const auto& linha : celulas) {
        const std::string_view rotulo = linha.empty() ? std::string_view() : std::string_view(linha[0]);
        std::string s(Apara(rotulo));
        // A label stored as 20 characters with one leading blank writes 19 and gets 16 spaces, 35
        // in all.
        s += Replicate(" ", kLarguraRotulo - Comprimento(rotulo));
        for (size_t c = 1; c < colunas; ++c) {
            const std::string_view valor =
                Apara(c < linha.size() ? std::string_view(linha[c]) : std::string_view());
            s += "  ";
            // "35,00" gets 3 spaces here; an empty cell gets all 8.
            s += Replicate(" ", kLarguraValor - Comprimento(valor));
            s += valor;
        }
        linhas.push_back(std::move(s));
    }
    return linhas;
}

Tabela TabelaResultados(const RotulosTabela& rotulos, const std::vector<Estado>& pontos,
                        double vazao, SistemaUnidades unidades) {
    const auto& grandezas = Grandezas();
    // One row beyond the properties is the heading; a second, last one exists only with an air
    // flow, which is what lets t.back() below address it.
    Tabela t(kNumPropriedades + (vazao != 0 ? 2 : 1), std::vector<std::string>(pontos.size() + 1));
    for (size_t i = 0; i < kNumPropriedades; ++i)
        t[i + 1][0] = ComUnidades(rotulos.propriedades[i], unidades);
    for (size_t p = 0; p < pontos.size(); ++p) {
        for (size_t i = 0; i < kNumPropriedades; ++i)
            t[i + 1][p + 1] = Texto(grandezas[i], pontos[p], unidades);
        t[0][p + 1] = (p + 1 < 10 ? rotulos.ponto0 : rotulos.ponto) + std::to_string(p + 1);
    }
    if (vazao != 0) {
        t.back()[0] = ComUnidades(rotulos.vazao, unidades);
        t.back()[pontos.size()] = FormataFixo(DeSI(Dimensao::Vazao, unidades, vazao), 1, 5);
    }
    return t;
}

void AcrescentaCargas(Tabela& t, const RotulosTabela& rotulos, const Cargas& c,
                      SistemaUnidades u) {
    using D = Dimensao;
    const size_t coluna = t.empty() ? 1 : std::max<size_t>(1, t[0].size() - 1);
    // Btu/h are some 3 400 times kW: whole numbers say enough.
    const int kw = u == SistemaUnidades::SI ? 3 : 0;
    // The order must match rotulos.cargas, since the loop below pairs the two by index.
    const std::string valores[6] = {FormataFixo(DeSI(D::VazaoMassica, u, c.arSeco), 1),
                                    FormataFixo(DeSI(D::Potencia, u, c.sensivel), kw),
                                    FormataFixo(DeSI(D::Potencia, u, c.latente), kw),
                                    FormataFixo(DeSI(D::Potencia, u, c.total), kw),
                                    FormataFixo(DeSI(D::VazaoMassica, u, c.agua), 3),
                                    c.fcs ? FormataFixo(*c.fcs, 3) : "—"};
    for (int i = 0; i < 6; ++i) {
        // As wide as the heading row when there are points, with the cells of earlier points left
        // empty.
        std::vector<std::string> linha(coluna + 1);
        linha[0] = ComUnidades(rotulos.cargas[i], u);
        linha[coluna] = valores[i];
        t.push_back(std::move(linha));
    }
}

}  // namespace arvent
