// Error types of the moist-air model. The windows turn them into messages;
// the model never returns NaN or infinity silently.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace arvent {

// A division by zero, the logarithm of a non-positive number, an overflow or
// an invalid operation inside a calculation.
class ErroAritmetico : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Overflow in the guarded final step of the saturation-pressure formula. The
// window shows `auxmsgpressaovsat` for it and then ends the action silently.
class ErroPressaoVaporSaturado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number in the program's notation.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read, written or understood: settings, exports,
// readings. The message says which file or line and why.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const std::string& mensagem, std::int64_t linha = 0)
        : std::runtime_error(mensagem), linha_(linha) {}
    // Line of a text-readings file that failed (1 = first), 0 when none.
    std::int64_t linha() const { return linha_; }

private:
    std::int64_t linha_;
};

// Checked arithmetic for the formulas: every operation that the original
// floating-point unit would trap on throws ErroAritmetico instead.
double Dividir(double a, double b);
double Log10(double x);
double Ln(double x);
double Exp(double x);
double Potencia(double base, double expoente);
// Throws ErroAritmetico when `valor` is not finite (`operacao` names the step).
double Finito(double valor, const char* operacao);

}  // namespace arvent
