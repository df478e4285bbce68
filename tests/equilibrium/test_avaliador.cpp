// The equation evaluator: its number text, the worked example step by step,
// the edge cases, the expressions the plain rewriting rules could not
// evaluate, the failures, and two sweeps (well-formed expressions against
// an independent evaluator, arbitrary text for robustness).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "equilibrium/evaluator/avaliador.h"

using namespace arvent;

namespace {

// The defaults are the worked example's T and U, so a table that gives no U is evaluated at 0,25.
std::string Valor(const std::string& equacao, double T = 25, double U = 0.25) {
    return AvaliaURE(equacao, T, U).texto;
}

// The working text after Calcular, "~" and "?" included.
std::string Reduzido(const std::string& equacao, double T = 25, double U = 0.25) {
    // PreparaTexto frames the expression as "~ ...?" with the values of T and U written in;
    // Calcular then rewrites that same string in place until one number is left.
    std::string s = PreparaTexto(equacao, T, U);
    Calcular(s);
    return s;
}

}  // namespace

// Fixed notation runs from 0,00001 up to 15 integer digits; below and above that the text switches
// to "E" form, with a "+" on positive exponents. Trailing zeros are dropped and -0.0 loses its
// sign, so a zero has one spelling.
TEST(NumeroParaTexto, FifteenDigitsCommaAndExponentForm) {
    struct { double v; const char* texto; } casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {298, "298"},
        {-15, "-15"},
        {30.0 / 298, "0,100671140939597"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.8002598995040699, "0,80025989950407"},
        {123456.78901234567, "123456,789012346"},
        {0.00001, "0,00001"},                    // the smallest fixed-point value
        {0.0000099999, "9,9999E-6"},
        {1 - 0.999999, "1,00000000002876E-6"},
        {1.5e-7, "1,5E-7"},
        {-2.5e-12, "-2,5E-12"},
        {999999999999999.0, "999999999999999"},  // 15 integer digits
        {1e15, "1E+15"},
        {2e20, "2E+20"},
        {1.2345678901234567e300, "1,23456789012346E+300"},
        {4.9406564584124654e-324, "4,94065645841247E-324"},
    };
    for (const auto& c : casos) EXPECT_EQ(NumeroParaTexto(c.v), c.texto) << c.v;
}

// DBL_MAX is 1,7976931348623157E+308. Cut to 15 digits it rounds up to 1,79769313486232E+308,
// which is above the largest double and cannot be read again, so it is refused like infinity and
// NaN. One unit lower in the last digit still fits.
TEST(NumeroParaTexto, RefusesWhatCannotBeReadBack) {
    for (double v : {DBL_MAX, -DBL_MAX, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(NumeroParaTexto(v), ErroAritmetico) << v;
    EXPECT_EQ(NumeroParaTexto(1.79769313486231e308), "1,79769313486231E+308");
}

// URE = 1-exp(-30/(T+273)/U^2) at 25 °C and U = 0,25, one step at a time.
TEST(ExemploResolvido, EachStepOfTheMachine) {
    // Preparation drops "URE = ", writes "%" for exp and puts the numbers in place of T and U.
    std::string s = PreparaTexto("URE = 1-exp(-30/(T+273)/U^2)", 25, 0.25);
    EXPECT_EQ(s, "~ 1-%(-30/(25+273)/0,25^2)?");

    // Positions count from 1. The inner group is folded before the one that encloses it, and its
    // result stands in square brackets, which marks it as done: the next LocalizaP call goes on to
    // the outer parentheses.
    EXPECT_EQ(LocalizaP(s), 18);  // the position of its ")"
    EXPECT_EQ(s, "~ 1-%(-30/[298]/0,25^2)?");

    // The group after the "%", pass by pass.
    std::string g = "-30/[298]/0,25^2";
    // Each Localiza2 call folds at most one operation and returns a position, or 0 when that
    // operator has nothing left to fold. The first pass here also strips the brackets from 298.
    EXPECT_GT(Localiza2("pot", g), 0);
    EXPECT_EQ(g, "-30/298/0,0625");
    EXPECT_EQ(Localiza2("pot", g), 0);
    // Divisions fold left to right, one per call: 30/298 = 0,100671140939597, and that rounded
    // text, not the exact quotient, is then divided by 0,0625 to give 1,61073825503355.
    EXPECT_GT(Localiza2("/", g), 0);
    EXPECT_EQ(g, "-0,100671140939597/0,0625");
    EXPECT_GT(Localiza2("/", g), 0);
    EXPECT_EQ(g, "-1,61073825503355");
    EXPECT_EQ(Localiza2("/", g), 0);
    // The leading "-" is a sign with nothing to subtract from. It becomes "!", so that the next
    // "-" pass finds no operator and the loop over this operator can end.
    EXPECT_EQ(Localiza2("-", g), 1);
    EXPECT_EQ(g, "!1,61073825503355");
    EXPECT_EQ(Localiza2("-", g), 0);

    // On the whole text, one LocalizaP call does all the passes just shown for the group and
    // leaves the result in brackets.
    EXPECT_GT(LocalizaP(s), 0);
    EXPECT_EQ(s, "~ 1-%[!1,61073825503355]?");
    EXPECT_EQ(LocalizaP(s), 0);

    // The 5 is the position of "%". The marker and its bracketed argument are replaced together by
    // the function's value.
    EXPECT_EQ(LocalizaG("exp", s), 5);
    EXPECT_EQ(s, "~ 1-0,19974010049593?");
    EXPECT_EQ(LocalizaG("exp", s), 0);

    // With the function gone, the "-" at position 4 is an ordinary subtraction: 1 -
    // 0,19974010049593 = 0,80025989950407.
    EXPECT_EQ(Localiza2("-", s), 4);
    EXPECT_EQ(s, "~ 0,80025989950407?");
    EXPECT_EQ(LeResultado(s), 0.80025989950407);
}

TEST(ExemploResolvido, WholeEvaluation) {
    const ResultadoURE r = AvaliaURE("URE = 1-exp(-30/(T+273)/U^2)", 25, 0.25);
    EXPECT_EQ(r.texto, "0,80025989950407");
    EXPECT_EQ(r.valor, 0.80025989950407);
    // A bare expression is the same equation.
    EXPECT_EQ(AvaliaURE("1-exp(-30/(T+273)/U^2)", 25, 0.25).valor, r.valor);
}

// The reduced text may hold a negative result as "!2" or as "-1", depending on which step produced
// it; the value text shows "-" for both. The order of steps shows in the numbers: 2^3^2 is 8^2 =
// 64, not 2^9, and 2*1/3 is 2 times 0,333333333333333, which ends in 6 and not in the 7 of a
// rounded 2/3.
TEST(CasosLimite, ValuesAndReducedTexts) {
    struct { const char* equacao; double T; const char* reduzido; const char* valor; } casos[] = {
        {"URE = 0,5", 25, "~ 0,5?", "0,5"},
        {"URE = 0,5", -10, "~ 0,5?", "0,5"},
        {"URE = (-5+3)", 25, "~ !2?", "-2"},
        {"URE = 1+(-5+3)", 25, "~ -1?", "-1"},
        {"URE = exp(-0,5)", 25, "~ 0,606530659712633?", "0,606530659712633"},
        {"URE = log10(100)", 25, "~ 2?", "2"},
        {"URE = Ln(1)", 25, "~ 0?", "0"},
        {"URE = Raiz(25)", 25, "~ 5?", "5"},
        {"URE = T-40", 25, "~ !15?", "-15"},
        {"URE = 1-0,999999", 25, "~ 1,00000000002876E-6?", "1,00000000002876E-6"},
        // The machine's order: left to right within "^", "/" before a "*"
        // standing left of it, every intermediate rounded to 15 digits.
        {"URE = 2^3^2", 25, "~ 64?", "64"},
        {"URE = 2*1/3", 25, "~ 0,666666666666666?", "0,666666666666666"},
        {"URE = 12/3/2", 25, "~ 2?", "2"},
        {"URE = 1-2-3", 25, "~ !4?", "-4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.equacao);
        EXPECT_EQ(Reduzido(c.equacao, c.T), c.reduzido);
        EXPECT_EQ(Valor(c.equacao, c.T), c.valor);
    }
}

// A group that already holds one signed number keeps its "-" inside the brackets, while a group
// that had to be computed, such as -5+3, comes out with "!". Code that reads a bracketed operand
// therefore meets both signs.
TEST(CasosLimite, AGroupThatIsANumberStaysAsItIs) {
    std::string s = "~ 2*(-3)?";
    EXPECT_EQ(LocalizaP(s), 8);
    EXPECT_EQ(s, "~ 2*[-3]?");
    std::string folded = "(-5+3)";
    LocalizaP(folded);
    EXPECT_EQ(folded, "[!2]");
}

// The "-" in "E-7" belongs to the number. In the second text the scan has to go past it, at
// position 5, to reach the subtraction at position 7: 0,00000015 - 2 = -1,99999985.
TEST(CasosLimite, AnExponentSignIsNoOperator) {
    std::string s = "1,5E-7";
    EXPECT_EQ(Localiza2("-", s), 0);
    EXPECT_EQ(s, "1,5E-7");
    // Passed over rather than ending the pass.
    s = "1,5E-7-2";
    EXPECT_EQ(Localiza2("-", s), 7);
    EXPECT_EQ(s, "-1,99999985");
}

// Expressions the plain rewriting rules leave unevaluated or evaluate
// wrongly; each must come out with its arithmetic value.
TEST(Reparos, WellFormedExpressionsGetTheirArithmeticValue) {
    // "-" folds before "+", so 1+2-5 passes through 1+-3, and a signed right operand has to be
    // understood. In 5-(0-2)/(0-4)*(0-1) the division gives 0,5, the product -0,5 and the
    // subtraction 5,5. U is 0,25 throughout, hence 226*U = 56,5.
    struct { const char* equacao; double T; const char* valor; } casos[] = {
        {"1+2-5", 25, "-2"},                          // 1+-3
        {"(234+(-8))*U", 25, "56,5"},                 // a sign left inside stripped brackets
        {"T*(-2)", 25, "-50"},                        // a signed right operand
        {"2-(0-3)", 25, "5"},
        {"2^(0-1)", 25, "0,5"},
        {"(0-2)*exp(0-3)", 25, "-0,0995741367357278"},   // "!" in a function argument
        {"exp(0-1)+exp(0-2)", 25, "0,503214724408055"},
        {"(1-0,999999)-2", 25, "-1,999999"},          // after an exponent-form value
        {"(1-0,999999)*2+1", 25, "1,000002"},
        {"15,303+-0,10184*T", 25, "12,757"},          // a negative coefficient
        {"exp(2,87+-0,0054*T)", 25, "15,4097434359293"},
        {"-5-2", 25, "-7"},                           // -a-b is -(a+b)
        {"(0-5)-2", 25, "-7"},
        {"(0-5)+2", 25, "-3"},
        {"1+(0-2)-3", 25, "-4"},
        {"(0-2)^2", 25, "4"},                         // a negative group raised to a power
        {"(0-2)^3", 25, "-8"},
        {"(0-2)^3^2", 25, "64"},
        {"-(0-2)^2", 25, "-4"},
        {"-2^2", 25, "-4"},                           // the sign of a number is outside
        {"Ln(0,5)^2", 25, "0,480453013918201"},       // a negative function value
        {"T^2", -5, "25"},                            // a negative variable
        {"2-T", -5, "7"},
        {"T+273", -5, "268"},
        {"2*-(0-3)", 25, "6"},
        {"(0-2)/(0-4)", 25, "0,5"},
        {"5-(0-2)/(0-4)*(0-1)", 25, "5,5"},
        {"((3))", 25, "3"},                           // a lone group at the top
        {"(0-5)", 25, "-5"},
        {"+5*2", 25, "10"},
    };
    for (const auto& c : casos) EXPECT_EQ(Valor(c.equacao, c.T), c.valor) << c.equacao;
}

TEST(Falhas, MalformedTextIsAnErrorWithItsReason) {
    struct { const char* equacao; const char* trecho; } casos[] = {
        {"URE = (2+3", "unbalanced parentheses"},
        {"URE = 2+3)", "unbalanced parentheses"},
        {"URE = ((T)", "unbalanced parentheses"},
        {"URE = 2*", "'*' without an operand after it"},
        {"URE = *2", "'*' without an operand before it"},
        {"URE = T/", "'/' without an operand after it"},
        {"URE = 1-", "'-' without an operand after it"},
        {"URE = 2*/3", "'/' without an operand before it"},
        {"URE = C1*T", "unknown name 'C1'"},
        {"URE = 1-exp(-C1/U^C2)", "unknown name 'C1'"},
        {"URE = 0.5*T", "'.' as decimal mark"},
        {"URE = 1-exp(-0.5/U^2)", "'.' as decimal mark"},
        {"URE = 0.5", "'.' as decimal mark"},
        {"URE = expT", "'exp' needs its argument in parentheses"},
        {"URE = Raiz", "'Raiz' needs its argument in parentheses"},
        {"URE = log10-T", "'log10' needs its argument in parentheses"},
        {"URE = log(T)", "unknown name 'log'"},
        {"URE = TU", "missing operator next to 'T'"},
        {"URE = T(U)", "missing operator next to 'T'"},
        {"URE = (T)(U)", "missing operator after ')'"},
        {"URE = 2exp(1)", "missing operator before 'exp'"},
        {"URE = ()", "empty parentheses"},
        {"URE = ", "empty expression"},
        {"URE = 1 + 2", "without an operand"},
        {"URE = 3 4", "blank"},
        {"URE = 1%2", "the character '%' cannot be used"},
        {"URE = [2]", "the character '[' cannot be used"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.equacao);
        // A plain try block lets the message be checked. An exception of another type is not
        // caught here and fails the test through GoogleTest.
        try {
            AvaliaURE(c.equacao, 25, 0.25);
            ADD_FAILURE() << "no error";
        } catch (const ErroEquacao& e) {
            EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
        }
    }
}

TEST(Falhas, ArithmeticFaultsAreErrorsNotValues) {
    // These texts are well formed and fail on their numbers, so the error type differs from the
    // table above. With T at 25, T-25 is the zero divisor. "overflow" is for the result of an
    // operation, as in 1E300*1E300, while 1E400 already fails as a number and is "out of range".
    struct { const char* equacao; const char* trecho; } casos[] = {
        {"URE = 1/(T-25)", "Division by zero"},
        {"URE = 0^(0-1)", "Division by zero"},
        {"URE = Ln(T-25)", "Logarithm of zero or of a negative number"},
        {"URE = log10(0-1)", "Logarithm of zero or of a negative number"},
        {"URE = Raiz(0-4)", "square root of a negative number"},
        {"URE = (0-8)^0,5", "negative base with a fractional exponent"},
        {"URE = exp(1000)", "overflow"},
        {"URE = 10^400", "overflow"},
        {"URE = 1E300*1E300", "overflow"},
        {"URE = 1E400", "out of range"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.equacao);
        try {
            AvaliaURE(c.equacao, 25, 0.25);
            ADD_FAILURE() << "no error";
        } catch (const ErroAritmetico& e) {
            EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
        }
    }
}

namespace {

// An evaluator written the usual way (recursive descent) with the machine's
// precedence: "+" over "-" over "*" over "/" over a sign over "^" (left to
// right, its exponent a signed primary), each result rounded to 15 digits.
class Referencia {
public:
    // Takes the bare expression: no "URE = " and no blanks, since nothing here skips them.
    Referencia(std::string s, double T, double U) : s_(std::move(s)), T_(T), U_(U) {}
    // Good for one call per object, because the reading position is not rewound. Text left over
    // after a complete sum is an error, not ignored.
    double Avalia() {
        const double v = Soma();
        if (i_ != s_.size()) throw std::runtime_error("trailing text");
        return v;
    }
    double maior = 0;  // largest intermediate magnitude, for the tolerance

private:
    // Scientific form with 14 decimals is 15 significant digits, so 1/3 becomes
    // 3.33333333333333e-01 and is read back as that. An infinity or NaN is written and read back
    // as such, then refused.
    static double R(double x) {
        char b[64];
        const auto fim = std::to_chars(b, b + 64, x, std::chars_format::scientific, 14).ptr;
        double v = 0;
        std::from_chars(b, fim, v);
        if (!std::isfinite(v)) throw std::runtime_error("overflow");
        return v;
    }
    // The size is noted before rounding, and for the results of operations and functions; T, U and
    // literals do not pass through here.
    double Nota(double x) {
        maior = std::max(maior, std::fabs(x));
        return R(x);
    }
    // The '\0' past the end matches no token, so the loops that call this stop without a bounds
    // check of their own.
    char c() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    // Moves on only after a full match, which keeps i_ within the text and lets callers try one
    // token after another.
    bool Aceita(const std::string& t) {
        if (s_.compare(i_, t.size(), t) != 0) return false;
        i_ += t.size();
        return true;
    }
    // Consumes a whole run of signs; each "-" flips the result, so "-+-" counts as positive.
    bool Sinais() {
        bool negativo = false;
        for (; c() == '-' || c() == '+'; ++i_) negativo ^= c() == '-';
        return negativo;
    }
    // Loosest level: the terms on both sides of a "+" are complete differences. Thus 0,1-25+25-0,1
    // is (0,1-25)+(25-0,1), the grouping the machine uses too.
    double Soma() {
        double v = Diferenca();
        while (Aceita("+")) v = Nota(v + Diferenca());
        return v;
    }
    double Diferenca() {
        double v = Produto();
        while (Aceita("-")) v = Nota(v - Produto());
        return v;
    }
    // Factors are complete quotients, so 2*1/3 is 2*(1/3), unlike the usual left-to-right reading.
    double Produto() {
        double v = Quociente();
        while (Aceita("*")) v = Nota(v * Quociente());
        return v;
    }
    // Operands are signed, so 6/-2 needs no parentheses. A zero divisor throws, matching the
    // machine's arithmetic error instead of giving an infinity.
    double Quociente() {
        double v = Unario();
        while (Aceita("/")) {
            const double d = Unario();
            if (d == 0) throw std::runtime_error("division by zero");
            v = Nota(v / d);
        }
        return v;
    }
    // The sign is read first and applied last, so it stays outside the power: -2^2 is -4.
    double Unario() {
        const bool negativo = Sinais();
        const double v = Potencia();
        return negativo ? -v : v;
    }
    double Potencia() {
        double v = Primario();
        while (Aceita("^")) {
            // The exponent has its own signs and is a single primary. 2^3^2 therefore loops as
            // (2^3)^2 = 64, and 2^-2 is 0,25.
            const bool negativo = Sinais();
            double e = Primario();
            if (negativo) e = -e;
            // Zero to a negative power and a negative base with a fractional exponent have no
            // finite real value; std::pow would return infinity or NaN.
            if ((v == 0 && e < 0) || (v < 0 && e != std::trunc(e)))
                throw std::runtime_error("power");
            v = Nota(std::pow(v, e));
        }
        return v;
    }
    // Goes back to the loosest level, which is where the recursion closes.
    double Grupo() {
        if (!Aceita("(")) throw std::runtime_error("(");
        const double v = Soma();
        if (!Aceita(")")) throw std::runtime_error(")");
        return v;
    }
    // A function takes a group as its argument, so a name without "(" throws. The result goes
    // through Nota and is rounded like that of any operator.
    double Primario() {
        if (Aceita("exp")) return Nota(std::exp(Grupo()));
        if (Aceita("log10")) {
            const double x = Grupo();
            if (!(x > 0)) throw std::runtime_error("log10");
            return Nota(std::log10(x));
        }
        if (Aceita("Ln")) {
            const double x = Grupo();
            if (!(x > 0)) throw std::runtime_error("Ln");
            return Nota(std::log(x));
        }
        if (Aceita("Raiz")) {
            const double x = Grupo();
            if (x < 0) throw std::runtime_error("Raiz");
            return Nota(std::sqrt(x));
        }
        if (c() == '(') return Grupo();
        if (Aceita("T")) return R(T_);
        if (Aceita("U")) return R(U_);
        // The decimal comma becomes a point for std::stod. Exponent form is not read, and Gerador
        // writes none.
        std::string n;
        for (; (c() >= '0' && c() <= '9') || c() == ','; ++i_) n += c() == ',' ? '.' : c();
        if (n.empty()) throw std::runtime_error("syntax");
        return std::stod(n);
    }
    std::string s_;
    size_t i_ = 0;
    double T_, U_;
};

// Random well-formed expressions of the builder's alphabet with numbers.
class Gerador {
public:
    // The seed fixes the sequence of the engine, but std::uniform_int_distribution and the order
    // in which the operands of a "+" are evaluated depend on the toolchain. The expressions drawn
    // can differ between builds, so the sweep checks bounds and not exact counts.
    explicit Gerador(unsigned semente) : g_(semente) {}
    int Sorteia(int n) { return std::uniform_int_distribution<int>(0, n - 1)(g_); }
    // d limits the nesting: each level asks for parts of depth d-1, and 0 gives an atom. Parts are
    // joined as text without added parentheses, so "1+2" and "3" joined by "*" read 1+2*3, and
    // precedence gets tested along with the arithmetic.
    std::string Expressao(int d) {
        static const char* funcoes[] = {"exp", "log10", "Ln", "Raiz"};
        if (d <= 0) return Atomo();
        const auto e = [&] { return Expressao(d - 1); };
        switch (Sorteia(15)) {
        case 0: case 1: return e() + "+" + e();
        case 2: case 3: return e() + "-" + e();
        case 4: return e() + "*" + e();
        case 5: return e() + "/" + e();
        case 6: return e() + (Sorteia(2) ? "*-" : "/-") + e();
        case 7: return "-" + e();
        case 8: return "+" + e();
        case 9: return "(" + e() + ")";
        case 10: return "(" + e() + ")^" + (Sorteia(2) ? Atomo() : "-2");
        case 11: return Atomo() + "^" + (Sorteia(2) ? "-" : "") + Atomo();
        case 12: return e() + "^(" + e() + ")";
        case 13: return std::string(funcoes[Sorteia(4)]) + "(" + e() + ")^" + (Sorteia(2) ? "2" : "-3");
        default: return std::string(funcoes[Sorteia(4)]) + "(" + e() + ")";
        }
    }

private:
    std::string Atomo() {
        static const char* atomos[] = {"0", "1", "2", "3", "0,5", "1,5", "2,25", "10",
                                       "0,1", "7", "0,003", "T", "U", "T", "U"};
        // The argument must equal the length of the list. T and U stand in it twice, which makes 4
        // atoms of 15 a variable.
        return atomos[Sorteia(15)];
    }
    std::mt19937 g_;
};

}  // namespace

// The machine and an ordinary evaluator agree on every well-formed
// expression: both give a value (the same up to the rounding of a different
// order of steps) or both fail. The tolerance is far below what a misread
// sign or a wrong precedence produces.
TEST(Robustez, WellFormedExpressionsAgreeWithAnOrdinaryEvaluator) {
    Gerador gerador(20240611);
    // -5 puts a negative number where the name T stood, and 0 leads to zero divisors and to
    // logarithms that must fail.
    const double Ts[] = {25, -5, 0, 12.5}, Us[] = {0.25, 0.1};
    int comparados = 0, soMaquina = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::string e = gerador.Expressao(1 + gerador.Sorteia(5));
        const double T = Ts[gerador.Sorteia(4)], U = Us[gerador.Sorteia(2)];
        Referencia ref(e, T, U);
        bool refOk = true;
        double esperado = 0;
        try {
            esperado = ref.Avalia();
        } catch (const std::exception&) {
            refOk = false;
        }
        SCOPED_TRACE(e + " at T = " + std::to_string(T) + ", U = " + std::to_string(U));
        try {
            const double v = AvaliaURE("URE = " + e, T, U).valor;
            // A value from the machine where the reference failed is counted, not failed at once;
            // the limit on that count is at the end.
            if (!refOk) {
                // Only the rounding of a different order of steps can save a
                // step that fails in the other order (0,1-25+25-0,1 is not
                // exactly zero when folded as the machine does).
                ++soMaquina;
                continue;
            }
            ++comparados;
            // Scaled by the largest of 1, the result and a thousandth of the largest intermediate.
            // Large terms that cancel leave an error in proportion to their own size: with an
            // intermediate of 1e6 and a result near 0, the tolerance is 1e-9 * 1e3 = 1e-6.
            const double tolerancia = 1e-9 * std::max({1.0, std::fabs(esperado), 1e-3 * ref.maior});
            EXPECT_NEAR(v, esperado, tolerancia);
        } catch (const ErroEquacao& x) {
            // The generator writes valid syntax, so a refusal of the text is a failure whatever
            // the reference did; an arithmetic error is accepted if the reference failed as well.
            ADD_FAILURE() << "well-formed expression refused: " << x.what();
        } catch (const ErroAritmetico& x) {
            EXPECT_FALSE(refOk) << x.what();
        }
    }
    // Without this floor the sweep could pass with nearly every expression failing on both sides
    // and hardly a value compared.
    EXPECT_GT(comparados, 15000);
    EXPECT_LE(soMaquina, 3);
}

// Text typed by users: whatever it is, the evaluator returns a finite value
// or throws one of its two errors; never anything else. The machine itself
// is also fed marker characters directly.
TEST(Robustez, ArbitraryTextNeverEscapesAsAnythingElse) {
    std::mt19937 g(7);
    // Holds the machine's own markers, a point, a blank and letters that form no known name,
    // besides valid characters.
    const std::string alfabeto = "0123456789,.+-*/^()[]%$@#!~?ETUe xC";
    // Openings and endings that single random characters would seldom spell, so that some texts
    // get as far as the functions and exponents.
    const char* pedacos[] = {"exp(", "log10(", "Ln(", "Raiz(", "URE = ", "E-", "(0-", ")", "^-"};
    int valores = 0;
    for (int k = 0; k < 20000; ++k) {
        std::string s;
        const int n = std::uniform_int_distribution<int>(0, 30)(g);
        for (int i = 0; i < n; ++i)
            s += g() % 6 == 0 ? std::string(pedacos[g() % 9]) : std::string(1, alfabeto[g() % alfabeto.size()]);
        // Each text runs twice: as a typed equation through AvaliaURE, and framed by hand as
        // working text for AvaliaTexto, where no preparation step comes before the machine.
        for (const bool preparado : {true, false}) {
            SCOPED_TRACE((preparado ? "equation " : "working text ") + s);
            try {
                const ResultadoURE r = preparado ? AvaliaURE(s, -3.5, 0.2) : AvaliaTexto("~ " + s + "?");
                EXPECT_TRUE(std::isfinite(r.valor));
                ++valores;
            } catch (const ErroEquacao&) {
            } catch (const ErroAritmetico&) {
            } catch (const std::exception& e) {
                // For example a std::out_of_range from a string position, which a rewriting step
                // on broken text could raise.
                ADD_FAILURE() << "unexpected error: " << e.what();
            }
        }
    }
    // Shows that some of the random texts do evaluate, so the finite check above has really run.
    EXPECT_GT(valores, 0);
}
