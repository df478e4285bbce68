// The bracketing search on the ladder (busca.h): which trials of the walk it
// can skip and how it finds the rung where the walk stops.
#include "psychro/busca.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/erros.h"
#include "psychro/psicrometria.h"
#include "psychro/tabelas_busca.h"

namespace arvent {

namespace {

// The stretch of the ladder whose trials can be skipped. On [-100, 400] °C
// the saturation pressure is finite, positive and rises with temperature
// (across the ice/water jump at 0 °C too, ice being the lower branch); below
// -100 °C the water branch returns with a higher pressure. A mixing ratio
// that is positive at the top of the stretch grows as TH falls (for the
// enthalpy line Et > 1.006·TH then, so 2516 + 1.775·Et > 0; for the volume
// line Vt·Patm > 0.28705·(TH + 273.16)). With 0 < Patm and a positive
// saturation pressure, the tested humidity then rises down the ladder by at
// least 0.1 % a rung, far above the rounding of a trial, so the first rung
// at or above 0.99 can be bracketed instead of walked to. The bounds keep
// that rounding small (it grows with Patm) and every product finite.
constexpr double kUmidadeMaxima = 1e6;

using busca::kFaixaBase;
using busca::kFaixaTopo;
using busca::TabelaInicio;
using busca::TabelaLnPS;

#include "tabelas_busca.inc"

[[gnu::always_inline]] inline const TabelaLnPS& Tabela() { return kTabelaLnPS; }

// The side of the band a trial at TH would fall on, told without the trial
// from one made at T0 (saturation pressure PS0) at most a rung away: the
// line's mixing ratio at TH is exact, the saturation pressure bounded
// through the slopes of ln PS. True when told; URel then receives a value
// on that side: 0.99 - 1e-9 below the band, 1 + 1e-9 above it, 0.995
// inside. The margins of 1e-9 cover the rounding of a trial and of these
// products (about 1e-15); the remainder of the series for exp is bounded
// on its own.
template <class Linha>
[[gnu::always_inline]] inline bool LadoPeloVizinho(const TabelaLnPS& tabela, const Linha& linha, double TH,
                                                   double Patm, double T0, double PS0, double& URel) {
    const double h = TH - T0;
    if (!(std::fabs(h) <= 0.1000001 && T0 >= kFaixaBase && TH >= kFaixaBase && T0 <= kFaixaTopo &&
          TH <= kFaixaTopo))
        return false;
    double sMin, sMax;
    tabela.Inclinacoes(std::min(TH, T0), sMin, sMax);
    const bool cruza0 = (TH < 0) != (T0 < 0);
    // ln PS(TH) - ln PS(T0) lies in [xMin, xMax].
    double xMin, xMax;
    if (h >= 0) {
        xMin = sMin * h;
        xMax = cruza0 ? INFINITY : sMax * h;
    } else {
        xMin = cruza0 ? -INFINITY : sMax * h;
        xMax = sMin * h;
    }
    const auto serie = [](double x) { return 1 + x * (1 + x * (0.5 + x * (1.0 / 6))); };
    // |x| <= 0.05: the series' remainder stays below x^4/20.
    const auto piso = [&](double x) { return x < -0.05 ? 0.0 : serie(x) - x * x * x * x * 0.05; };
    const auto teto = [&](double x) { return x > 0.05 ? INFINITY : serie(x) + x * x * x * x * 0.05; };
    // The tested humidity at TH is A / (B · PS(TH) / PS0), with the mixing
    // ratio N/D (D > 0 on the stretch) written out.
    double N, D, dN, dD;
    linha.Modelo(TH, N, D, dN, dD);
    if (!(N > 0 && N < kUmidadeMaxima * D)) return false;
    const double A = Patm * N, B = (kRazaoMolar * D + N) * PS0;
    const double bMin = B * piso(xMin);
    if (A < (0.99 - 1e-9) * bMin) {  // the usual answer, for the rung above a trial
        URel = 0.99 - 1e-9;
        return true;
    }
    const double bMax = B * teto(xMax);
    if (A > (1 + 1e-9) * bMax) {
        URel = 1 + 1e-9;
        return true;
    }
    if (A >= (0.99 + 1e-9) * bMax && A <= (1 - 1e-9) * bMin) {
        URel = 0.995;
        return true;
    }
    return false;
}

// What earlier trials tell about later ones inside the stretch: a trial at
// or above a TH that tested below 0.99 tests below too, and one at or below
// a TH that tested above 1 tests above; only the side of the band matters
// to the search. Away from the very same TH, a margin on the known value,
// far wider than the rounding of a trial, covers temperatures ulps apart.
// Next to the latest trial, LadoPeloVizinho tells the rest.
struct Conhecido {
    double Tabaixo = INFINITY, URelAbaixo = 0;  // lowest TH known below 0.99
    double Tacima = -INFINITY, URelAcima = 0;   // highest TH known above 1
    double Tref = NAN, PSref = 0;               // the latest trial made
    // Set where the tested humidity is known to be monotone; none: nothing
    // is told.
    const TabelaLnPS* tabela = nullptr;

    template <class Linha>
    bool Sabe(const Linha& linha, double TH, double Patm, double& URel) const {
        if (!tabela) return false;
        if (TH == Tabaixo || (TH > Tabaixo && TH <= kFaixaTopo && URelAbaixo < 0.99 - 1e-5)) {
            URel = URelAbaixo;
            return true;
        }
        if (TH == Tacima || (TH < Tacima && TH >= kFaixaBase && URelAcima > 1 + 1e-5)) {
            URel = URelAcima;
            return true;
        }
        return LadoPeloVizinho(*tabela, linha, TH, Patm, Tref, PSref, URel);
    }
    // URel: a trial's value, or LadoPeloVizinho's (within 1e-9 of the band,
    // so that the margins above claim nothing from it).
    void Aprende(double TH, double URel) {
        if (!(tabela && TH >= kFaixaBase && TH <= kFaixaTopo)) return;
        if (URel < 0.99 && TH < Tabaixo) {
            Tabaixo = TH;
            URelAbaixo = URel;
        } else if (URel > 1 && TH > Tacima) {
            Tacima = TH;
            URelAcima = URel;
        }
    }
    void Ensaiou(double TH, double PS) {
        Tref = TH;
        PSref = PS;
    }
};

// The search as defined, taken up from the state (TH, delta) after `n`
// trials, skipping the trials whose outcome `conhecido` already tells.
template <class Linha>
double ContinuaBusca(const Linha& linha, double TH, double delta, int n, double Patm,
                     double deltaMinimo, int* iteracoes, Conhecido conhecido = {}) {
    for (;;) {
        double URel;
        if (!conhecido.Sabe(linha, TH, Patm, URel)) {
            double PS;
            URel = Ensaio(linha, TH, Patm, PS);
            ContaEnsaio<Linha>(n);
            conhecido.Aprende(TH, URel);
            conhecido.Ensaiou(TH, PS);
        }
        if (URel > 1) {
            TH = TH + delta;
            delta = delta * 0.5;
        }
        if (URel < 0.99) TH = TH - delta;
        if ((URel >= 0.99 && URel <= 1) || delta < deltaMinimo) break;
    }
    if (iteracoes) *iteracoes = n;
    return TH;
}

// A trial made on the ladder: rung index (0 is TS - 0.1), its temperature
// and the tested humidity; k = -1 stands for "above the ladder".
struct Degrau {
    long k;
    double TH;
    double URel;
    double PS;
};

[[gnu::always_inline]] inline const TabelaInicio& Inicios() { return kTabelaInicio; }

// DesceDegraus, inline in the searches.
[[gnu::always_inline]] inline double Desce(double r, long m) {
    constexpr double passo = 0.1;
    while (m > 0) {
        const double a = std::fabs(r);
        // A few steps, the short binades near zero and anything beyond the
        // searches' range: just subtract.
        if (m < 4 || !(a >= 0.5 && a < 1024.0)) {
            r = r - passo;
            --m;
            continue;
        }
        // In the binade [base, 2·base) every double is a multiple of its ulp,
        // so r - 0.1 rounds to r - c, c being 0.1 rounded to a multiple of the
        // ulp, for as long as the difference stays in the binade (there are
        // no ties: 0.1 is an odd multiple of 2^-55). One real subtraction gives
        // c exactly; two steps of margin cover the rounding of the quotient.
        const double base = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) &
                                                  0xFFF0000000000000ULL);
        const double r1 = r - passo;
        const double c = r - r1;
        // Steps to the edge: the quotient by c, taken as a product by 10 (c
        // is within half an ulp of the binade of 0.1, so the two differ by
        // far less than the margin).
        const double folga = (r > 0 ? r - base : 2 * base - a) * 10.0;
        long s = static_cast<long>(folga) - 2;
        if (s < 1) {
            // At most three steps from the edge: take them one by one.
            r = r1;
            --m;
            for (int j = 0; j < 2 && m > 0; ++j, --m) r = r - passo;
            continue;
        }
        if (s > m) s = m;
        r = r - static_cast<double>(s) * c;
        m -= s;
    }
    return r;
}

// The finishing walk: the walk ends on the rung r with URel >= 0.99. Inside
// the band it is the result; above it the search steps back up and halves,
// as the walk does, with what the bracketing learnt.
template <class Linha>
[[gnu::always_inline]] inline double TerminaDescida(const Linha& linha, double r, double URel, Conhecido conhecido,
                                                    int n, double Patm, int* iteracoes) {
    constexpr double delta = 0.1;
    if (URel <= 1) {
        if (iteracoes) *iteracoes = n;
        return r;
    }
    conhecido.Aprende(r, URel);
    return ContinuaBusca(linha, r + delta, delta * 0.5, n, Patm, Linha::kDeltaMinimo, iteracoes, conhecido);
}

// The bracketing of the stretch's rungs: the highest rung known below 0.99
// (`lo`) and the lowest known at or above it (`hi`) close in until they are
// neighbours. Rung 0 is `topo`, the walk's first rung inside the stretch.
template <class Linha>
struct Escada {
    static constexpr double delta = 0.1;
    const Linha& linha;
    const double Patm, vies;
    int& n;  // the trials made, the walk's above the stretch included
    const Degrau topo;
    Degrau lo, hi, ultimoEnsaio;  // k < 0: none yet (lo: above the ladder)
    long ultimo = -1;             // last rung of the stretch, once met
    double estimativa;

    Escada(const Linha& l, double TH, double P, double v, int& ensaios)
        : linha(l), Patm(P), vies(v), n(ensaios), topo{0, TH, 0, 0}, lo{-1, TH + delta, 0, 0}, hi{-1, 0, 0, 0},
          ultimoEnsaio{-1, 0, 0, 0}, estimativa(TH) {}

    // The two rungs met: the walk would stop on `hi`.
    bool Vizinhos() const { return hi.k == lo.k + 1; }
    // Found, the usual end: `hi` is the result.
    bool Achou() const { return Vizinhos() && hi.URel <= 1; }
    // Every rung of the stretch tests below 0.99: the walk goes on below it.
    bool AbaixoDaFaixa() const { return ultimo >= 0 && lo.k == ultimo; }
    // What the bracketing knows, for the finishing walk.
    Conhecido Sabido() const {
        Conhecido faixa;
        faixa.tabela = &Tabela();
        if (lo.k >= 0) faixa.Aprende(lo.TH, lo.URel);
        if (ultimoEnsaio.k >= 0) faixa.Ensaiou(ultimoEnsaio.TH, ultimoEnsaio.PS);
        return faixa;
    }

    // The estimate: the rung the crossing falls on, from the tabulated start
    // (first step), then Newton on the table corrected by the latest trial;
    // its neighbour on the second step, bisection once the estimates are
    // not converging, wider steps when creeping down.
    long Estima(int passo) {
        if (passo == 1) return hi.k >= 0 && ultimoEnsaio.k >= hi.k ? hi.k - 1 : lo.k + 1;
        if (passo >= 6 && hi.k >= 0) return (lo.k + hi.k) / 2;
        const TabelaLnPS& tabela = Tabela();
        double correcao = 0;
        if (ultimoEnsaio.k >= 0) {
            double lnPS, inclinacao;
            tabela.Valor(ultimoEnsaio.TH, lnPS, inclinacao);
            correcao = tabela.Ln(ultimoEnsaio.PS) - lnPS;
        }
        const double a = lo.TH;
        const double b = hi.k >= 0 ? hi.TH : kFaixaBase - 1;
        bool tabelada = false;
        if (passo == 0) {
            if constexpr (std::is_same_v<Linha, LinhaEntalpia>) {
                const double t = Inicios().Inicio(linha.Et, tabela.Ln(Patm));
                if (t < a && t > b) {
                    estimativa = t;
                    tabelada = true;
                }
            }
        }
        const double inicio = estimativa < a && estimativa > b ? estimativa : 0.5 * (a + b);
        estimativa =
            (tabelada ? inicio : busca::EstimaCruzamento(tabela, linha, Patm, correcao, inicio, a, b)) - vies;
        const double salto = (topo.TH - estimativa) * 10.0;  // rungs down, rounded up
        long k;
        if (salto >= 0 && salto < 1e5) {
            k = static_cast<long>(salto);
            if (static_cast<double>(k) < salto) ++k;
        } else {
            k = lo.k + 1;
        }
        // Creeping down one rung at a time: widen the steps.
        if (passo >= 6 && hi.k < 0) k = std::max(k, lo.k + (1L << std::min(passo - 5, 20)));
        return k;
    }

    // Tries rung k, kept strictly between `lo` and `hi` and within the
    // stretch, and narrows the bracket by its outcome and, most often, by its
    // neighbour's on the side still open, told by this trial alone
    // (LadoPeloVizinho). False when no trial was made: the stretch ended at
    // `lo`.
    bool Ensaia(long k) {
        const TabelaLnPS& tabela = Tabela();
        if (hi.k >= 0) k = std::min(k, hi.k - 1);
        if (ultimo >= 0) k = std::min(k, ultimo);
        k = std::max(k, lo.k + 1);
        const Degrau& ref = lo.k >= 0 ? lo : topo;
        // The rung above is needed too when this one reaches 0.99; walking
        // down to it first makes this one a single subtraction.
        const bool comAcima = k - 1 > lo.k;
        double acima = 0, r;
        if (comAcima) {
            acima = Desce(ref.TH, k - 1 - ref.k);
            r = acima - delta;
        } else {
            r = Desce(ref.TH, k - ref.k);
        }
        if (!(r >= kFaixaBase)) {
            // Past the stretch: find its last rung and try that one.
            k = ref.k + static_cast<long>((ref.TH - kFaixaBase) / delta);
            r = Desce(ref.TH, k - ref.k);
            while (!(r >= kFaixaBase) && k > ref.k) r = Desce(ref.TH, --k - ref.k);
            for (double s = r - delta; s >= kFaixaBase; s = s - delta) {
                r = s;
                ++k;
            }
            ultimo = k;
            if (k == lo.k) return false;
            acima = Desce(ref.TH, k - 1 - ref.k);
        }
        Degrau d{k, r, 0, 0};
        d.URel = Ensaio(linha, r, Patm, d.PS);
        ContaEnsaio<Linha>(n);
        ultimoEnsaio = d;
        const bool abaixo = d.URel < 0.99;
        if (abaixo) lo = d;
        else hi = d;
        const long kv = abaixo ? k + 1 : k - 1;
        if (abaixo ? (hi.k < 0 || kv < hi.k) : kv > lo.k) {
            const double Tv = abaixo ? r - delta : acima;
            double URel;
            if (LadoPeloVizinho(tabela, linha, Tv, Patm, r, d.PS, URel)) {
                const Degrau v{kv, Tv, URel, 0};
                if (URel < 0.99) lo = v;
                else hi = v;
            }
        }
        return true;
    }
};

}  // namespace

// The walk replaced by bracketing on the ladder. Rungs are the doubles the
// walk would try (DesceDegraus); the halving phase then runs from the walk's
// final state.
template <class Linha>
double BuscaEscada(const Linha& linha, double TS, double Patm, int* iteracoes, double vies) {
    constexpr double deltaMinimo = Linha::kDeltaMinimo;
    constexpr double delta = 0.1;
    double TH = TS - delta;
    int n = 0;
    if (!(Patm > 0.0 && Patm < kPatmMaxima && std::isfinite(TS)))
        return ContinuaBusca(linha, TH, delta, n, Patm, deltaMinimo, iteracoes);

    // Above the stretch: walk as usual.
    while (TH > kFaixaTopo) {
        double PS;
        const double URel = Ensaio(linha, TH, Patm, PS);
        ContaEnsaio<Linha>(n);
        if (!(URel < 0.99)) return TerminaDescida(linha, TH, URel, {}, n, Patm, iteracoes);
        TH = TH - delta;
    }
    {
        double N, D, dN, dD;
        linha.Modelo(TH, N, D, dN, dD);
        // The mixing ratio N/D positive and below kUmidadeMaxima (D > 0 here).
        if (!(TH >= kFaixaBase && N > 0 && N < kUmidadeMaxima * D))
            return ContinuaBusca(linha, TH, delta, n, Patm, deltaMinimo, iteracoes);
    }

    Escada<Linha> escada(linha, TH, Patm, vies, n);
    for (int passo = 0;; ++passo) {
        if (escada.Vizinhos())
            return TerminaDescida(linha, escada.hi.TH, escada.hi.URel, escada.Sabido(), n, Patm, iteracoes);
        if (escada.AbaixoDaFaixa())
            return ContinuaBusca(linha, escada.lo.TH - delta, delta, n, Patm, deltaMinimo, iteracoes);
        if (!escada.Ensaia(escada.Estima(passo))) continue;
        if (escada.Achou()) {
            if (iteracoes) *iteracoes = n;
            return escada.hi.TH;
        }
    }
}

double DesceDegraus(double r, long m) { return Desce(r, m); }

namespace busca {

const TabelaLnPS& TabelaCompilada() { return kTabelaLnPS; }
const TabelaInicio& InicioCompilado() { return kTabelaInicio; }

}  // namespace busca

void InclinacoesLnPS(double T, double& minima, double& maxima) {
    Tabela().Inclinacoes(T, minima, maxima);
}

template double BuscaEscada(const LinhaEntalpia&, double, double, int*, double);
template double BuscaEscada(const LinhaVolume&, double, double, int*, double);

double TemperaturaUmida(double TS, double Et, double Patm, int* iteracoes) {
    return BuscaEscada(LinhaEntalpia{Et}, TS, Patm, iteracoes);
}

double TemperaturaEspecifica(double TS, double Vt, double Patm, int* iteracoes) {
    return BuscaEscada(LinhaVolume{Vt, Patm}, TS, Patm, iteracoes);
}

}  // namespace arvent
