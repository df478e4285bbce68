#include "equilibrium/evaluator/avaliador.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "base/numeros.h"

namespace arvent {

namespace {

constexpr size_t npos = std::string::npos;

bool Digito(char c) { return c >= '0' && c <= '9'; }
// The characters a number is read from, the exponent letter aside; "." is
// read too, so that its conversion fails with a clear message.
bool Algarismo(char c) { return Digito(c) || c == ',' || c == '.'; }
bool Expoente(char c) { return c == 'E' || c == 'e'; }
bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// "!" is the machine's own minus; "+" is accepted as a sign like "-".
bool Sinal(char c) { return c == '-' || c == '+' || c == '!'; }
bool Colchete(char c) { return c == '[' || c == ']'; }
bool Marcador(char c) { return c == '%' || c == '$' || c == '@' || c == '#'; }

struct Funcao {
    std::string_view passo;  // name of the pass
    std::string_view nome;   // as the equation builder writes it
    char marcador;
};
constexpr Funcao kFuncoes[] = {
    {"exp", "exp", '%'}, {"log", "log10", '$'}, {"ln", "Ln", '@'}, {"Raiz", "Raiz", '#'}};

// A working text as the user wrote it, for messages.
std::string Legivel(std::string_view s) {
    std::string r;
    for (const char c : s) {
        switch (c) {
        case '~': case '?': break;
        case '[': r += '('; break;
        case ']': r += ')'; break;
        case '!': r += '-'; break;
        default:
            if (Marcador(c)) {
                for (const Funcao& f : kFuncoes)
                    if (f.marcador == c) r += f.nome;
            } else {
                r += c;
            }
        }
    }
    const size_t i = r.find_first_not_of(' ');
    r.erase(0, i == npos ? r.size() : i);
    if (r.size() > 60) r = r.substr(0, 57) + "...";
    return r;
}

[[noreturn]] void Falha(const std::string& motivo) {
    throw ErroEquacao("Invalid equation: " + motivo);
}

// The shape of a text that converts (blanks, sign, digits with one ",", an
// exponent). LeNumero stays the judge; this spares an exception for every
// text that plainly is no number, which is most texts the machine tries.
bool PodeSerNumero(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    while (n > i && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digitos = 0;
    while (i < n && Digito(s[i])) ++i, ++digitos;
    if (i < n && s[i] == ',')
        for (++i; i < n && Digito(s[i]);) ++i, ++digitos;
    if (digitos == 0) return false;
    if (i < n && Expoente(s[i])) {
        if (++i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i == n || !Digito(s[i])) return false;
        while (i < n && Digito(s[i])) ++i;
    }
    return i == n;
}

// A number written correctly but beyond the range of doubles ("1E400") is an
// overflow, not a malformed text.
void FaixaDoNumero(std::string_view numero) {
    std::string t(numero);
    while (!t.empty() && (static_cast<unsigned char>(t[0]) <= ' ' || Sinal(t[0]))) t.erase(0, 1);
    std::replace(t.begin(), t.end(), ',', '.');
    double v;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range && r.ptr == t.data() + t.size()) {
        std::replace(t.begin(), t.end(), '.', ',');
        throw ErroAritmetico("Number out of range (" + Citacao(t, '\'') + ")", FalhaAritmetica::ForaDaFaixa);
    }
}

// An operand by the text-to-number rule.
double Converte(std::string_view numero) {
    try {
        return LeNumero(numero);
    } catch (const ErroConversao&) {
        FaixaDoNumero(numero);
        if (numero.find('.') != npos)
            Falha(Citacao(numero, '\'') + " uses '.' as decimal mark; write it with ','");
        Falha(Citacao(numero, '\'') + " is not a number");
    }
}

// One number with at most one sign in front ("!" read as "-"), nothing else.
bool NumeroComSinal(std::string_view s, double& valor) {
    bool negativo = false;
    if (!s.empty() && Sinal(s[0])) {
        negativo = s[0] != '+';
        s.remove_prefix(1);
    }
    if (s.empty() || !Algarismo(s[0]) || !Algarismo(s.back())) return false;
    if (!PodeSerNumero(s)) return false;
    try {
        valor = LeNumero(s);
    } catch (const ErroConversao&) {
        return false;
    }
    if (negativo) valor = -valor;
    return true;
}

// Why a reduced text is not one number, in the user's terms.
[[noreturn]] void NaoReduz(std::string_view resto, bool grupo = false) {
    for (size_t i = 0; i < resto.size(); ++i) {
        if (!Letra(resto[i]) || (Expoente(resto[i]) && i > 0 && Algarismo(resto[i - 1])))
            continue;
        size_t k = i;
        while (k < resto.size() && (Letra(resto[k]) || Digito(resto[k]))) ++k;
        Falha("unknown name " + Citacao(resto.substr(i, k - i), '\''));
    }
    const std::string texto = Legivel(resto);
    if (texto.empty()) Falha("empty expression");
    FaixaDoNumero(resto);
    // The top-level text keeps the blank left by the removed "URE =".
    const std::string_view corpo = grupo ? resto : resto.substr(resto.find_first_not_of(' '));
    if (corpo.find(' ') != npos)
        Falha("blank in " + Citacao(texto, '\'') + "; equations are written without blanks");
    if (resto.find('.') != npos)
        Falha(Citacao(texto, '\'') + " uses '.' as decimal mark; write numbers with ','");
    if (resto.find('(') != npos) Falha("unbalanced parentheses: '(' without ')'");
    Falha(Citacao(texto, '\'') + " does not reduce to a number (a missing operator?)");
}

double PotenciaReal(double base, double expoente) {
    if (base == 0.0 && expoente < 0.0)
        throw ErroAritmetico("Division by zero", FalhaAritmetica::DivisaoPorZero);
    if (base < 0.0 && std::isfinite(expoente) && expoente != std::trunc(expoente))
        throw ErroAritmetico("Invalid floating point operation (negative base with a "
                             "fractional exponent)",
                             FalhaAritmetica::OperacaoInvalida);
    return Finito(std::pow(base, expoente), "power");
}

double Raiz(double x) {
    if (x < 0.0) throw ErroAritmetico("Invalid floating point operation (square root of a "
                                      "negative number)",
                                      FalhaAritmetica::OperacaoInvalida);
    return std::sqrt(x);
}

// A number read from the working text: where it starts (its sign, if any)
// and ends, its digits and its sign.
struct Operando {
    size_t inicio = 0;
    size_t fim = 0;
    std::string numero;
    bool negativo = false;
};

// The operand after position i: signs and brackets in front of the number,
// then the number (an exponent letter takes the character after it with
// it); brackets met on the way are deleted.
Operando LeDireito(std::string& S, size_t i) {
    Operando r;
    r.inicio = i;
    size_t j = i;
    while (j < S.size()) {
        const char c = S[j];
        if (Colchete(c)) {
            S.erase(j, 1);
        } else if (r.numero.empty() && Sinal(c)) {
            if (c != '+') r.negativo = !r.negativo;
            ++j;
        } else if (Algarismo(c)) {
            r.numero += c;
            ++j;
        } else if (Expoente(c)) {
            r.numero += c;
            if (++j < S.size()) r.numero += S[j++];
        } else {
            break;
        }
    }
    r.fim = j;
    return r;
}

// The number standing directly before position p, read from the start of
// the text; every bracket before p is deleted and p moves with the text.
Operando LeEsquerdo(std::string& S, size_t& p) {
    size_t w = 0;
    for (size_t k = 0; k < p; ++k)
        if (!Colchete(S[k])) S[w++] = S[k];
    S.erase(w, p - w);
    p = w;
    Operando r;
    r.inicio = r.fim = p;
    for (size_t k = 0; k < p;) {
        const char c = S[k];
        if (Algarismo(c) || Expoente(c)) {
            if (r.numero.empty()) r.inicio = k;
            r.numero += c;
            ++k;
            // The exponent's sign or digit, but never the operator itself.
            if (Expoente(c) && k < p) r.numero += S[k++];
        } else {
            r.numero.clear();
            r.inicio = p;
            ++k;
        }
    }
    return r;
}

std::string ComSinal(const Operando& o) { return o.negativo ? "-" + o.numero : o.numero; }

// "-" or "+" with no number before it is a sign: it, the signs around it
// and the number after it become one signed number ("!" for minus), and a
// negative number followed by "+" is folded, -a+b giving b - a.
int Sinaliza(char o, std::string& S, size_t p) {
    Operando a = LeDireito(S, p);
    if (a.numero.empty()) Falha("'" + std::string(1, o) + "' without an operand after it");
    size_t inicio = p;
    bool negativo = a.negativo;
    // Signs already marked before it; in the "+" pass every "-" left is one.
    while (inicio > 0 && (S[inicio - 1] == '!' || (o == '+' && S[inicio - 1] == '-'))) {
        --inicio;
        negativo = !negativo;
    }
    const double va = Converte(a.numero);
    if (o == '-' && a.fim < S.size() && S[a.fim] == '+') {
        const Operando b = LeDireito(S, a.fim + 1);
        if (b.numero.empty()) Falha("'+' without an operand after it");
        const double vb = Converte(b.numero);
        const double r = Finito((b.negativo ? -vb : vb) + (negativo ? -va : va), "addition");
        S.replace(inicio, b.fim - inicio, NumeroParaTexto(r));
    } else {
        S.replace(inicio, a.fim - inicio, (negativo ? "!" : "") + a.numero);
    }
    return static_cast<int>(std::min<size_t>(p + 1, INT_MAX));
}

char Operador(std::string_view t) {
    if (t == "pot") return '^';
    if (t == "/" || t == "*" || t == "-" || t == "+") return t[0];
    throw std::invalid_argument("Localiza2: unknown operator pass '" + std::string(t) + "'");
}

// Drives one pass. Each step consumes an operator, a marker or a ")"; only a
// sign step may leave a "-" behind, which the next step consumes. A pass
// that runs on is therefore a fault, reported rather than looped on.
void Passo(std::string& S, const std::function<int()>& passo) {
    const size_t limite = 4 * S.size() + 16;
    for (size_t n = 0; passo() != 0;)
        if (++n > limite) Falha("the expression does not reduce to a number");
}

// A lone computed group left at the end of the passes ("[3]", "~ [3]?") is
// just its value.
void TiraColchetes(std::string& S) {
    size_t i = 0, j = S.size();
    while (i < j && (S[i] == '~' || S[i] == ' ')) ++i;
    while (j > i && S[j - 1] == '?') --j;
    size_t abre = i, fecha = j;
    while (abre < fecha && S[abre] == '[') ++abre;
    while (fecha > abre && S[fecha - 1] == ']') --fecha;
    if (abre == i || abre - i != j - fecha) return;
    const size_t outro = S.find_first_of("[]", abre);
    if (outro != npos && outro < fecha) return;
    S = S.substr(0, i) + S.substr(abre, fecha - abre) + S.substr(j);
}

}  // namespace

std::string NumeroParaTexto(double valor) {
    Finito(valor, "number text");
    if (valor == 0.0) return "0";
    // to_chars: the same text whatever the C locale of the program.
    char buf[64];
    const auto fim =
        std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14).ptr;
    const std::string_view s(buf, static_cast<size_t>(fim - buf));  // "-d.ddd…e-05"
    const bool negativo = s[0] == '-';
    const size_t i = negativo ? 1 : 0;
    const size_t e = s.find('e');
    std::string digitos = std::string(1, s[i]) + std::string(s.substr(i + 2, e - i - 2));
    const int expoente = std::atoi(std::string(s.substr(e + 1)).c_str());
    // Rounded to 15 digits, the largest doubles no longer fit.
    if (expoente > 308 || (expoente == 308 && digitos > "179769313486231"))
        throw ErroAritmetico("Floating point overflow", FalhaAritmetica::Estouro);
    digitos.erase(digitos.find_last_not_of('0') + 1);

    std::string t = negativo ? "-" : "";
    if (expoente < -5 || expoente >= 15) {
        t += digitos[0];
        if (digitos.size() > 1) t += "," + digitos.substr(1);
        t += expoente < 0 ? "E-" : "E+";
        t += std::to_string(std::abs(expoente));
    } else if (expoente >= 0) {
        const size_t inteiros = static_cast<size_t>(expoente) + 1;
        if (digitos.size() <= inteiros)
            t += digitos + std::string(inteiros - digitos.size(), '0');
        else
            t += digitos.substr(0, inteiros) + "," + digitos.substr(inteiros);
    } else {
        t += "0," + std::string(static_cast<size_t>(-expoente - 1), '0') + digitos;
    }
    return t;
}

std::string PreparaTexto(std::string_view coeficientes, double T, double U) {
    std::string S = "~" + std::string(coeficientes) + "?";
    if (S.compare(1, 5, "URE =") == 0)
        S.erase(1, 5);
    else
        S.insert(1, " ");

    // Only the builder's alphabet: markers typed in would be taken for the
    // machine's own, and an unknown name can only fail later, less clearly.
    const std::string expressao = S.substr(1, S.size() - 2);
    for (size_t i = 1; i + 1 < S.size(); ++i) {
        const char c = S[i];
        if (c != '\0' && std::strchr("[]%$@#!~?", c))
            Falha("the character '" + std::string(1, c) + "' cannot be used in an equation");
        if (!Letra(c)) continue;
        if (Expoente(c) && Algarismo(S[i - 1]) &&
            (Digito(S[i + 1]) || ((S[i + 1] == '+' || S[i + 1] == '-') && Digito(S[i + 2]))))
            continue;  // the exponent of a number; S[i + 2] exists, "?" ends S
        const Funcao* f = nullptr;
        for (const Funcao& g : kFuncoes)
            if (S.compare(i, g.nome.size(), g.nome) == 0) f = &g;
        if (f) {
            i += f->nome.size();
            if (S[i] != '(')
                Falha("the function '" + std::string(f->nome) +
                      "' needs its argument in parentheses");
            continue;
        }
        if (c == 'T' || c == 'U') continue;
        size_t k = i;
        while (Letra(S[k]) || Digito(S[k])) ++k;
        const std::string nome = S.substr(i, k - i);
        Falha("unknown name " + Citacao(nome, '\'') +
              (nome.size() > 1 && nome[0] == 'C' && Digito(nome[1])
                   ? " (a parameter without its value?)"
                   : "") +
              " in " + Citacao(Legivel(expressao), '\''));
    }

    // T and U are operands: a number, name or group standing next to one
    // would otherwise run into its digits ("TU" read as 250,25).
    const std::pair<char, double> variaveis[] = {{'T', T}, {'U', U}};
    for (const auto& [nome, valor] : variaveis) {
        std::string texto = NumeroParaTexto(valor);
        // A negative value is a computed group, so that T^2 squares it.
        if (valor < 0) texto = "[" + texto + "]";
        for (size_t i; (i = S.find(nome)) != npos;) {
            const char antes = S[i - 1], depois = S[i + 1];
            if (Algarismo(antes) || Letra(antes) || antes == ')' || antes == ']' ||
                Algarismo(depois) || Letra(depois) || depois == '(')
                Falha("missing operator next to '" + std::string(1, nome) + "' in " +
                      Citacao(Legivel(expressao), '\''));
            S.replace(i, 1, texto);
        }
    }

    for (const Funcao& f : kFuncoes)
        for (size_t i; (i = S.find(f.nome)) != npos;) S.replace(i, f.nome.size(), 1, f.marcador);
    return S;
}

int LocalizaP(std::string& S) {
    const size_t fecha = S.find(')');
    if (fecha == npos) return 0;
    const size_t abre = fecha == 0 ? npos : S.rfind('(', fecha - 1);
    if (abre == npos) Falha("unbalanced parentheses: ')' without '('");
    if (abre > 0) {
        const char c = S[abre - 1];
        if (Algarismo(c) || c == ']')
            Falha("missing operator before '(' in " + Citacao(Legivel(S), '\''));
        if (Letra(c)) {
            size_t k = abre;
            while (k > 0 && Letra(S[k - 1])) --k;
            Falha("unknown function " + Citacao(S.substr(k, abre - k), '\''));
        }
    }
    if (fecha + 1 < S.size()) {
        const char c = S[fecha + 1];
        if (Algarismo(c) || Letra(c) || c == '(' || c == '[' || Marcador(c))
            Falha("missing operator after ')' in " + Citacao(Legivel(S), '\''));
    }
    std::string interno = S.substr(abre + 1, fecha - abre - 1);
    if (interno.empty()) Falha("empty parentheses '()'");
    Calcular(interno);
    double valor;
    if (!NumeroComSinal(interno, valor)) NaoReduz(interno, true);
    S.replace(abre, fecha - abre + 1, "[" + interno + "]");
    return static_cast<int>(std::min<size_t>(fecha + 1, INT_MAX));
}

int LocalizaG(std::string_view t, std::string& S) {
    const Funcao* f = nullptr;
    for (const Funcao& g : kFuncoes)
        if (g.passo == t) f = &g;
    if (!f) throw std::invalid_argument("LocalizaG: unknown function '" + std::string(t) + "'");

    if (const size_t i = S.find('!'); i != npos) S[i] = '-';
    const size_t p = S.find(f->marcador);
    if (p == npos) return 0;
    const std::string nome(f->nome);
    const size_t fecha = p + 1 < S.size() && S[p + 1] == '[' ? S.find(']', p + 2) : npos;
    if (fecha == npos) Falha("the function '" + nome + "' needs its argument in parentheses");
    if (p > 0 && (Algarismo(S[p - 1]) || Letra(S[p - 1]) || S[p - 1] == ']'))
        Falha("missing operator before '" + nome + "'");
    // The argument may carry the "!" of a negative group: only the first "!"
    // of the text was turned back into "-" above.
    double x;
    if (!NumeroComSinal(std::string_view(S).substr(p + 2, fecha - p - 2), x))
        Falha("the argument of '" + nome + "' is not a number");
    double r = 0;
    switch (f->marcador) {
    case '%': r = Exp(x); break;
    case '$': r = Log10(x); break;
    case '@': r = Ln(x); break;
    default: r = Raiz(x); break;
    }
    // A negative value is written as a computed group, so that Ln(0,5)^2
    // squares it rather than being read as -(0,693^2).
    const std::string texto = r < 0 ? "[" + NumeroParaTexto(r) + "]" : NumeroParaTexto(r);
    S.replace(p, fecha - p + 1, texto);
    return static_cast<int>(std::min<size_t>(p + 1, INT_MAX));
}

int Localiza2(std::string_view t, std::string& S) {
    const char o = Operador(t);
    size_t p = S.find(o);
    // A sign after an exponent letter belongs to its number: skip it.
    if (o == '+' || o == '-')
        while (p != npos && p > 0 && Expoente(S[p - 1])) p = S.find(o, p + 1);
    if (p == npos) return 0;
    const std::string op(1, o);

    // A computed group carries its sign into a power: (0-2)^2 is 4.
    bool baseComSinal = false;
    if (o == '^' && p > 0 && S[p - 1] == ']') {
        const size_t abre = S.rfind('[', p - 1);
        baseComSinal = abre != npos && abre + 2 < p && Sinal(S[abre + 1]);
    }
    const Operando a = LeEsquerdo(S, p);
    if (a.numero.empty()) {
        if (o == '-' || o == '+') return Sinaliza(o, S, p);
        Falha("'" + op + "' without an operand before it in " + Citacao(Legivel(S), '\''));
    }
    const Operando b = LeDireito(S, p + 1);
    if (b.numero.empty()) {
        if (b.fim < S.size() && Letra(S[b.fim])) NaoReduz(std::string_view(S).substr(b.fim));
        Falha("'" + op + "' without an operand after it in " + Citacao(Legivel(S), '\''));
    }
    double va = Converte(a.numero);
    const double vb = Converte(ComSinal(b));
    size_t inicio = a.inicio;
    std::string texto;
    switch (o) {
    case '^': {
        if (baseComSinal && inicio > 0 && Sinal(S[inicio - 1])) {
            --inicio;
            if (S[inicio] != '+') va = -va;
        }
        const double r = PotenciaReal(va, vb);
        // Still a group when negative, for the next power of a chain.
        texto = r < 0 ? "[" + NumeroParaTexto(r) + "]" : NumeroParaTexto(r);
        break;
    }
    case '/':
    case '*':
        // A sign before the left number stays in front of the result; the
        // subtraction pass reads "!-6" or "--6" as one signed number.
        texto = NumeroParaTexto(o == '/' ? Dividir(va, vb) : Finito(va * vb, "multiplication"));
        break;
    default: {
        // The sign of a negative left number takes part: -a-b is -(a+b).
        bool negativo = false;
        while (inicio > 0 && (S[inicio - 1] == '!' || (o == '+' && S[inicio - 1] == '-'))) {
            --inicio;
            negativo = !negativo;
        }
        if (negativo) va = -va;
        texto = NumeroParaTexto(
            Finito(o == '-' ? va - vb : va + vb, o == '-' ? "subtraction" : "addition"));
        break;
    }
    }
    S.replace(inicio, b.fim - inicio, texto);
    return static_cast<int>(std::min<size_t>(p + 1, INT_MAX));
}

void Calcular(std::string& SC) {
    if (const size_t i = SC.find('!'); i != npos) SC[i] = '-';
    if (PodeSerNumero(SC)) {
        try {
            LeNumero(SC);
            return;
        } catch (const ErroConversao&) {
        }
    }
    Passo(SC, [&SC] { return LocalizaP(SC); });
    if (SC.find('(') != npos) Falha("unbalanced parentheses: '(' without ')'");
    for (const Funcao& f : kFuncoes) Passo(SC, [&] { return LocalizaG(f.passo, SC); });
    for (const std::string_view t : {"pot", "/", "*", "-", "+"})
        Passo(SC, [&] { return Localiza2(t, SC); });
    TiraColchetes(SC);
}

double LeResultado(std::string_view SC) {
    if (SC.size() < 2 || SC.front() != '~' || SC.back() != '?')
        Falha(Citacao(Legivel(SC), '\'') + " does not reduce to a number");
    std::string r(SC.substr(1, SC.size() - 2));
    if (const size_t i = r.find('!'); i != npos) r[i] = '-';
    try {
        const double v = LeNumero(r);
        return v == 0.0 ? 0.0 : v;
    } catch (const ErroConversao&) {
        NaoReduz(r);
    }
}

ResultadoURE AvaliaTexto(std::string SC) {
    Calcular(SC);
    const double valor = LeResultado(SC);
    return {valor, NumeroParaTexto(valor)};
}

ResultadoURE AvaliaURE(std::string_view coeficientes, double T, double U) {
    return AvaliaTexto(PreparaTexto(coeficientes, T, U));
}

std::string SubstituiParametros(std::string equacao, const std::vector<std::string>& valores) {
    for (size_t k = 0; k < valores.size(); ++k) {
        const std::string nome = "C" + std::to_string(k + 1);
        if (const size_t p = equacao.find(nome); p != std::string::npos) equacao.replace(p, nome.size(), valores[k]);
    }
    return equacao;
}

}  // namespace arvent
