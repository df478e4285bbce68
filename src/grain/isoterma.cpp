// The product's equilibrium equation: the four shipped forms recognised in
// the registry text and solved in closed form, anything else evaluated by
// the equation evaluator and inverted by bisection.
#include <cctype>
#include <cmath>
#include <string>

#include "equilibrium/evaluator/avaliador.h"
#include "grain/clima.h"
#include "base/erros.h"
#include "base/numeros.h"

namespace arvent::grao {

namespace {

// Casa compares `texto` with the product's text character by character, so letter case and every
// bracket count, and the n of a Cn is a single digit.
struct Molde {
    FormaIsoterma forma;
    const char* texto;  // without blanks and without "URE="
};

// The registry's templates with their parameters; the product text is the
// template with each Cn replaced by a number.
constexpr Molde kMoldes[] = {
    {FormaIsoterma::Henderson, "C1-exp(-C2*(T+C3)*(C4*U)^C5)"},
    {FormaIsoterma::ChungPfost, "exp(-C1/(T+C2)*exp(-C3*C4*U))"},
    {FormaIsoterma::Halsey, "exp(-exp(C1+C2*T)/(C3*U)^C4)"},
    {FormaIsoterma::Oswin, "C1/(((C2+C3*T)/(C4*U))^C5+C6)"},
};

// The prefix is looked for after the blanks are gone, so "URE = 1 - exp(" and "1-exp(" reduce to
// the same text.
std::string SemBrancos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) r += c;
    if (r.rfind("URE=", 0) == 0) r.erase(0, 4);
    return r;
}

// A number of the evaluator's notation at `p` ("-0,0054", "1,5E-7"), read
// by LeNumero; its end in `fim`.
bool LeNumeroEm(const std::string& s, size_t p, size_t& fim, double& valor) {
    size_t q = p;
    if (q < s.size() && s[q] == '-') ++q;
    const size_t inicioDigitos = q;
    while (q < s.size() && (std::isdigit(static_cast<unsigned char>(s[q])) || s[q] == ',')) ++q;
    if (q == inicioDigitos) return false;
    // An exponent counts only when digits follow it. In "2exp(" the number ends at "2" and the "e"
    // is left for the template to match.
    if (q < s.size() && (s[q] == 'E' || s[q] == 'e')) {
        size_t r = q + 1;
        if (r < s.size() && (s[r] == '+' || s[r] == '-')) ++r;
        const size_t d = r;
        while (r < s.size() && std::isdigit(static_cast<unsigned char>(s[r]))) ++r;
        if (r > d) q = r;
    }
    // What LeNumero refuses by throwing becomes a plain mismatch, so the constructor goes on to
    // the next template.
    try {
        valor = LeNumero(std::string_view(s).substr(p, q - p));
    } catch (const std::exception&) {
        return false;
    }
    fim = q;
    return true;
}

// Walks template and text together: a literal must be equal, a Cn takes a number. With "C1-exp("
// and "1-exp(", C1 takes 1 and both go on at "-". `c` is written only when the whole text matches.
bool Casa(const std::string& texto, const char* molde, std::vector<double>& c) {
    const std::string m = molde;
    // Indexed by the n of Cn, slot 0 unused; the templates go up to C6.
    std::vector<double> valores(8, 0.0);
    size_t i = 0, j = 0;
    int maior = 0;
    while (j < m.size()) {
        if (m[j] == 'C' && j + 1 < m.size() && std::isdigit(static_cast<unsigned char>(m[j + 1]))) {
            const int n = m[j + 1] - '0';
            j += 2;
            size_t fim = 0;
            double v = 0;
            if (!LeNumeroEm(texto, i, fim, v)) return false;
            valores[n] = v;
            maior = std::max(maior, n);
            i = fim;
        } else {
            if (i >= texto.size() || texto[i] != m[j]) return false;
            ++i;
            ++j;
        }
    }
    if (i != texto.size()) return false;
    // Shifts by one: c[0] is C1, so an index in URE and UE is one below the template's number.
    c.assign(valores.begin() + 1, valores.begin() + 1 + maior);
    return true;
}

bool Finito(double x) { return std::isfinite(x); }

}  // namespace

Isoterma::Isoterma(std::string textoProduto) : texto_(std::move(textoProduto)) {
    const std::string s = SemBrancos(texto_);
    if (s.empty()) throw ErroClima("the product has no equation text");
    for (const Molde& m : kMoldes)
        if (Casa(s, m.texto, c_)) {
            forma_ = m.forma;
            return;
        }
    c_.clear();
}

// Each closed form is its template written out, so a change to a template must be repeated here
// and, inverted, in UE.
double Isoterma::URE(double T, double U) const {
    const auto& c = c_;
    double r = 0;
    switch (forma_) {
        case FormaIsoterma::Henderson:
            r = c[0] - std::exp(-c[1] * (T + c[2]) * std::pow(c[3] * U, c[4]));
            break;
        case FormaIsoterma::ChungPfost:
            r = std::exp(-c[0] / (T + c[1]) * std::exp(-c[2] * c[3] * U));
            break;
        case FormaIsoterma::Halsey:
            r = std::exp(-std::exp(c[0] + c[1] * T) / std::pow(c[2] * U, c[3]));
            break;
        case FormaIsoterma::Oswin:
            r = c[0] / (std::pow((c[1] + c[2] * T) / (c[3] * U), c[4]) + c[5]);
            break;
        case FormaIsoterma::Outra:
            return AvaliaURE(texto_, T, U).valor;
    }
    // An overflow or a power of a negative base gives infinity or NaN. Throwing keeps it from
    // passing as a humidity; UEBissecao turns the exception into SituacaoUE::Erro.
    if (!Finito(r))
        throw ErroAritmetico("the equilibrium equation has no value at " + NumeroParaTexto(T) + " °C",
                             FalhaAritmetica::OperacaoInvalida);
    return r;
}

// Relies on URE growing with U: a value above UR at the midpoint moves the upper end down,
// otherwise the lower end moves up.
ResultadoUE Isoterma::UEBissecao(double T, double UR) const {
    ResultadoUE r;
    // The negated test also turns away NaN.
    if (!(UR > 0)) {
        r.situacao = SituacaoUE::ForaDoDominio;
        return r;
    }
    if (UR > kURMaximaUE) {
        UR = kURMaximaUE;
        r.urLimitada = true;
    }
    try {
        // Both ends are tested first, because halving an interval that does not hold the root
        // would still close in on one of its ends.
        double lo = kUEMinima, hi = kUEMaxima;
        if (URE(T, lo) - UR > 0) {
            r.situacao = SituacaoUE::AbaixoDaFaixa;
            return r;
        }
        if (URE(T, hi) - UR < 0) {
            r.situacao = SituacaoUE::AcimaDaFaixa;
            return r;
        }
        for (int k = 0; k < kIteracoesUE && hi - lo >= kToleranciaUE; ++k) {
            const double meio = 0.5 * (lo + hi);
            if (URE(T, meio) - UR > 0) hi = meio;
            else lo = meio;
        }
        r.U = 0.5 * (lo + hi);
    } catch (const std::exception&) {
        r.situacao = SituacaoUE::Erro;
    }
    return r;
}

ResultadoUE Isoterma::UE(double T, double UR) const {
    if (forma_ == FormaIsoterma::Outra) return UEBissecao(T, UR);
    ResultadoUE r;
    if (!(UR > 0)) {
        r.situacao = SituacaoUE::ForaDoDominio;
        return r;
    }
    if (UR > kURMaximaUE) {
        UR = kURMaximaUE;
        r.urLimitada = true;
    }
    const auto& c = c_;
    double U = NAN;
    switch (forma_) {
        case FormaIsoterma::Henderson: {
            // From UR = c0 - exp(-k*(c3*U)^c4): x = (c3*U)^c4 = -ln(c0 - UR)/k. The guards keep
            // the logarithm and the root real; otherwise U stays NaN.
            const double k = c[1] * (T + c[2]);
            const double x = c[0] - UR > 0 && k > 0 ? -std::log(c[0] - UR) / k : NAN;
            if (x > 0) U = std::pow(x, 1 / c[4]) / c[3];
            break;
        }
        case FormaIsoterma::ChungPfost: {
            // y stands for exp(-c2*c3*U), so y = 1 means U = 0 and a larger y a negative U.
            const double y = -(T + c[1]) * std::log(UR) / c[0];
            // RH at or below exp(-A/(T+C)) gives no positive moisture.
            if (T + c[1] > 0 && y > 0) U = -std::log(y) / (c[2] * c[3]);
            break;
        }
        case FormaIsoterma::Halsey: {
            // y stands for (c2*U)^c3; the logarithm of a UR below 1 is negative, hence the minus
            // sign.
            const double y = std::exp(c[0] + c[1] * T) / -std::log(UR);
            if (y > 0) U = std::pow(y, 1 / c[3]) / c[2];
            break;
        }
        case FormaIsoterma::Oswin: {
            // y stands for (a/(c3*U))^c4. With c0 = c5 = 1 and UR = 0.5, y is 1 and U is a/c3.
            const double a = c[1] + c[2] * T, y = c[0] / UR - c[5];
            if (a > 0 && y > 0) U = a / (c[3] * std::pow(y, 1 / c[4]));
            break;
        }
        case FormaIsoterma::Outra:
            break;
    }
    // The same range as the bisection's, so both forms say the same.
    if (!Finito(U)) {
        if (forma_ == FormaIsoterma::ChungPfost && T + c[1] > 0) r.situacao = SituacaoUE::AbaixoDaFaixa;
        else r.situacao = SituacaoUE::ForaDoDominio;
    } else if (U < kUEMinima) {
        r.situacao = SituacaoUE::AbaixoDaFaixa;
    } else if (U > kUEMaxima) {
        r.situacao = SituacaoUE::AcimaDaFaixa;
    } else {
        r.U = U;
    }
    return r;
}

}  // namespace arvent::grao
