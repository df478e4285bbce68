// Numbers as text: the program writes the decimal comma; what people type may
// use "." instead (LeNumeroDigitado).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace arvent {

// Reads a number: blanks around it are ignored; an optional sign, digits with
// an optional "," and decimals, an optional exponent ("e"/"E", sign, digits).
// A ".", any other character, an empty text or a value outside the double
// range throws ErroConversao.
double LeNumero(std::string_view texto);

// A number as people type it: "," or "." as decimal mark, the rest as
// LeNumero reads it. A text with both marks or with one of them twice
// ("1.000,5", "25.5.1") is refused like any other invalid text.
double LeNumeroDigitado(std::string_view texto);

// The typed text with its decimal mark written as the program writes it
// (","), when it is a number by LeNumeroDigitado; otherwise nothing.
std::optional<std::string> ComVirgula(std::string_view texto);

// Reads a whole number (32-bit): blanks around it ignored, optional sign.
// Anything else ("2,5", "", "x", out of range) throws ErroConversao.
int LeInteiro(std::string_view texto);

// Fixed-point text with `decimais` decimals and "," as decimal mark, the
// value first rounded to at most `precisao` significant digits (one rounding
// at the coarser of the two limits, as the program's reports have always
// shown). Values with more than `precisao` integer digits are written in
// exponent form "d,dddddE+ddd".
std::string FormataFixo(double valor, int decimais, int precisao = 6);

// The shortest text with "." that reads back to the same double (for JSON
// and diagnostics).
std::string TextoExato(double valor);

// Longest piece of a user's text that a message quotes, in characters.
inline constexpr size_t kCitacaoMaxima = 80;

// A user's text as every message quotes it: between `aspa`s, cut after its
// first kCitacaoMaxima characters (UTF-8 code points, never half of one) with
// "..." marking the cut, so that a huge field or line never makes a huge
// message. Control characters but the tab are shown as "\xHH".
std::string Citacao(std::string_view texto, char aspa = '"');

}  // namespace arvent
