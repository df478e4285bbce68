#include "psychro/ashrae.h"

#include <algorithm>
#include <cmath>

#include "base/erros.h"

namespace arvent::ashrae {

namespace {

// Eq. 5, over ice: ln p_ws = C1/T + C2 + C3·T + C4·T² + C5·T³ + C6·T⁴ + C7·ln T
// (p_ws in Pa, T in K).
constexpr double C1 = -5.6745359E+03, C2 = 6.3925247E+00, C3 = -9.6778430E-03,
                 C4 = 6.2215701E-07, C5 = 2.0747825E-09, C6 = -9.4840240E-13,
                 C7 = 4.1635019E+00;
// Eq. 6, over liquid water: ln p_ws = C8/T + C9 + C10·T + C11·T² + C12·T³ + C13·ln T.
constexpr double C8 = -5.8002206E+03, C9 = 1.3914993E+00, C10 = -4.8640239E-02,
                 C11 = 4.1764768E-05, C12 = -1.4452093E-08, C13 = 6.5459673E+00;

// The psychrometric energy balance, eqs. 33 and 35, in one form:
//   W = ((L - a·t*)·W_s* - kCpAr·(t - t*)) / (L + kCpVapor·t - b·t*).
struct Balanco {
    double L;  // kJ/kg
    double a;  // kJ/(kg·K)
    double b;  // kJ/(kg·K)
};
constexpr Balanco kSobreAgua{2501.0, 2.326, 4.186};  // eq. 33, t* >= 0 °C
constexpr Balanco kSobreGelo{2830.0, 0.24, 2.1};     // eq. 35, t* < 0 °C

const Balanco& BalancoEm(double TH) {
    return TH >= kPontoCongelamento ? kSobreAgua : kSobreGelo;
}

// Trials of the dew-point and wet-bulb searches before they give up; a
// safeguarded step halves the bracket at worst, and 50 halvings take
// 300 K below 1e-9 K.
constexpr int kMaxEnsaios = 50;
// A Newton step this short ends the search: convergence being quadratic,
// the error left is about the step squared times a curvature ratio of a
// few 1e-3 per kelvin, some 1e-10 K, far inside 1e-6 K.
constexpr double kPassoFinal = 1e-4;   // K
constexpr double kLarguraFinal = 1e-9; // K, bracket that ends the search

// lnT is ln T when known already.
double LnGelo(double T /* K */, double& d, double lnT) {
    d = -C1 / (T * T) + C3 + T * (2 * C4 + T * (3 * C5 + T * 4 * C6)) + C7 / T;
    return C1 / T + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * lnT;
}
double LnGelo(double T /* K */, double& d) { return LnGelo(T, d, std::log(T)); }

double LnAgua(double T /* K */, double& d, double lnT) {
    d = -C8 / (T * T) + C10 + T * (2 * C11 + T * 3 * C12) + C13 / T;
    return C8 / T + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * lnT;
}
double LnAgua(double T /* K */, double& d) { return LnAgua(T, d, std::log(T)); }

// The slope alone: a polynomial, no saturation pressure evaluated.
double DerivadaLn(double t /* °C */) {
    const double T = t + kKelvin;
    return t <= kPontoTriplo
               ? -C1 / (T * T) + C3 + T * (2 * C4 + T * (3 * C5 + T * 4 * C6)) + C7 / T
               : -C8 / (T * T) + C10 + T * (2 * C11 + T * 3 * C12) + C13 / T;
}

// The throws kept out of line, so that the checks inline into the searches.
[[noreturn, gnu::cold, gnu::noinline]] void ForaDaFaixa() {
    throw ErroAritmetico("Temperature outside -100…200 °C, the range of the saturation formulas");
}

[[noreturn, gnu::cold, gnu::noinline]] void PressaoInvalida() {
    throw ErroAritmetico("The atmospheric pressure must be positive");
}

inline void ConfereFaixa(double t) {
    if (!(t >= kTMinima && t <= kTMaxima)) ForaDaFaixa();
}

inline void ConferePressao(double Patm) {
    if (!(Patm > 0.0 && std::isfinite(Patm))) PressaoInvalida();
}

// Values of the saturation function the searches start from: the ends of
// both branches and 0 °C. Made once per process; not counted.
struct Marcos {
    double lnMinima, lnGeloTriplo, lnAguaTriplo, lnMaxima;  // ln Pa
    double ln0, d0, p0;                                     // at 0 °C (ice): ln Pa, slope, Pa
    // A straight line in 1/T over a branch, 1/T = u + k·(ln p - ln) between
    // its ends lo and hi (K), 1/lo = u, 1/hi = uHi: where the dew point's
    // spline nodes start from.
    struct Reta {
        double lo, hi, ln, u, k, uHi;
    } gelo, agua;
};

const Marcos& Referencias() {
    static const Marcos m = [] {
        Marcos r;
        double d;
        r.lnMinima = LnGelo(kTMinima + kKelvin, d);
        r.lnGeloTriplo = LnGelo(kPontoTriplo + kKelvin, d);
        r.lnAguaTriplo = LnAgua(kPontoTriplo + kKelvin, d);
        r.lnMaxima = LnAgua(kTMaxima + kKelvin, d);
        r.ln0 = LnGelo(kPontoCongelamento + kKelvin, r.d0);
        r.p0 = std::exp(r.ln0);
        const auto reta = [](double lo, double hi, double lnLo, double lnHi) {
            return Marcos::Reta{lo, hi, lnLo, 1.0 / lo, (1.0 / hi - 1.0 / lo) / (lnHi - lnLo),
                                1.0 / hi};
        };
        r.gelo = reta(kTMinima + kKelvin, kPontoTriplo + kKelvin, r.lnMinima, r.lnGeloTriplo);
        r.agua = reta(kPontoTriplo + kKelvin, kTMaxima + kKelvin, r.lnAguaTriplo, r.lnMaxima);
        return r;
    }();
    return m;
}

// The energy balance solved for the saturation the bulb needs: at a trial
// wet bulb x, the vapour pressure p (Pa) saturated air at x must have for
// the balance to hold, and dp/dx. The wet bulb is where p_ws(x) meets it;
// both sides are pressures, so the difference stays finite even where p_ws
// at the dry bulb exceeds the atmospheric pressure.
struct Linha {
    double t, W, P;  // dry bulb °C, kg/kg, Pa
    Balanco e;
    // With ws = num/den, p = P·num/(kRazaoMolar·den + num) and its slope
    // share one division, the searches' critical path.
    void Requerida(double x, double& p, double& dp) const {
        const double den = e.L - e.a * x;
        const double num = W * (e.L + kCpVapor * t - e.b * x) + kCpAr * (t - x);
        const double r = 1.0 / (kRazaoMolar * den + num);
        p = P * num * r;
        dp = P * kRazaoMolar * (e.a * num - (e.b * W + kCpAr) * den) * (r * r);
    }
};

// Root in [a, b] of the cubic Hermite interpolant of G through its values
// ga <= 0 <= gb and slopes at the ends: the start of the search. Only
// polynomials here; the result is a guess, the search checks it, so it is
// solved only to 1e-5 of the bracket: the interpolant itself strays from G
// by far more, and the Newton steps after it converge from either.
double EstimaRaiz(double a, double b, double ga, double gb, double da, double db) {
    constexpr double kTolerancia = 1e-5;  // of the bracket's width
    const double h = b - a;
    if (!(h > 0.0)) return a;
    double lo = 0.0, hi = 1.0;
    double s = ga / (ga - gb);
    if (!(s >= 0.0 && s <= 1.0)) s = 0.5;
    // The interpolant in powers of s, for short Horner chains in the loop.
    const double c1 = h * da, c2 = 3 * (gb - ga) - h * (2 * da + db),
                 c3 = 2 * (ga - gb) + h * (da + db);
    for (int i = 0; i < 30; ++i) {
        const double H = ga + s * (c1 + s * (c2 + s * c3));
        const double dH = c1 + s * (2 * c2 + s * 3 * c3);
        if (H <= 0) lo = s; else hi = s;
        double sn = s - H / dH;
        if (!(dH > 0 && sn > lo && sn < hi)) sn = 0.5 * (lo + hi);
        const bool fim = std::fabs(sn - s) < kTolerancia;
        s = sn;
        if (fim) break;
    }
    return a + s * h;
}

// Dry bulb above and dew point below freezing: the balance may have a root
// over ice below 0 °C (eq. 35) and one over water above it (eq. 33). A wick
// below freezing is frozen, so the ice root is taken whenever eq. 35 has
// one, as it has when at 0 °C it asks for less saturation than there is
// (G > 0 at the top of the ice bracket, G < 0 at the dew point). G and its
// slope at 0 °C over ice are left in G0, dG0. No saturation pressure counted:
// the one at 0 °C is a landmark.
bool RaizSobreGelo(Linha linha, double& G0, double& dG0) {
    const Marcos& m = Referencias();
    double p, dp;
    linha.e = kSobreGelo;
    linha.Requerida(kPontoCongelamento, p, dp);
    G0 = m.p0 - p;
    dG0 = m.p0 * m.d0 - dp;
    return G0 > 0;
}

// The wet bulb of dry air (W = 0), or of air whose dew point lies below
// -100 °C: no dew point bounds the search, so it bisects the balance from
// -100 °C (where saturation is below what the bulb needs) to the dry bulb,
// with the same choice of ice or water as Umida.
double UmidaArSeco(double t, double W, double P /* Pa */, int& n) {
    Linha linha{t, W, P, BalancoEm(t)};
    double lo = kTMinima, hi = t;
    if (t > kPontoCongelamento) {
        double G0, dG0;
        if (RaizSobreGelo(linha, G0, dG0)) hi = kPontoCongelamento;
        else lo = kPontoCongelamento;
    }
    linha.e = lo < kPontoCongelamento ? kSobreGelo : kSobreAgua;
    for (int i = 0; i < 2 * kMaxEnsaios && hi - lo > kLarguraFinal; ++i) {
        const double x = 0.5 * (lo + hi);
        if (x <= lo || x >= hi) break;
        const double ps = std::exp(LnPressaoVaporSaturado(x));
        ++n;
        double p, dp;
        linha.Requerida(x, p, dp);
        (ps - p < 0 ? lo : hi) = x;
    }
    return 0.5 * (lo + hi);
}

// The wet-bulb search, with p_ws at the dry bulb (Pa, and the slope of its ln)
// known. G(x) = p_ws(x) - p_req(x) rises with x: negative at the dew point,
// where p_ws is the vapour pressure itself, positive at the dry bulb, where
// the balance asks for the air's own mixing ratio. Safeguarded Newton from
// the Hermite estimate; every trial is one saturation pressure.
double Umida(double t, double W, double tpo, double P /* Pa */, double pt /* Pa */,
             double dlnPt, int& n) {
    const double pw = P * W / (kRazaoMolar + W);
    if (!(pt > pw)) return t;  // saturated

    double lo = std::min(tpo, t), hi = t;
    ConfereFaixa(lo);
    Linha linha{t, W, P, BalancoEm(lo)};
    double Glo, dGlo, Ghi, dGhi, p, dp;
    // At the dew point p_ws(lo) = pw; only its slope is new.
    const auto extremoOrvalho = [&] {
        linha.Requerida(lo, p, dp);
        Glo = pw - p;
        dGlo = pw * DerivadaLn(lo) - dp;
    };
    const auto extremoSeco = [&] {
        linha.Requerida(hi, p, dp);
        Ghi = pt - p;
        dGhi = pt * dlnPt - dp;
    };
    if (lo < kPontoCongelamento && t > kPontoCongelamento) {
        double G0, dG0;
        if (RaizSobreGelo(linha, G0, dG0)) {
            linha.e = kSobreGelo;
            hi = kPontoCongelamento;
            Ghi = G0;
            dGhi = dG0;
            extremoOrvalho();
        } else {
            // Then eq. 33 asks for more than eq. 35 at 0 °C: G < 0 there.
            const Marcos& m = Referencias();
            linha.e = kSobreAgua;
            lo = kPontoCongelamento;
            linha.Requerida(lo, p, dp);
            Glo = m.p0 - p;
            dGlo = m.p0 * m.d0 - dp;
            extremoSeco();
        }
    } else {
        extremoOrvalho();
        extremoSeco();
    }

    double x = EstimaRaiz(lo, hi, Glo, Ghi, dGlo, dGhi);
    for (int i = 0; i < kMaxEnsaios; ++i) {
        double d;
        const double ps = std::exp(LnPressaoVaporSaturado(x, &d));
        ++n;
        linha.Requerida(x, p, dp);
        const double G = ps - p, dG = ps * d - dp;
        if (G == 0) return x;
        if (G < 0) lo = x; else hi = x;
        double xn = x - G / dG;
        const bool newton = dG > 0 && xn >= lo && xn <= hi;
        if (!newton) xn = 0.5 * (lo + hi);
        // A step across the kink of p_ws at the triple point says nothing
        // of the error left.
        const bool cruza = (x - kPontoTriplo) * (xn - kPontoTriplo) < 0;
        const double passo = xn - x;
        x = xn;
        if ((newton && !cruza && std::fabs(passo) < kPassoFinal) || hi - lo < kLarguraFinal)
            return Finito(x, "wet bulb");
    }
    throw ErroAritmetico("The wet-bulb search did not converge");
}

}  // namespace

double LnPressaoVaporSaturado(double T, double* derivada) {
    ConfereFaixa(T);
    double d;
    const double TK = T + kKelvin;
    const double ln = T <= kPontoTriplo ? LnGelo(TK, d) : LnAgua(TK, d);  // eq. 5 / eq. 6
    if (derivada) *derivada = d;
    return ln;
}

double PressaoVaporSaturado(double T) { return std::exp(LnPressaoVaporSaturado(T)) / 1000.0; }

double UmidadeRelativa(double P, double PS) { return Dividir(P, PS); }

// Eq. 20 solved for p_w.
double PressaoVapor(double W, double Patm) {
    ConferePressao(Patm);
    return Dividir(Patm * W, kRazaoMolar + W);
}

// Eq. 20.
double UmidadeAbsoluta1(double P, double Patm) {
    ConferePressao(Patm);
    if (!(P < Patm)) throw ErroArInexistente(P, Patm);
    return Dividir(kRazaoMolar * P, Patm - P);
}

double UmidadeAbsolutaSaturado(double T, double Patm) {
    return UmidadeAbsoluta1(PressaoVaporSaturado(T), Patm);
}

// Eq. 33 (TH >= 0 °C) or eq. 35 (TH < 0 °C).
double UmidadeAbsoluta2(double TS, double TH, double Ws) {
    const Balanco& e = BalancoEm(TH);
    return Dividir((e.L - e.a * TH) * Ws - kCpAr * (TS - TH), e.L + kCpVapor * TS - e.b * TH);
}

// Eq. 30.
double Entalpia(double T, double W) {
    return Finito(kCpAr * T + W * (kCalorLatente + kCpVapor * T), "enthalpy");
}

// Eq. 30 solved for t.
double TemperaturaSeca(double H, double W) {
    return Dividir(H - kCalorLatente * W, kCpAr + kCpVapor * W);
}

// Eq. 30 solved for W: the line of constant enthalpy.
double UmidadeAbsolutaEntalpia(double H, double T) {
    return Dividir(H - kCpAr * T, kCalorLatente + kCpVapor * T);
}

// Eq. 26 solved for W: the line of constant specific volume.
double UmidadeAbsolutaVolume(double V, double T, double Patm) {
    ConferePressao(Patm);
    return Dividir(Dividir(V * Patm, kRAr * (T + kKelvin)) - 1, kFatorVolume);
}

// Eq. 26 solved for t.
double TemperaturaVolume(double V, double W, double Patm) {
    ConferePressao(Patm);
    return Dividir(V * Patm, kRAr * (1 + kFatorVolume * W)) - kKelvin;
}

namespace {

// Where a line of the chart, W = linha(t) falling as t rises, meets the
// saturation curve W_s(t), searched from `TS` (on or below saturation)
// down to -100 °C by bisection on the bracket. Air that would boil counts as
// above the line. The lower end when the line stays below saturation.
template <class F>
double SaturacaoNaLinha(F linha, double TS, double Patm) {
    ConfereFaixa(TS);
    const auto acima = [&](double t) {  // saturation above the line at t
        const double ps = PressaoVaporSaturado(t);
        return !(ps < Patm) || UmidadeAbsoluta1(ps, Patm) >= linha(t);
    };
    double lo = kTMinima, hi = TS;
    if (acima(lo)) return lo;
    if (!acima(hi)) return hi;
    while (hi - lo > kLarguraFinal) {
        const double m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi) break;
        (acima(m) ? hi : lo) = m;
    }
    return hi;
}

}  // namespace

double SaturacaoEntalpia(double TS, double H, double Patm) {
    return SaturacaoNaLinha([H](double t) { return UmidadeAbsolutaEntalpia(H, t); }, TS, Patm);
}

double SaturacaoVolume(double TS, double V, double Patm) {
    return SaturacaoNaLinha([V, Patm](double t) { return UmidadeAbsolutaVolume(V, t, Patm); }, TS,
                            Patm);
}

double TemperaturaSecaUmida(double TH, double W, double Patm) {
    const double Ws = UmidadeAbsolutaSaturado(TH, Patm);
    const Balanco& e = BalancoEm(TH);
    // Eq. 33 or 35 solved for t at fixed t* and W.
    return Dividir((e.L - e.a * TH) * Ws + kCpAr * TH - W * (e.L - e.b * TH),
                   kCpAr + kCpVapor * W);
}

double UmidadeAbsolutaUmidaUR(double TH, double UR, double Patm) {
    const double Ws = UmidadeAbsolutaSaturado(TH, Patm);
    if (UR >= 1) return Ws;
    if (UR <= 0) return 0;
    // The humidity rises with W along the line (the dry bulb falls); air of
    // the line hotter than the formulas reach is taken as drier than any
    // target.
    const auto ur = [&](double W) {
        const double T = TemperaturaSecaUmida(TH, W, Patm);
        if (T > kTMaxima) return 0.0;
        return Dividir(PressaoVapor(W, Patm), PressaoVaporSaturado(T));
    };
    double lo = 0, hi = Ws;
    for (int i = 0; i < 4 * kMaxEnsaios; ++i) {
        const double m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi) break;
        (ur(m) < UR ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// Eq. 26: v = R_da·T·(1 + 1.607858·W) / p.
double VolumeESpecifico(double T, double W, double Patm) {
    ConferePressao(Patm);
    return Finito(Dividir(kRAr * (T + kKelvin) * (1 + kFatorVolume * W), Patm), "specific volume");
}

namespace {

// Newton's method in u = 1/T for the temperature (K) at which one branch of
// eqs. 5–6 gives ln p = alvo, from TK inside its bracket [lo, hi]; every
// trial one saturation pressure, counted in n; lnTK is ln TK. False if it
// did not converge.
bool NewtonOrvalho(double alvo, bool gelo, double lo, double hi, double& TK, double lnTK,
                   int& n) {
    for (bool primeiro = true; n < kMaxEnsaios; primeiro = false) {
        if (!primeiro) lnTK = std::log(TK);
        double d;
        const double v = gelo ? LnGelo(TK, d, lnTK) : LnAgua(TK, d, lnTK);
        ++n;
        if (v == alvo) return true;
        if (v < alvo) lo = TK; else hi = TK;
        // d ln p / du = -T² · d ln p / dT, so the step in u,
        // 1/Tn = 1/TK - (alvo - v) / (TK² d), is taken as one division.
        const double Td = TK * d;
        double Tn = TK * Td / (Td - (alvo - v));
        const bool newton = d > 0 && Tn >= lo && Tn <= hi;
        if (!newton) Tn = 0.5 * (lo + hi);
        const double passo = Tn - TK;
        TK = Tn;
        if ((newton && std::fabs(passo) < kPassoFinal) || hi - lo < kLarguraFinal) return true;
    }
    return false;
}

// The dew point's first guess: 1/T as a cubic Hermite spline in ln p over
// each branch, its nodes solved once per process (not counted). 16 spans
// over ice and 32 over water keep the guess within 3e-6 K, so that one
// trial ends nearly every search.
struct Spline {
    static constexpr int kMaxNos = 32;
    int nos;
    double ln0, passo, inverso;       // ln Pa at the first node, span, 1/span
    double u[kMaxNos + 1], du[kMaxNos + 1];  // 1/K, and d(1/T)/d ln p
    double c[kMaxNos][4];  // each span's cubic in powers of its t, 0…1
};

Spline FazSpline(bool gelo, int nos) {
    const Marcos& m = Referencias();
    const Marcos::Reta& reta = gelo ? m.gelo : m.agua;
    const double lnHi = gelo ? m.lnGeloTriplo : m.lnMaxima;
    Spline s;
    s.nos = nos;
    s.ln0 = reta.ln;
    s.passo = (lnHi - reta.ln) / nos;
    s.inverso = 1.0 / s.passo;
    for (int i = 0; i <= nos; ++i) {
        double TK = i == 0 ? reta.lo : i == nos ? reta.hi : 0;
        if (i > 0 && i < nos) {
            const double alvo = reta.ln + i * s.passo;
            TK = std::clamp(1.0 / (reta.u + (alvo - reta.ln) * reta.k), reta.lo, reta.hi);
            int n = 0;
            NewtonOrvalho(alvo, gelo, reta.lo, reta.hi, TK, std::log(TK), n);
        }
        double d;
        gelo ? LnGelo(TK, d) : LnAgua(TK, d);
        s.u[i] = 1.0 / TK;
        s.du[i] = -s.u[i] * s.u[i] / d;
    }
    for (int i = 0; i < nos; ++i) {
        const double a = s.u[i], b = s.u[i + 1], da = s.passo * s.du[i], db = s.passo * s.du[i + 1];
        s.c[i][0] = a;
        s.c[i][1] = da;
        s.c[i][2] = 3 * (b - a) - 2 * da - db;
        s.c[i][3] = 2 * (a - b) + da + db;
    }
    return s;
}

// In 1/K.
double ChuteOrvalho(bool gelo, double alvo) {
    static const Spline sGelo = FazSpline(true, 16), sAgua = FazSpline(false, 32);
    const Spline& s = gelo ? sGelo : sAgua;
    const double x = (alvo - s.ln0) * s.inverso;
    const int i = std::clamp(static_cast<int>(x), 0, s.nos - 1);
    const double t = x - i;
    const double* c = s.c[i];
    return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

// Inverse of eqs. 5–6 at ln p = alvo (ln Pa): Newton's method in u = 1/T,
// where ln p_ws is nearly linear, from the spline's guess, kept inside the
// branch; one trial, rarely two, counted in n. Never above T.
double OrvalhoLn(double alvo, double T, int& n) {
    const Marcos& m = Referencias();
    if (!(alvo >= m.lnMinima && alvo <= m.lnMaxima))
        throw ErroAritmetico("The dew point lies outside -100…200 °C");
    // Between the two branches' values at the triple point (5.8e-9 apart in
    // ln p, under 1e-7 K) the triple point itself is the answer.
    if (alvo > m.lnGeloTriplo && alvo <= m.lnAguaTriplo) return std::min(kPontoTriplo, T);
    const bool gelo = alvo <= m.lnGeloTriplo;
    const Marcos::Reta& reta = gelo ? m.gelo : m.agua;
    // ln T as -ln u, beside the division for T rather than after it.
    const double u = std::clamp(ChuteOrvalho(gelo, alvo), reta.uHi, reta.u);
    double TK = std::clamp(1.0 / u, reta.lo, reta.hi);
    if (!NewtonOrvalho(alvo, gelo, reta.lo, reta.hi, TK, -std::log(u), n))
        throw ErroAritmetico("The dew-point search did not converge");
    return std::min(Finito(TK - kKelvin, "dew point"), T);
}

}  // namespace

double TemperaturaPontoOrvalho(double P, double T, int* avaliacoes) {
    if (avaliacoes) *avaliacoes = 0;
    if (!(P > 0.0))
        throw ErroAritmetico("No dew point for a vapour pressure of zero or below");
    int n = 0;
    try {
        const double r = OrvalhoLn(std::log(P * 1000.0), T, n);
        if (avaliacoes) *avaliacoes = n;
        return r;
    } catch (...) {
        if (avaliacoes) *avaliacoes = n;
        throw;
    }
}

double TemperaturaUmidaArSeco(double TS, double Patm, int* avaliacoes) {
    ConferePressao(Patm);
    ConfereFaixa(TS);
    int n = 0;
    const double r = UmidaArSeco(TS, 0.0, Patm * 1000.0, n);
    if (avaliacoes) *avaliacoes = n;
    return r;
}

double TemperaturaUmidaUA(double TS, double UA, double TPO, double Patm, int* avaliacoes) {
    ConferePressao(Patm);
    if (UA == 0.0) return TemperaturaUmidaArSeco(TS, Patm, avaliacoes);
    if (!(UA > 0.0))
        throw ErroAritmetico("No dew point for a vapour pressure of zero or below");
    int n = 0;
    double d;
    const double lnPt = LnPressaoVaporSaturado(TS, &d);
    ++n;
    try {
        const double r = Umida(TS, UA, TPO, Patm * 1000.0, std::exp(lnPt), d, n);
        if (avaliacoes) *avaliacoes = n;
        return r;
    } catch (...) {
        if (avaliacoes) *avaliacoes = n;
        throw;
    }
}

double TemperaturaUmida(double TS, double Et, double Patm, int* avaliacoes) {
    if (avaliacoes) *avaliacoes = 0;
    const double W = Dividir(Et - kCpAr * TS, kCalorLatente + kCpVapor * TS);  // eq. 30
    if (W == 0.0) return TemperaturaUmidaArSeco(TS, Patm, avaliacoes);
    int n1 = 0, n2 = 0;
    const double TPO = TemperaturaPontoOrvalho(PressaoVapor(W, Patm), TS, &n1);
    const double TBU = TemperaturaUmidaUA(TS, W, TPO, Patm, &n2);
    if (avaliacoes) *avaliacoes = n1 + n2;
    return TBU;
}

// Eq. 3: p = 101325·(1 - 2.25577e-5·Z)^5.2559 Pa.
double PressaoAtmosferica(double altitude) {
    const double base = 1.0 - 2.25577e-5 * altitude;
    if (!(base > 0.0))
        throw ErroAritmetico("No standard-atmosphere pressure at this altitude");
    return Finito(kAtmPadrao * std::pow(base, 5.2559), "atmospheric pressure");
}

double AltitudeDaPressao(double Patm) {
    if (!(Patm > 0.0)) throw ErroAritmetico("No standard-atmosphere altitude at this pressure");
    return Finito((1.0 - std::pow(Patm / kAtmPadrao, 1.0 / 5.2559)) / 2.25577e-5, "altitude");
}

Estado TBSTBU(double TBS, double TBU, double Patm, int* avaliacoes) {
    int n = 0;
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.PVS = PressaoVaporSaturado(TBS);
    ++n;
    if (TBS == TBU) {  // saturated air
        s.UR = 1;
        s.PV = s.PVS;
        s.UA = UmidadeAbsoluta1(s.PVS, Patm);
        s.TPO = TBS;
    } else {
        const double UASU = UmidadeAbsoluta1(PressaoVaporSaturado(TBU), Patm);
        ++n;
        s.UA = UmidadeAbsoluta2(TBS, TBU, UASU);
        s.PV = PressaoVapor(s.UA, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        int k = 0;
        s.TPO = TemperaturaPontoOrvalho(s.PV, TBS, &k);
        n += k;
    }
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    s.TBU = TBU;
    if (avaliacoes) *avaliacoes = n;
    return s;
}

Estado TBSTPO(double TBS, double TPO, double Patm, int* avaliacoes) {
    int n = 0;
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    double dlnPt;
    const double lnPt = LnPressaoVaporSaturado(TBS, &dlnPt);
    ++n;
    const double pt = std::exp(lnPt);  // Pa, for the wet bulb too
    s.PVS = pt / 1000.0;
    if (TBS == TPO) {
        s.PV = s.PVS;
        s.UR = 1;
        s.UA = UmidadeAbsoluta1(s.PVS, Patm);
        s.TBU = TBS;
    } else {
        s.PV = PressaoVaporSaturado(TPO);  // over ice at and below the triple point
        ++n;
        s.UA = UmidadeAbsoluta1(s.PV, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        if (!(s.UA > 0.0))
            throw ErroAritmetico("No dew point for a vapour pressure of zero or below");
        s.TBU = Umida(TBS, s.UA, TPO, Patm * 1000.0, pt, dlnPt, n);
    }
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    s.TPO = TPO;
    if (avaliacoes) *avaliacoes = n;
    return s;
}

Estado TBSUR(double TBS, double URpct, double Patm, int* avaliacoes) {
    int n = 0;
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.UR = URpct / 100;
    double dlnPt;
    const double lnPt = LnPressaoVaporSaturado(TBS, &dlnPt);
    ++n;
    const double pt = std::exp(lnPt);  // Pa, for the wet bulb too
    s.PVS = pt / 1000.0;
    s.PV = s.UR * s.PVS;
    s.UA = UmidadeAbsoluta1(s.PV, Patm);
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    if (s.UR == 1) {
        s.TPO = TBS;
        s.TBU = TBS;
    } else if (s.UR == 0) {
        int k = 0;
        s.TPO = kSemPontoOrvalho;
        s.TBU = UmidaArSeco(TBS, 0.0, Patm * 1000.0, k);
        n += k;
    } else {
        if (!(s.PV > 0.0))
            throw ErroAritmetico("No dew point for a vapour pressure of zero or below");
        // ln p_w from ln p_ws at the dry bulb: the dew point need not wait
        // for the exponential.
        s.TPO = OrvalhoLn(lnPt + std::log(s.UR), TBS, n);
        s.TBU = Umida(TBS, s.UA, s.TPO, Patm * 1000.0, pt, dlnPt, n);
    }
    if (avaliacoes) *avaliacoes = n;
    return s;
}

}  // namespace arvent::ashrae
