// The equation evaluator of the hygroscopic-equilibrium feature.
//
// An equation is a text such as "URE = 1-exp(-30/(T+273)/U^2)" (T in °C, U
// the moisture content as a decimal fraction on dry basis, the value the
// equilibrium relative humidity as a decimal fraction). It is evaluated by a
// string-rewriting machine: one sub-expression at a time is computed and
// written back into the working text as a number, until a number is left.
// The order of the passes is the precedence: groups (innermost first), the
// functions exp, log10, Ln and Raiz, then "^" (left to right), "/", "*", "-"
// and "+". Every value written back is rounded to 15 significant digits.
//
// Marker characters of the working text: "%" exp, "$" log10, "@" Ln,
// "#" Raiz, "[…]" a group already computed, "!" the minus sign of a negative
// number that opens a text, "~" and "?" the first and last character of the
// top-level text.
//
// Failures: a text that is not a well-formed equation throws ErroEquacao; an
// arithmetic fault (division by zero, logarithm or root out of domain, a
// negative base with a fractional exponent, overflow) throws ErroAritmetico.
// Nothing else escapes, whatever the text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/erros.h"

namespace arvent {

// A text that does not reduce to a number: unbalanced parentheses, an
// operator without an operand, an unknown name, a "." decimal mark, a
// function name without its parenthesised argument, a missing operator.
class ErroEquacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The evaluator's number text: at most 15 significant digits, rounded,
// trailing zeros dropped, "," as decimal mark, "0" for zero; exponent form
// ("1,5E-7", "2E+20") below 0,00001 or beyond 15 integer digits.
// Throws ErroAritmetico for a value that is not finite or that overflows
// once rounded.
std::string NumeroParaTexto(double valor);

// The working text of an equation text for one temperature and moisture
// content: "~ " + expression + "?", with every T and U replaced by its number
// (a negative one as the computed group "[-5]") and the function names by
// their markers. A leading "URE =" is removed; any other text is taken as a
// bare expression. Throws ErroEquacao for a character or name outside the
// equation alphabet and for T or U standing next to an operand.
std::string PreparaTexto(std::string_view coeficientes, double T /* °C */,
                         double U /* decimal, d.b. */);

// Reduces the working text SC in place to the text of one number, which may
// begin with "!" or "-" (the top-level text keeps its "~" and "?").
void Calcular(std::string& SC);

// The machine's steps. Positions are 1-based; 0 means the pass is finished.
// One group step: reduces the innermost group closed by the first ")" and
// writes it back as "[value]"; returns the position of that ")".
int LocalizaP(std::string& S);
// One function step, t one of "exp", "log", "ln", "Raiz": applies the first
// marker of the function to its bracketed argument; returns its position.
int LocalizaG(std::string_view t, std::string& S);
// One operator step, t one of "pot" (meaning "^"), "/", "*", "-", "+";
// returns the position of the occurrence handled.
int Localiza2(std::string_view t, std::string& S);

// The number a reduced top-level working text stands for: the "~" and "?"
// removed, a "!" sign read as "-".
double LeResultado(std::string_view SC);

struct ResultadoURE {
    double valor;       // decimal fraction
    std::string texto;  // valor by NumeroParaTexto
};

// Reduces a working text as prepared by PreparaTexto and reads its value.
ResultadoURE AvaliaTexto(std::string SC);

// An equation text evaluated at T and U: PreparaTexto, then AvaliaTexto.
ResultadoURE AvaliaURE(std::string_view coeficientes, double T /* °C */,
                       double U /* decimal, d.b. */);

// A product's text from an equation form with parameters: for k = 1 … n in
// order, the first "C<k>" of `equacao` replaced by valores[k-1] exactly as
// given. A parameter that does not occur gets no replacement.
std::string SubstituiParametros(std::string equacao, const std::vector<std::string>& valores);

}  // namespace arvent
