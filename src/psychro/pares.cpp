#include "psychro/pares.h"

#include <algorithm>
#include <cmath>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

namespace {

// Relative humidity rounding may leave a saturated state a hair above 1.
constexpr double kFolgaSaturacao = 1e-9;
constexpr double kLargura = 1e-10;  // K, where the searches below stop
constexpr double kRazaoDesprezivel = 1e-12;  // kg/kg, far below any shown decimal
// The temperatures the searches look between: the range of the ASHRAE
// saturation formulas, inside which the program's own are used as well.
constexpr double kTMin = ashrae::kTMinima, kTMax = ashrae::kTMaxima;

CalculoEstado Recusar(Recusa r, double limite = 0) {
    CalculoEstado c;
    c.recusa = Recusado{r, limite};
    return c;
}

CalculoEstado Pronto(const Estado& e) {
    CalculoEstado c;
    c.estado = e;
    return c;
}

// Bisection for the root of g, which changes sign between lo and hi (g(lo)
// and g(hi) of opposite signs, either way round).
template <class G>
double Raiz(G g, double lo, double hi) {
    const bool sobe = g(lo) < 0;
    for (int i = 0; i < 400 && std::fabs(hi - lo) > kLargura; ++i) {
        const double m = 0.5 * (lo + hi);
        if (m == lo || m == hi) break;
        ((g(m) < 0) == sobe ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// The one place where a pair becomes a state: dry bulb T and mixing ratio W,
// refused when no air has them, beyond saturation or, under the program's
// own model, dry.
CalculoEstado DeTBSUA(const FuncoesAr& f, double T, double W, double Patm) {
    // Dry air's enthalpy or volume typed back gives W within rounding of 0.
    if (W < 0 && W > -kRazaoDesprezivel) W = 0;
    if (W < 0) return Recusar(Recusa::ParImpossivel);
    if (W == 0 && f.modelo == ModeloAr::Arvent) return Recusar(Recusa::ArSecoNoModeloProprio);
    const std::optional<Estado> base = BaseTBSUA(f, T, W, Patm);
    if (!base) ExigeArExistente(f.PressaoVapor(W, Patm), Patm);
    Estado s = *base;
    if (s.UR > 1 + kFolgaSaturacao) {
        const double PVS = f.PressaoVaporSaturado(T);
        return Recusar(Recusa::UAAlemSaturacao,
                       ArExiste(PVS, Patm) ? f.UmidadeAbsoluta1(PVS, Patm) * 1000 : 0);
    }
    f.CompletaTPOTBU(s);
    return Pronto(s);
}

// Dry bulb (°C) at which the saturation pressure is PVS (kPa), at or above
// the dew point TPO.
double TBSDaSaturacao(const FuncoesAr& f, double PVS, double TPO) {
    const auto g = [&](double T) { return f.PressaoVaporSaturado(T) - PVS; };
    if (!(g(kTMax) > 0))
        throw ErroAritmetico("The dry bulb lies outside -100…200 °C", FalhaAritmetica::ForaDaFaixa);
    return Raiz(g, TPO, kTMax);
}

// The pair of enthalpy E and relative humidity UR (0 < UR < 1): along the
// line of constant enthalpy the humidity falls as the dry bulb rises, from
// above saturation to 0 where the line meets dry air.
CalculoEstado DeEUR(const FuncoesAr& f, double E, double UR, double Patm) {
    const double seco = f.TemperaturaSeca(E, 0);
    const auto W = [&](double T) { return f.UmidadeAbsolutaEntalpia(E, T); };
    const auto g = [&](double T) {
        return Dividir(f.PressaoVapor(W(T), Patm), f.PressaoVaporSaturado(T)) - UR;
    };
    double hi = std::min(seco, kTMax);
    if (!(g(hi) < 0))
        throw ErroAritmetico("The dry bulb lies outside -100…200 °C", FalhaAritmetica::ForaDaFaixa);
    double lo = hi;
    do {
        lo = std::max(kTMin, lo - 10);
        if (g(lo) >= 0) break;
        if (lo == kTMin)
            throw ErroAritmetico("The dry bulb lies outside -100…200 °C", FalhaAritmetica::ForaDaFaixa);
    } while (true);
    const double T = Raiz(g, lo, hi);
    return DeTBSUA(f, T, W(T), Patm);
}

// A state on the line of wet bulb TBU with mixing ratio W; the typed wet
// bulb is kept, as the dry bulb with the wet bulb keeps it.
CalculoEstado NaLinhaUmida(const FuncoesAr& f, double TBU, double W, double Patm) {
    const double Ws = f.UmidadeAbsolutaSaturada(TBU, Patm);
    if (W > Ws * (1 + kFolgaSaturacao)) return Recusar(Recusa::UAAlemSaturacao, Ws * 1000);
    if (W >= Ws) return Pronto(EstadoSaturado(f, TBU, Patm));
    CalculoEstado c = DeTBSUA(f, ashrae::TemperaturaSecaUmida(TBU, W, Patm), W, Patm);
    if (!c.recusa) c.estado.TBU = TBU;
    return c;
}

}  // namespace

bool ParDaTBU(ParEstado par) {
    return par == ParEstado::TBU_UR || par == ParEstado::TBU_TPO || par == ParEstado::TBU_UA;
}

std::optional<Recusado> ConferePar(const PedidoPar& p) {
    const bool proprio = p.modelo == ModeloAr::Arvent;
    if (proprio && ParDaTBU(p.par)) return Recusado{Recusa::ParSoNoAshrae};
    switch (p.par) {
    case ParEstado::TBS_UA:
    case ParEstado::TBU_UA:
        if (p.b < 0) return Recusado{Recusa::UANegativa};
        if (p.b == 0 && proprio) return Recusado{Recusa::ArSecoNoModeloProprio};
        break;
    case ParEstado::E_UA:
        if (p.b < 0) return Recusado{Recusa::UANegativa};
        if (p.b == 0 && proprio) return Recusado{Recusa::ArSecoNoModeloProprio};
        break;
    case ParEstado::TPO_UR:
        if (p.b < 0 || p.b > 1) return Recusado{Recusa::URForaDaFaixa};
        if (p.b == 0) return Recusado{Recusa::ParImpossivel};  // dry air has no dew point
        break;
    case ParEstado::E_UR:
    case ParEstado::TBU_UR:
        if (p.b < 0 || p.b > 1) return Recusado{Recusa::URForaDaFaixa};
        if (p.b == 0 && proprio) return Recusado{Recusa::ArSecoNoModeloProprio};
        break;
    case ParEstado::TBU_TPO:
        if (p.b > p.a) return Recusado{Recusa::ParImpossivel};
        break;
    case ParEstado::TBS_E:
    case ParEstado::TBS_VE:
        break;
    }
    return std::nullopt;
}

CalculoEstado CalculaPar(const PedidoPar& p, double Patm) {
    if (auto r = ConferePar(p)) {
        CalculoEstado c;
        c.recusa = r;
        return c;
    }
    const FuncoesAr& f = FuncoesDe(p.modelo);
    switch (p.par) {
    case ParEstado::TBS_UA: return DeTBSUA(f, p.a, p.b, Patm);
    case ParEstado::TBS_E: return DeTBSUA(f, p.a, f.UmidadeAbsolutaEntalpia(p.b, p.a), Patm);
    case ParEstado::TBS_VE: return DeTBSUA(f, p.a, f.UmidadeAbsolutaVolume(p.b, p.a, Patm), Patm);
    case ParEstado::E_UA: return DeTBSUA(f, f.TemperaturaSeca(p.a, p.b), p.b, Patm);
    case ParEstado::TPO_UR: {
        if (p.b == 1) return Pronto(EstadoSaturado(f, p.a, Patm));
        const double T = TBSDaSaturacao(f, f.PressaoVaporSaturado(p.a) / p.b, p.a);
        return Pronto(f.TBSTPO(T, p.a, Patm));
    }
    case ParEstado::E_UR:
        if (p.b == 0) return DeTBSUA(f, f.TemperaturaSeca(p.a, 0), 0, Patm);
        return DeEUR(f, p.a, p.b, Patm);
    case ParEstado::TBU_UR:
        return NaLinhaUmida(f, p.a, ashrae::UmidadeAbsolutaUmidaUR(p.a, p.b, Patm), Patm);
    case ParEstado::TBU_TPO:
        return NaLinhaUmida(f, p.a, f.UmidadeAbsoluta1(f.PressaoVaporSaturado(p.b), Patm), Patm);
    case ParEstado::TBU_UA: return NaLinhaUmida(f, p.a, p.b, Patm);
    }
    return {};
}

}  // namespace arvent
