// The psychrometer text-readings parser on any bytes as a readings file.
// Input: one byte for the site's altitude (0 to 10 200 m, so also the
// pressures at and below zero the altitude rule gives up there), then the
// file.
//
// The conversion hands out the whole report (four heading lines, one line
// per line of the file, two blank lines and the note) or throws ErroArquivo
// or the model's errors; any other exception escapes and is reported.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "erro_arquivo.h"
#include "erros.h"
#include "leituras.h"
#include "psicrometria.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return 0;
    const double Patm = arvent::PressaoAtmosferica(dados[0] * 40.0);
    const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
    std::istringstream entrada(texto);
    size_t saidas = 0;
    try {
        arvent::ConverteLeiturasTexto(entrada, Patm, [&](std::string_view) { ++saidas; });
    } catch (const arvent::ErroArquivo&) {
        return 0;
    } catch (const arvent::ErroAritmetico&) {  // the saturation fault among them
        return 0;
    }
    size_t linhas = 0;
    for (const char c : texto) linhas += c == '\n';
    if (!texto.empty() && texto.back() != '\n') ++linhas;
    if (saidas != 4 + linhas + 3) {
        std::fprintf(stderr, "invariant broken: %zu report lines for %zu lines of file\n", saidas, linhas);
        std::abort();
    }
    return 0;
}
