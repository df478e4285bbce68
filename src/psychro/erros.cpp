/*
 * Does the formulas' arithmetic with its faults turned into typed ErroAritmetico exceptions.
 * Domain faults are tested before the operation; quotients, exponentials and powers then pass
 * through Finito, which sorts a bad result into invalid operation or overflow. The vapour-pressure
 * error rounds its two pressures for the text but keeps the full values.
 */
#include "erros.h"

#include <cmath>

#include "numeros.h"

namespace arvent {

ErroArInexistente::ErroArInexistente(double PV, double Patm)
    : ErroAritmetico("The vapour pressure (" + FormataFixo(PV, 2) +
                     " kPa) reaches the atmospheric pressure (" + FormataFixo(Patm, 3) +
                     " kPa): such air does not exist",
                     FalhaAritmetica::ArInexistente, {PV, Patm}),
      PV_(PV),
      Patm_(Patm) {}

std::string ErroArInexistente::TextoPV() const { return FormataFixo(PV_, 2); }
std::string ErroArInexistente::TextoPatm() const { return FormataFixo(Patm_, 3); }

double Finito(double valor, const char* operacao) {
    if (std::isnan(valor))
        throw ErroAritmetico(std::string("Invalid floating point operation (") + operacao + ")",
                             FalhaAritmetica::OperacaoInvalida);
    if (std::isinf(valor))
        throw ErroAritmetico(std::string("Floating point overflow (") + operacao + ")",
                             FalhaAritmetica::Estouro);
    return valor;
}

double Dividir(double a, double b) {
    // Tested first because 1/0 gives infinity and 0/0 NaN, which Finito would report as other
    // kinds; -0.0 matches too.
    if (b == 0.0) throw ErroAritmetico("Division by zero", FalhaAritmetica::DivisaoPorZero);
    return Finito(a / b, "division");
}

double Log10(double x) {
    // Negated so that NaN, which fails the comparison, is refused too; x <= 0 would let it
    // through.
    if (!(x > 0.0))
        throw ErroAritmetico("Logarithm of zero or of a negative number", FalhaAritmetica::Logaritmo);
    return std::log10(x);
}

double Ln(double x) {
    if (!(x > 0.0))
        throw ErroAritmetico("Logarithm of zero or of a negative number", FalhaAritmetica::Logaritmo);
    return std::log(x);
}

double Exp(double x) { return Finito(std::exp(x), "exponential"); }

double Potencia(double base, double expoente) {
    // pow(0, -1) is infinite, which Finito would call an overflow.
    if (base == 0.0 && expoente < 0.0)
        throw ErroAritmetico("Division by zero", FalhaAritmetica::DivisaoPorZero);
    return Finito(std::pow(base, expoente), "power");
}

}  // namespace arvent
