// The psychrometer text-readings parser on any bytes as a readings file.
// Input: one byte for the site's altitude (0 to 10 200 m, so also the
// pressures at and below zero the altitude rule gives up there), then the
// file.
//
// The conversion hands out the whole report (four heading lines, one line
// per reading, two blank lines and the note, then one line counting the
// skipped lines when there were any) or throws ErroArquivo or the model's
// errors; any other exception escapes and is reported. Every line of the
// file is a reading or skipped, and each reading is heard just before its
// report line, marked exactly when that line ends in "***". No report line
// and no message grows with the input: a line is at most
// kMaximoLinhaLeitura bytes and a message quotes only its start.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "reports/leituras.h"
#include "psychro/psicrometria.h"

namespace {

// A report line is the read line with each space widened to 14, plus the
// humidity; the note is the longest fixed line.
constexpr size_t kMaiorLinha = 4 + 14 * arvent::kMaximoLinhaLeitura + 11 + 32;
// The context and the quotation (80 characters of up to 4 bytes each, as
// "\xHH") and the reason.
constexpr size_t kMaiorMensagem = 1000;

[[noreturn]] void Quebra(const char* o_que, size_t tamanho) {
    std::fprintf(stderr, "invariant broken: %s of %zu bytes\n", o_que, tamanho);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return 0;
    const double Patm = arvent::PressaoAtmosferica(dados[0] * 40.0);
    const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
    std::istringstream entrada(texto);
    size_t saidas = 0, ouvidas = 0;
    bool marcada = false, ouviu = false;
    arvent::ExtrasLeiturasTexto extras;
    extras.leitura = [&](const arvent::LeituraTexto& l) {
        ++ouvidas;
        marcada = l.marcada;
        ouviu = true;
    };
    arvent::ResumoLeiturasTexto resumo;
    const auto mensagem = [](const std::exception& e) {
        if (std::string_view(e.what()).size() > kMaiorMensagem) Quebra("a message", std::string_view(e.what()).size());
        return 0;
    };
    try {
        resumo = arvent::ConverteLeiturasTexto(entrada, Patm, [&](std::string_view l) {
            if (l.size() > kMaiorLinha) Quebra("a report line", l.size());
            if (ouviu && marcada != l.ends_with("***")) Quebra("a marker that the reading does not say", l.size());
            ouviu = false;
            ++saidas;
        }, arvent::ModeloAr::Arvent, nullptr, 0, extras);
    } catch (const arvent::ErroArquivo& e) {
        return mensagem(e);
    } catch (const arvent::ErroAritmetico& e) {  // the saturation fault among them
        return mensagem(e);
    }
    size_t linhas = 0;
    for (const char c : texto) linhas += c == '\n';
    if (!texto.empty() && texto.back() != '\n') ++linhas;
    const auto leituras = static_cast<size_t>(resumo.leituras), ignoradas = static_cast<size_t>(resumo.ignoradas);
    if (leituras + ignoradas != linhas || ouvidas != leituras ||
        saidas != 4 + leituras + 3 + (ignoradas > 0 ? 1 : 0)) {
        std::fprintf(stderr, "invariant broken: %zu report lines, %zu readings heard, for %zu lines of file\n",
                     saidas, ouvidas, linhas);
        std::abort();
    }
    return 0;
}
