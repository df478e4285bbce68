// Error types of the moist-air model. The windows turn them into messages;
// the model never returns NaN or infinity silently. File errors are not the
// model's: they live in erro_arquivo.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace arvent {

// What went wrong in a calculation. The message of the fault stays in
// English (the command line prints it); the windows show the language text
// of its kind, filled with the fault's numbers.
enum class FalhaAritmetica {
    Outra,             // no text of its own: the windows show the message
    DivisaoPorZero,
    Logaritmo,         // of zero or of a negative number
    Estouro,           // a result too large for a double
    OperacaoInvalida,  // NaN: an operation with no real result
    ForaDaFaixa,       // a number too large to be read
    BuscaSemFim,       // an iterative search that does not reach its target
    ArInexistente,     // vapour pressure at or above the atmospheric (PV, Patm)
};

// A division by zero, the logarithm of a non-positive number, an overflow or
// an invalid operation inside a calculation.
class ErroAritmetico : public std::runtime_error {
public:
    explicit ErroAritmetico(const std::string& mensagem, FalhaAritmetica tipo = FalhaAritmetica::Outra,
                            std::vector<double> numeros = {})
        : std::runtime_error(mensagem), tipo_(tipo), numeros_(std::move(numeros)) {}
    FalhaAritmetica tipo() const noexcept { return tipo_; }
    // The values the fault names, in the order its texts use them.
    const std::vector<double>& numeros() const noexcept { return numeros_; }

private:
    FalhaAritmetica tipo_;
    std::vector<double> numeros_;
};

// Air whose vapour pressure reaches or passes the atmospheric pressure: no
// such moist air exists, and the formulas would answer with negative or
// infinite mixing ratios. An arithmetic fault, so that every guard that ends
// an action on one ends it on this too; the windows word it themselves from
// the two pressures.
class ErroArInexistente : public ErroAritmetico {
public:
    ErroArInexistente(double PV /* kPa */, double Patm /* kPa */);
    double PV() const { return PV_; }
    double Patm() const { return Patm_; }
    // The two pressures as the results show them (2 and 3 decimals).
    std::string TextoPV() const;
    std::string TextoPatm() const;

private:
    double PV_, Patm_;
};

// Overflow in the guarded final step of the saturation-pressure formula. An
// arithmetic fault like any other for the command line; the windows show
// `auxmsgpressaovsat` for it (so they test for it before ErroAritmetico)
// and then end the action silently.
class ErroPressaoVaporSaturado : public ErroAritmetico {
public:
    explicit ErroPressaoVaporSaturado(const std::string& mensagem) : ErroAritmetico(mensagem) {}
};

// A text that is not a number in the program's notation.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked arithmetic for the formulas: every operation that the original
// floating-point unit would trap on throws ErroAritmetico instead. Inline:
// they sit on the hot paths of every state; the throwing stays out of line.
namespace detalhe {
[[noreturn]] void FalhaNaoFinito(double valor, const char* operacao);
[[noreturn]] void FalhaDivisaoPorZero();
[[noreturn]] void FalhaLogaritmo();
}  // namespace detalhe

// Throws ErroAritmetico when `valor` is not finite (`operacao` names the step).
inline double Finito(double valor, const char* operacao) {
    if (!std::isfinite(valor)) [[unlikely]]
        detalhe::FalhaNaoFinito(valor, operacao);
    return valor;
}

inline double Dividir(double a, double b) {
    if (b == 0.0) [[unlikely]]
        detalhe::FalhaDivisaoPorZero();
    return Finito(a / b, "division");
}

inline double Log10(double x) {
    if (!(x > 0.0)) [[unlikely]]
        detalhe::FalhaLogaritmo();
    return std::log10(x);
}

inline double Ln(double x) {
    if (!(x > 0.0)) [[unlikely]]
        detalhe::FalhaLogaritmo();
    return std::log(x);
}

inline double Exp(double x) { return Finito(std::exp(x), "exponential"); }

inline double Potencia(double base, double expoente) {
    if (base == 0.0 && expoente < 0.0) [[unlikely]]
        detalhe::FalhaDivisaoPorZero();
    return Finito(std::pow(base, expoente), "power");
}

}  // namespace arvent
