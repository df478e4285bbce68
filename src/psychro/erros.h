// Error types of the moist-air model. The windows turn them into messages;
// the model never returns NaN or infinity silently.
#pragma once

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

// Kind of a file failure, for the windows' language texts.
enum class FalhaArquivo {
    Outra,         // no text of its own: the windows show the message
    Leitura,       // the file cannot be opened or read
    Escrita,       // it cannot be written or replaced
    Conteudo,      // it is read but not understood
    EmUso,         // another program holds it open or locked
    ValorInvalido  // a settings key whose value is not a whole number
};

// A file that cannot be read, written or understood: settings, exports,
// readings. The message says which file or line and why.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const std::string& mensagem, std::int64_t linha = 0)
        : std::runtime_error(mensagem), linha_(linha) {}
    // `arquivo` the path; `chave`, `valor` the key and its text (ValorInvalido).
    ErroArquivo(FalhaArquivo tipo, std::string arquivo, const std::string& mensagem,
                std::string chave = {}, std::string valor = {})
        : std::runtime_error(mensagem), linha_(0), tipo_(tipo), arquivo_(std::move(arquivo)),
          chave_(std::move(chave)), valor_(std::move(valor)) {}
    // Line of a text-readings file that failed (1 = first), 0 when none.
    std::int64_t linha() const { return linha_; }
    FalhaArquivo tipo() const noexcept { return tipo_; }
    const std::string& arquivo() const noexcept { return arquivo_; }
    const std::string& chave() const noexcept { return chave_; }
    const std::string& valor() const noexcept { return valor_; }

private:
    std::int64_t linha_;
    FalhaArquivo tipo_ = FalhaArquivo::Outra;
    std::string arquivo_, chave_, valor_;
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
