#include "psychro/processos.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "psychro/modelo.h"
#include "psychro/psicrometria.h"

namespace arvent {

RecusaUmidificaRM::RecusaUmidificaRM(Recusa motivo)
    : std::runtime_error("humidification to a mixing ratio refused"), motivo_(motivo) {}

RecusaEquipamento::RecusaEquipamento(Recusado recusa)
    : std::runtime_error("treatment refused"), recusa_(recusa) {}

namespace {

constexpr double kPassoUA = 0.0001;  // kg/kg, the searches' step along the enthalpy line

// Point 1 of the treatments given by dry bulb and relative humidity, its
// dew point and wet bulb by the formulas even when saturated.
Estado Ponto1(const FuncoesAr& f, double TBS, double UR1pct, double Patm) {
    Estado p = BaseTBSUR(f, TBS, UR1pct / 100, Patm);
    f.CompletaTPOTBU(p);
    return p;
}

void PassoLimitado(long& passos) {
    if (++passos > kMaxPassosUmidifica)
        throw ErroAritmetico("The humidification search does not reach its target",
                             FalhaAritmetica::BuscaSemFim);
}

// ---- the ASHRAE model's humidifications and mixing ----
// Under the ASHRAE model an adiabatic humidifier moves the air along its
// adiabatic-saturation line: the thermodynamic wet bulb t* stays, and eq. 33
// (35 below freezing) ties dry bulb and mixing ratio on it, which is
// h2 = h1 + (W2 - W1)·h_w(t*). Every point is then solved to its own state.

// The state at dry bulb T and mixing ratio W, all of it.
Estado EstadoTBSUA(const FuncoesAr& f, double T, double W, double Patm) {
    const std::optional<Estado> base = BaseTBSUA(f, T, W, Patm);
    if (!base) ExigeArExistente(f.PressaoVapor(W, Patm), Patm);
    Estado s = *base;
    f.CompletaTPOTBU(s);
    return s;
}

// The point of the line of wet bulb TBU with mixing ratio W.
Estado NaLinhaUmida(const FuncoesAr& f, double TBU, double W, double Patm) {
    if (W < 0)
        throw ErroAritmetico("No air on this adiabatic line reaches the target",
                             FalhaAritmetica::BuscaSemFim);
    return EstadoTBSUA(f, ashrae::TemperaturaSecaUmida(TBU, W, Patm), W, Patm);
}

// The saturated air of enthalpy E (kJ/kg), its dry bulb (°C) within 1e-9 K:
// above T, where air of that enthalpy is supersaturated. The saturated
// enthalpy rises with the temperature.
double SaturadoDeEntalpia(const FuncoesAr& f, double T, double E, double Patm) {
    const auto hs = [&](double t) {
        return f.Entalpia(t, f.UmidadeAbsolutaSaturada(t, Patm));
    };
    double lo = T, hi = T + 1;
    for (int i = 0; hs(hi) < E; ++i) {
        if (i > 400) throw ErroAritmetico("The fog search does not reach the mixture's enthalpy",
                                          FalhaAritmetica::BuscaSemFim);
        lo = hi;
        hi += 1;
    }
    while (hi - lo > 1e-9) {
        const double m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi) break;
        (hs(m) < E ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

ResultadoProcesso UmidificaURAshrae(const FuncoesAr& f, double TBS, double UR1pct, double UR2pct,
                                    double Patm) {
    ResultadoProcesso r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    const double alvo = UR2pct / 100, tu = r.p1.TBU;
    const double W = ashrae::UmidadeAbsolutaUmidaUR(tu, alvo, Patm);
    r.p2 = alvo >= 1 ? EstadoSaturado(f, tu, Patm) : NaLinhaUmida(f, tu, W, Patm);
    return r;
}

ResultadoProcesso UmidificaTAshrae(const FuncoesAr& f, double TBS, double UR1pct, double TBS2,
                                   double Patm) {
    ResultadoProcesso r;
    r.p1 = f.TBSUR(TBS, UR1pct, Patm);
    const double tu = r.p1.TBU;
    if (TBS2 == tu) {
        r.p2 = EstadoSaturado(f, tu, Patm);
        return r;
    }
    const double W = f.UmidadeAbsoluta2(TBS2, tu, f.UmidadeAbsolutaSaturada(tu, Patm));
    if (W < 0)
        throw ErroAritmetico("No air on this adiabatic line reaches the target",
                             FalhaAritmetica::BuscaSemFim);
    r.p2 = EstadoTBSUA(f, TBS2, W, Patm);
    return r;
}

}  // namespace

ResultadoProcesso AqueceResfria(double TBS, double UR1pct, double TBS2, double Patm,
                                ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoProcesso r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    const Estado& a = r.p1;
    Estado& b = r.p2;
    if (TBS2 > a.TPO) {
        b.TBS = TBS2;
        b.Patm = Patm;
        b.PVS = f.PressaoVaporSaturado(TBS2);
        b.UA = a.UA;
        b.PV = a.PV;
        b.UR = Dividir(b.PV, b.PVS);
        b.TPO = a.TPO;
        b.E = f.Entalpia(TBS2, b.UA);
        b.TBU = f.TemperaturaUmida(TBS2, b.E, Patm);
        b.VE = f.VolumeESpecifico(TBS2, b.UA, Patm);
    } else {
        r.condensa = true;
        b = EstadoSaturado(f, TBS2, Patm);
    }
    return r;
}

ResultadoProcesso UmidificaUR(double TBS, double UR1pct, double UR2pct, double Patm,
                              ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    if (modelo == ModeloAr::Ashrae2017) return UmidificaURAshrae(f, TBS, UR1pct, UR2pct, Patm);
    ResultadoProcesso r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    const Estado& a = r.p1;
    Estado& b = r.p2;
    b.Patm = Patm;
    b.UR = UR2pct / 100;
    b.E = a.E;
    b.TBU = a.TBU;
    b.UA = a.UA;
    const bool umidifica = a.UR < b.UR;
    long passos = 0;
    for (;;) {
        PassoLimitado(passos);
        b.UA = umidifica ? b.UA + kPassoUA : b.UA - kPassoUA;
        b.PV = f.PressaoVapor(b.UA, Patm);
        b.TBS = f.TemperaturaSeca(b.E, b.UA);
        b.PVS = f.PressaoVaporSaturado(b.TBS);
        const double UR0 = Dividir(b.PV, b.PVS);
        if (umidifica && UR0 > 1) {
            // The step passed saturation: shorten it so that the point lands
            // on the target, and show what that point is.
            double lo = b.UA - kPassoUA, hi = b.UA;
            const auto ur = [&](double W) {
                return Dividir(f.PressaoVapor(W, Patm),
                               f.PressaoVaporSaturado(f.TemperaturaSeca(b.E, W)));
            };
            for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
                const double m = 0.5 * (lo + hi);
                if (m <= lo || m >= hi) break;
                (ur(m) < b.UR ? lo : hi) = m;
            }
            b.UA = lo;
            b.PV = f.PressaoVapor(b.UA, Patm);
            b.TBS = f.TemperaturaSeca(b.E, b.UA);
            b.PVS = f.PressaoVaporSaturado(b.TBS);
            b.UR = Dividir(b.PV, b.PVS);
            b.TBU = f.TemperaturaUmida(b.TBS, b.E, Patm);
            break;
        }
        if (umidifica ? UR0 >= b.UR : UR0 <= b.UR) break;
    }
    b.TPO = f.TemperaturaPontoOrvalho(b.PV, b.TBS);
    b.VE = f.VolumeESpecifico(b.TBS, b.UA, Patm);
    return r;
}

ResultadoProcesso UmidificaRM(double TBS, double RM1gkg, double RM2gkg, double Patm,
                              ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    if (RM1gkg <= 0 || RM2gkg <= 0) throw RecusaUmidificaRM(Recusa::RazaoNaoPositiva);
    ResultadoProcesso r;
    Estado& a = r.p1;
    Estado& b = r.p2;
    a.TBS = TBS;
    a.Patm = b.Patm = Patm;
    a.UA = RM1gkg / 1000;
    b.UA = RM2gkg / 1000;
    a.PVS = f.PressaoVaporSaturado(TBS);
    a.PV = f.PressaoVapor(a.UA, Patm);
    a.UR = Dividir(a.PV, a.PVS);
    if (a.UR > 1) throw RecusaUmidificaRM(Recusa::Ponto1AlemSaturacao);
    a.E = f.Entalpia(TBS, a.UA);
    a.VE = f.VolumeESpecifico(TBS, a.UA, Patm);
    a.TPO = f.TemperaturaPontoOrvalho(a.PV, TBS);
    a.TBU = f.TemperaturaUmida(TBS, a.E, Patm);

    if (modelo == ModeloAr::Ashrae2017) {
        if (b.UA > f.UmidadeAbsolutaSaturada(a.TBU, Patm))
            throw RecusaUmidificaRM(Recusa::Ponto2AlemSaturacao);
        b = NaLinhaUmida(f, a.TBU, b.UA, Patm);
        return r;
    }
    b.E = a.E;
    b.TBU = a.TBU;
    b.TBS = f.TemperaturaSeca(b.E, b.UA);
    b.PVS = f.PressaoVaporSaturado(b.TBS);
    b.PV = f.PressaoVapor(b.UA, Patm);
    b.UR = Dividir(b.PV, b.PVS);
    if (b.UR > 1) throw RecusaUmidificaRM(Recusa::Ponto2AlemSaturacao);
    b.TPO = f.TemperaturaPontoOrvalho(b.PV, b.TBS);
    b.VE = f.VolumeESpecifico(b.TBS, b.UA, Patm);
    if (b.UR == 1) {
        // Exactly saturated: put point 2 on the saturation curve at the wet
        // bulb, keeping the enthalpy of the line.
        const double E = b.E;
        b = EstadoSaturado(f, b.TBU, Patm);
        b.E = E;
    }
    return r;
}

ResultadoProcesso UmidificaT(double TBS, double UR1pct, double TBS2, double Patm,
                             ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    if (modelo == ModeloAr::Ashrae2017) return UmidificaTAshrae(f, TBS, UR1pct, TBS2, Patm);
    ResultadoProcesso r;
    r.p1 = f.TBSUR(TBS, UR1pct, Patm);
    const Estado& a = r.p1;
    Estado& b = r.p2;
    b.Patm = Patm;
    b.TBS = TBS2;
    b.TBU = a.TBU;
    b.E = a.E;
    b.UA = a.UA;
    const bool resfria = TBS > TBS2;
    long passos = 0;
    for (;;) {
        PassoLimitado(passos);
        b.UA = resfria ? b.UA + kPassoUA : b.UA - kPassoUA;
        b.PV = f.PressaoVapor(b.UA, Patm);
        const double TBS0 = f.TemperaturaSeca(b.E, b.UA);
        b.PVS = f.PressaoVaporSaturado(TBS2);
        b.UR = Dividir(b.PV, b.PVS);
        if (resfria ? TBS0 <= TBS2 : TBS0 >= TBS2) break;
    }
    b.TPO = f.TemperaturaPontoOrvalho(b.PV, TBS2);
    b.VE = f.VolumeESpecifico(TBS2, b.UA, Patm);
    return r;
}

double MinimoTBSUmidificaT(double TBS, double UR1pct, double Patm, ModeloAr modelo) {
    return TemperaturaUmidaTBSUR(FuncoesDe(modelo), TBS, UR1pct / 100, Patm);
}

std::vector<PontoGrafico> CaminhoCondensacao(double TBS2, double TPO1, double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    std::vector<PontoGrafico> pontos;
    // Repeated addition, like the chart's other lines, so the last point is
    // the last multiple-of-0.1 step not above the dew point.
    for (double T = TBS2; T <= TPO1; T = T + 0.1)
        pontos.push_back({T, f.UmidadeAbsolutaSaturada(T, Patm) * 1000});
    return pontos;
}

ResultadoMistura MisturaFluxos(double TBS, double UR1pct, double vazao1, double TBS2, double UR2pct,
                               double vazao2, double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoMistura r;
    // The flow is taken before the dew point and wet bulb: a fault of its own
    // is the one reported.
    auto corrente = [Patm, &f](double T, double URpct, double vazao, Estado& s, double& fluxo) {
        s = BaseTBSUR(f, T, URpct / 100, Patm);
        fluxo = Dividir(vazao, s.VE);
        f.CompletaTPOTBU(s);
    };
    corrente(TBS, UR1pct, vazao1, r.p1, r.fluxo1);
    corrente(TBS2, UR2pct, vazao2, r.p2, r.fluxo2);

    const double F1 = r.fluxo1, F2 = r.fluxo2;
    Estado& m = r.p3;
    m.Patm = Patm;
    if (modelo == ModeloAr::Ashrae2017) {
        // Adiabatic mixing: dry air, water and enthalpy are conserved, so the
        // mixture's W and h are the dry-air-mass-weighted means and its dry
        // bulb follows from the two. Fog: the saturated point of that
        // enthalpy.
        const double W = Dividir(F2 * r.p2.UA + F1 * r.p1.UA, F1 + F2);
        const double E = Dividir(F2 * r.p2.E + F1 * r.p1.E, F1 + F2);
        const double T = f.TemperaturaSeca(E, W);
        const double UR = Dividir(f.PressaoVapor(W, Patm), f.PressaoVaporSaturado(T));
        if (UR >= 1) {
            m = EstadoSaturado(f, SaturadoDeEntalpia(f, T, E, Patm), Patm);
        } else {
            m = EstadoTBSUA(f, T, W, Patm);
        }
        r.vazao = (F1 + F2) * m.VE;
        r.neblina = UR >= 1;
        return r;
    }
    // Weighted means on the dry-air mass flows; the temperature is not solved
    // from the mixed enthalpy.
    m.TBS = Dividir(F2 * TBS2 + F1 * TBS, F1 + F2);
    m.UA = Dividir(F2 * r.p2.UA + F1 * r.p1.UA, F1 + F2);
    m.E = Dividir(F2 * r.p2.E + F1 * r.p1.E, F1 + F2);
    const double EREF = m.E;
    m.PVS = f.PressaoVaporSaturado(m.TBS);
    m.PV = f.PressaoVapor(m.UA, Patm);
    m.UR = Dividir(m.PV, m.PVS);

    if (m.UR >= 1) {
        // Fog: move the mixture onto the saturation curve at the same
        // enthalpy. Stop rule: step the temperature up by 0.01 °C (repeated
        // addition from the weighted mean) until the saturated enthalpy is
        // within 0.0001 kJ/kg of EREF or has reached it; then keep whichever
        // of the last two steps lies closer to EREF. The saturated enthalpy
        // rises with temperature, so the search always ends; a step bound
        // guards against inputs where it cannot.
        Estado anterior;
        bool temAnterior = false;
        double T = m.TBS;
        long passos = 0;
        for (;;) {
            if (++passos > kMaxPassosNeblina)
                throw ErroAritmetico("The fog search does not reach the mixture's enthalpy",
                                     FalhaAritmetica::BuscaSemFim);
            T = T + 0.01;
            // Volume, dew point and wet bulb follow below, from the state kept.
            Estado s = EstadoSaturado(f, T, Patm);
            if (std::fabs(s.E - EREF) <= 0.0001 || s.E >= EREF) {
                if (temAnterior && std::fabs(anterior.E - EREF) < std::fabs(s.E - EREF))
                    s = anterior;
                m = s;
                break;
            }
            anterior = s;
            temAnterior = true;
        }
        r.neblina = true;
    }
    m.VE = f.VolumeESpecifico(m.TBS, m.UA, Patm);
    m.TPO = f.TemperaturaPontoOrvalho(m.PV, m.TBS);
    m.TBU = f.TemperaturaUmida(m.TBS, m.E, Patm);
    r.vazao = (F1 + F2) * m.VE;
    r.neblina = m.UR == 1;
    return r;
}

namespace {

// Air of mixing ratio W and enthalpy E: its own state, or, beyond
// saturation, the saturated air of that enthalpy (fog).
Estado DeEntalpiaEUA(const FuncoesAr& f, double E, double W, double Patm, bool& neblina) {
    const double T = f.TemperaturaSeca(E, W);
    neblina = Dividir(f.PressaoVapor(W, Patm), f.PressaoVaporSaturado(T)) > 1;
    if (neblina) return EstadoSaturado(f, SaturadoDeEntalpia(f, T, E, Patm), Patm);
    return EstadoTBSUA(f, T, W, Patm);
}

// The lowest dry bulb the saturation formulas of both models cover.
constexpr double kTMinimaEquipamento = -100.0;

}  // namespace

ResultadoEquipamento SerpentinaADP(double TBS, double UR1pct, double TADP, double BF, double Patm,
                                   ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoEquipamento r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    if (!(TADP < r.p1.TPO)) throw RecusaEquipamento({Recusa::TADPAcimaDoTPO, r.p1.TPO});
    const Estado adp = EstadoSaturado(f, TADP, Patm);
    r.aparelho = adp;
    r.fatorDesvio = BF;
    if (BF == 0) {
        r.p2 = adp;
        return r;
    }
    const double W = adp.UA + BF * (r.p1.UA - adp.UA);
    const double E = adp.E + BF * (r.p1.E - adp.E);
    r.p2 = DeEntalpiaEUA(f, E, W, Patm, r.neblina);
    return r;
}

ResultadoEquipamento SerpentinaSaida(double TBS, double UR1pct, double TBS2, double UR2pct, double Patm,
                                     ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoEquipamento r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    r.p2 = Ponto1(f, TBS2, UR2pct, Patm);
    const Estado &a = r.p1, &b = r.p2;
    if (b.UA > a.UA) throw RecusaEquipamento({Recusa::SaidaMaisUmida});
    if (b.UA == a.UA && b.E == a.E) return r;  // no line: no apparatus point
    // The line's point at s (inlet 0, outlet 1) and how far it lies below
    // saturation (negative: unsaturated).
    const auto W = [&](double s) { return a.UA + s * (b.UA - a.UA); };
    const auto T = [&](double s) { return f.TemperaturaSeca(a.E + s * (b.E - a.E), W(s)); };
    const auto excesso = [&](double s) { return W(s) - f.UmidadeAbsolutaSaturada(T(s), Patm); };
    double lo = 1, hi = 1;
    if (excesso(1) < 0) {
        // Past an outlet warmer than the inlet the line only warms and dries.
        if (T(2) >= b.TBS) return r;
        // The line ends where its air runs out of water or leaves the
        // formulas' range (its dry bulb almost linear in s).
        double fim = std::numeric_limits<double>::infinity();
        if (b.UA < a.UA) fim = a.UA / (a.UA - b.UA);
        if (b.TBS < a.TBS)
            fim = std::min(fim, 1 + 0.99 * ((kTMinimaEquipamento - b.TBS) / (b.TBS - a.TBS)));
        if (!std::isfinite(fim) || fim <= 1) return r;
        // The excess is concave along the line (a straight line minus the
        // convex saturation curve): its highest point tells whether the line
        // reaches saturation, and the first crossing lies before it. A line
        // that only grazes the curve still has its highest point found.
        constexpr double kOuro = 0.6180339887498949;
        double x0 = 1, x1 = fim;
        double c = x1 - kOuro * (x1 - x0), d = x0 + kOuro * (x1 - x0);
        double gc = excesso(c), gd = excesso(d);
        for (int i = 0; i < 200 && x1 - x0 > 1e-12 * x1; ++i) {
            if (gc < gd) {
                x0 = c;
                c = d;
                gc = gd;
                d = x0 + kOuro * (x1 - x0);
                gd = excesso(d);
            } else {
                x1 = d;
                d = c;
                gd = gc;
                c = x1 - kOuro * (x1 - x0);
                gc = excesso(c);
            }
        }
        hi = gc >= gd ? c : d;
        if (excesso(hi) < 0) return r;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (lo + hi);
            if (m <= lo || m >= hi) break;
            (excesso(m) < 0 ? lo : hi) = m;
        }
    }
    const double s = hi;
    r.aparelho = EstadoSaturado(f, T(s), Patm);
    r.fatorDesvio = (s - 1) / s;
    return r;
}

double EntalpiaVapor(const FuncoesAr& f, double T) { return f.Entalpia(T, 1) - f.Entalpia(T, 0); }

ResultadoEquipamento UmidificaVaporRM(double TBS, double UR1pct, double RM2gkg, double TVapor,
                                      double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoEquipamento r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    const double W = RM2gkg / 1000;
    if (W < r.p1.UA) throw RecusaEquipamento({Recusa::AlvoAbaixoDoPonto1});
    if (W == r.p1.UA) {
        r.p2 = r.p1;
        return r;
    }
    const double E = r.p1.E + (W - r.p1.UA) * EntalpiaVapor(f, TVapor);
    r.p2 = DeEntalpiaEUA(f, E, W, Patm, r.neblina);
    return r;
}

ResultadoEquipamento UmidificaVaporUR(double TBS, double UR1pct, double UR2pct, double TVapor,
                                      double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    ResultadoEquipamento r;
    r.p1 = Ponto1(f, TBS, UR1pct, Patm);
    const Estado& a = r.p1;
    const double alvo = UR2pct / 100;
    if (alvo < a.UR) throw RecusaEquipamento({Recusa::AlvoAbaixoDoPonto1});
    if (alvo == a.UR) {
        r.p2 = a;
        return r;
    }
    const double hg = EntalpiaVapor(f, TVapor);
    const auto T = [&](double W) { return f.TemperaturaSeca(a.E + (W - a.UA) * hg, W); };
    const auto ur = [&](double W) {
        return Dividir(f.PressaoVapor(W, Patm), f.PressaoVaporSaturado(T(W)));
    };
    // The relative humidity rises with the steam added: bracket the target,
    // then halve down to the last bit, keeping the side not beyond it.
    double lo = a.UA, hi = a.UA + 0.001;
    for (int i = 0; ur(hi) < alvo; ++i) {
        if (i > 60) throw ErroAritmetico("The steam line does not reach the target humidity",
                                         FalhaAritmetica::BuscaSemFim);
        lo = hi;
        hi = a.UA + 2 * (hi - a.UA);
    }
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi) break;
        (ur(m) < alvo ? lo : hi) = m;
    }
    r.p2 = EstadoTBSUA(f, T(lo), lo, Patm);
    return r;
}

ResultadoProcesso ResfriaEvaporativo(double TBS, double UR1pct, double efetividade, double Patm,
                                     ModeloAr modelo) {
    const double tu = MinimoTBSUmidificaT(TBS, UR1pct, Patm, modelo);
    // A whole effectiveness reaches the wet bulb itself, not a rounding of it.
    const double t2 = efetividade == 1 ? tu : std::max(tu, TBS - efetividade * (TBS - tu));
    if (t2 >= TBS) {
        // Saturated inlet air: nothing evaporates.
        ResultadoProcesso r;
        r.p1 = FuncoesDe(modelo).TBSUR(TBS, UR1pct, Patm);
        r.p2 = r.p1;
        return r;
    }
    return UmidificaT(TBS, UR1pct, t2, Patm, modelo);
}

Cargas CargasDoFluxo(const Estado& p1, const Estado& p2, double vazao) {
    Cargas c;
    c.arSeco = Dividir(vazao, p1.VE);
    c.total = Finito(c.arSeco * (p2.E - p1.E) / 3600, "load");
    c.agua = Finito(c.arSeco * (p2.UA - p1.UA), "load");
    c.latente = c.agua * kCalorLatenteCarga / 3600;
    c.sensivel = c.total - c.latente;
    if (c.total != 0) c.fcs = c.sensivel / c.total;
    return c;
}

}  // namespace arvent
