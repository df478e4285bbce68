// The equation evaluator on any text. Input: one byte choosing the entry
// point and how T and U are made, T and U, then the text.
//
// Whatever the text, the evaluator returns a finite value whose text reads
// back as that value, or throws ErroEquacao or ErroAritmetico; any other
// exception escapes and is reported by the fuzzer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <string>

#include "equilibrium/evaluator/avaliador.h"
#include "base/numeros.h"

namespace {

[[noreturn]] void Viola(const char* regra, const std::string& texto) {
    std::fprintf(stderr, "invariant broken: %s (text \"%s\")\n", regra, texto.c_str());
    std::abort();
}

// Mostly the values the equilibrium window passes (whole and tenth degrees,
// moisture fractions), sometimes any double at all.
double Variavel(FuzzedDataProvider& d, bool qualquer) {
    if (qualquer) return d.ConsumeFloatingPoint<double>();
    return d.ConsumeIntegralInRange<int>(-1000, 1000) / 10.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    FuzzedDataProvider d(dados, tamanho);
    const uint8_t modo = d.ConsumeIntegral<uint8_t>();
    const double T = Variavel(d, modo & 2);
    const double U = Variavel(d, modo & 4);
    const std::string texto = d.ConsumeRemainingBytesAsString();

    arvent::ResultadoURE r{};
    try {
        if (modo & 1) {
            // A working text as the machine holds it, markers and all: the
            // reduction must be as robust as the preparation in front of it.
            r = arvent::AvaliaTexto("~" + texto + "?");
        } else {
            r = arvent::AvaliaURE(texto, T, U);
        }
    } catch (const arvent::ErroEquacao&) {
        return 0;
    } catch (const arvent::ErroAritmetico&) {
        return 0;
    }
    if (!std::isfinite(r.valor)) Viola("the value is not finite", texto);
    if (r.texto != arvent::NumeroParaTexto(r.valor)) Viola("the text is not the value's", texto);
    // The text is rounded to 15 digits (a subnormal to its own grid too); it
    // must still read as the value.
    const double lido = arvent::LeNumero(r.texto);
    if (std::fabs(lido - r.valor) >
        1e-14 * std::fabs(r.valor) + std::numeric_limits<double>::denorm_min())
        Viola("the text does not read back as the value", texto);
    return 0;
}
