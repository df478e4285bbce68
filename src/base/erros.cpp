/*
 * Builds and throws the calculation faults, each with an English message and a kind for the
 * windows. The inline checks in the header make the tests and call the functions here only on
 * failure.
 */
#include "base/erros.h"

#include <cmath>

#include "base/numeros.h"

namespace arvent {

// Both pressures must be finite, or FormataFixo throws its own ErroAritmetico first. The numbers
// are passed unrounded, PV before Patm.
ErroArInexistente::ErroArInexistente(double PV, double Patm)
    : ErroAritmetico("The vapour pressure (" + FormataFixo(PV, 2) +
                     " kPa) reaches the atmospheric pressure (" + FormataFixo(Patm, 3) +
                     " kPa): such air does not exist",
                     FalhaAritmetica::ArInexistente, {PV, Patm}),
      PV_(PV),
      Patm_(Patm) {}

std::string ErroArInexistente::TextoPV() const { return FormataFixo(PV_, 2); }
std::string ErroArInexistente::TextoPatm() const { return FormataFixo(Patm_, 3); }

namespace detalhe {

// Expects a value already known not to be finite: whatever is not NaN, minus infinity included, is
// reported as overflow.
void FalhaNaoFinito(double valor, const char* operacao) {
    if (std::isnan(valor))
        throw ErroAritmetico(std::string("Invalid floating point operation (") + operacao + ")",
                             FalhaAritmetica::OperacaoInvalida);
    throw ErroAritmetico(std::string("Floating point overflow (") + operacao + ")",
                         FalhaAritmetica::Estouro);
}

void FalhaDivisaoPorZero() {
    throw ErroAritmetico("Division by zero", FalhaAritmetica::DivisaoPorZero);
}

void FalhaLogaritmo() {
    throw ErroAritmetico("Logarithm of zero or of a negative number", FalhaAritmetica::Logaritmo);
}

}  // namespace detalhe

}  // namespace arvent
