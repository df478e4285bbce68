// Writes the searches' tables as C++ (tabelas_busca.h): every double in
// hexadecimal, so that the program carries the very bits the formula gave.
#include <cmath>
#include <cstdio>
#include <memory>

#include "psychro/tabelas_busca.h"

namespace {

using namespace arvent::busca;

bool finitos = true;

// The numbers four a line.
void Numeros(std::FILE* f, const double* v, int n) {
    for (int i = 0; i < n; ++i) {
        finitos = finitos && std::isfinite(v[i]);
        std::fprintf(f, "%s%a", i == 0 ? "\n        " : i % 4 ? ", " : ",\n        ", v[i]);
    }
}

void Lista(std::FILE* f, const char* nome, const double* v, int n) {
    std::fprintf(f, "    .%s = {", nome);
    Numeros(f, v, n);
    std::fprintf(f, "},\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gera_tabelas_busca FILE\n");
        return 2;
    }
    const auto lnPS = std::make_unique<TabelaLnPS>();
    const auto inicio = std::make_unique<TabelaInicio>();
    FazTabelaLnPS(*lnPS);
    FazTabelaInicio(*lnPS, *inicio);
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Made by gera_tabelas_busca at build time: do not edit.\n");
    std::fprintf(f, "constexpr TabelaLnPS kTabelaLnPS = {\n");
    Lista(f, "gelo", lnPS->gelo, 101);
    Lista(f, "agua", lnPS->agua, 401);
    Lista(f, "invc", lnPS->invc, 129);
    Lista(f, "lnc", lnPS->lnc, 129);
    Lista(f, "incMin", lnPS->incMin, 500);
    Lista(f, "incMax", lnPS->incMax, 500);
    std::fprintf(f, "};\n\nconstexpr TabelaInicio kTabelaInicio = {\n    .t = {\n");
    for (int j = 0; j < TabelaInicio::kNP; ++j) {
        std::fprintf(f, "    {");
        Numeros(f, inicio->t[j], TabelaInicio::kNE);
        std::fprintf(f, "},\n");
    }
    std::fprintf(f, "    },\n};\n");
    if (std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    if (!finitos) {
        std::fprintf(stderr, "gera_tabelas_busca: a table holds a number that is not finite\n");
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
