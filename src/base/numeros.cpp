#include "base/numeros.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "base/erros.h"

namespace arvent {

namespace {

// Blanks are every character up to the space, as the program has always
// trimmed them.
std::string_view Apara(std::string_view t) {
    size_t i = 0, j = t.size();
    while (i < j && static_cast<unsigned char>(t[i]) <= ' ') ++i;
    while (j > i && static_cast<unsigned char>(t[j - 1]) <= ' ') --j;
    return t.substr(i, j - i);
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Invalido(std::string_view texto, const char* tipo) {
    throw ErroConversao(Citacao(texto) + " is an invalid " + tipo);
}

}  // namespace

double LeNumero(std::string_view texto) {
    const std::string_view t = Apara(texto);
    // Validate the notation by hand so that only the comma is a decimal mark;
    // then hand a "."-version to the locale-independent parser.
    std::string c;
    c.reserve(t.size());
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    size_t digitos = 0;
    while (i < t.size() && Digito(t[i])) { c += t[i++]; ++digitos; }
    if (i < t.size() && t[i] == ',') {
        c += '.';
        ++i;
        while (i < t.size() && Digito(t[i])) { c += t[i++]; ++digitos; }
    }
    if (digitos == 0) Invalido(texto, "floating point value");
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        size_t exp = 0;
        while (i < t.size() && Digito(t[i])) { c += t[i++]; ++exp; }
        if (exp == 0) Invalido(texto, "floating point value");
    }
    if (i != t.size()) Invalido(texto, "floating point value");
    const char* inicio = c.data() + (c[0] == '+' ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(inicio, c.data() + c.size(), v);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || !std::isfinite(v))
        Invalido(texto, "floating point value");
    return v;
}

double LeNumeroDigitado(std::string_view texto) {
    // Mapping "." onto the comma keeps a text with both marks refused as two
    // decimal marks; the message quotes the text as typed.
    std::string t(texto);
    std::replace(t.begin(), t.end(), '.', ',');
    try {
        return LeNumero(t);
    } catch (const ErroConversao&) {
        Invalido(texto, "floating point value");
    }
}

std::optional<std::string> ComVirgula(std::string_view texto) {
    try {
        LeNumeroDigitado(texto);
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
    std::string t(texto);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

int LeInteiro(std::string_view texto) {
    const std::string_view t = Apara(texto);
    size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    if (i == t.size()) Invalido(texto, "integer");
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!Digito(t[i])) Invalido(texto, "integer");
        v = v * 10 + (t[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) Invalido(texto, "integer");
    }
    if (negativo) v = -v;
    if (v > INT_MAX || v < INT_MIN) Invalido(texto, "integer");
    return static_cast<int>(v);
}

std::string FormataFixo(double valor, int decimais, int precisao) {
    Finito(valor, "number text");
    if (decimais < 0) decimais = 0;
    if (precisao < 1) precisao = 1;
    // to_chars rounds exactly as printf does, without its cost: the batch
    // conversions format millions of values.
    char buf[400];
    // Decimal exponent of the value rounded to `precisao` digits.
    auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, precisao - 1);
    const char* e = std::find(buf, r.ptr, 'e');
    int expoente = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, expoente);
    if (valor != 0.0 && expoente >= precisao) {
        // Too many integer digits for fixed notation.
        std::string m(buf, static_cast<size_t>(e - buf));
        std::replace(m.begin(), m.end(), '.', ',');
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%03d", expoente < 0 ? '-' : '+', std::abs(expoente));
        return m + exp;
    }
    const int guardar = std::min(decimais, precisao - 1 - expoente);
    r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, guardar);
    std::string s(buf, r.ptr);
    if (decimais > 0) {
        size_t ponto = s.find('.');
        if (ponto == std::string::npos) { s += '.'; ponto = s.size() - 1; }
        const size_t tem = s.size() - ponto - 1;
        s.append(static_cast<size_t>(decimais) - std::min<size_t>(tem, decimais), '0');
        s[ponto] = ',';
    }
    // No "-0,00": a value that rounds to zero is written without sign.
    if (s[0] == '-' && s.find_first_not_of("-0,") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string TextoExato(double valor) {
    // The shortest text that reads back to the same double, whatever the
    // process locale.
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, valor).ptr);
}

std::string Citacao(std::string_view texto, char aspa) {
    std::string r(1, aspa);
    size_t caracteres = 0, i = 0;
    int continuacoes = 0;  // continuation bytes the last lead byte announced
    for (; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        // A continuation byte (10xxxxxx) belongs to the character its lead
        // byte began; a stray one counts as a character of its own.
        if ((c & 0xC0) == 0x80 && continuacoes > 0) {
            --continuacoes;
        } else {
            if (caracteres++ == kCitacaoMaxima) break;
            continuacoes = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            // Shown, not acted on: a NUL would end the message, an escape
            // would steer the terminal.
            static const char hex[] = "0123456789ABCDEF";
            r += "\\x";
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    if (i < texto.size()) r += "...";
    r += aspa;
    return r;
}

}  // namespace arvent
