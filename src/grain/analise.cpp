// The hour-by-hour analysis of a grain lot under a weather record, and the
// monthly summary it accumulates.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "grain/clima.h"
#include "base/erros.h"
#include "equilibrium/evaluator/avaliador.h"

namespace arvent::grao {

std::string_view NomeClasse(ClasseHora c) {
    switch (c) {
        case ClasseHora::Condensa: return "condensa";
        case ClasseHora::Reumedece: return "reumedece";
        case ClasseHora::Aera: return "aera";
        case ClasseHora::Seca: return "seca";
        case ClasseHora::Resfria: return "resfria";
        case ClasseHora::Nenhuma: break;
    }
    return "nenhuma";
}

namespace {

// Mixing ratio (kg/kg) of air at T with relative humidity UR.
double UmidadeDoAr(const FuncoesAr& f, double T, double UR, double Patm) {
    return f.UmidadeAbsoluta1(UR * f.PressaoVaporSaturado(T), Patm);
}

// What the grain itself holds, at its temperature and moisture.
struct EstadoGrao {
    double Tgrao, URE, Weq, TPOexaustao;
    double PV;                          // kPa, vapour pressure of the grain's air
    std::optional<double> vidaPorHora;  // 1/AST: what an hour at this state uses
};

// `anterior` at the same grain temperature lends what depends on it alone
// (all but W_eq, which follows the hour's pressure).
EstadoGrao DoGrao(const FuncoesAr& f, const Isoterma& iso, const Lote& lote, double Tgrao, double Patm,
                  const EstadoGrao* anterior = nullptr) {
    if (anterior && anterior->Tgrao == Tgrao) {
        EstadoGrao g = *anterior;
        g.Weq = f.UmidadeAbsoluta1(g.PV, Patm);
        return g;
    }
    EstadoGrao g{Tgrao, 0, 0, 0, 0, std::nullopt};
    try {
        g.URE = iso.URE(Tgrao, BaseSeca(lote.umidade));
    } catch (const std::exception& e) {
        throw ErroClima("the product's equation has no value at the grain's state (" +
                        NumeroParaTexto(Tgrao) + " °C): " + e.what());
    }
    if (!(g.URE > 0 && g.URE < 1))
        throw ErroClima("the product's equation gives an equilibrium humidity outside 0–1 at the grain's state (" +
                        NumeroParaTexto(Tgrao) + " °C)");
    g.PV = g.URE * f.PressaoVaporSaturado(Tgrao);
    g.Weq = f.UmidadeAbsoluta1(g.PV, Patm);
    g.TPOexaustao = f.TemperaturaPontoOrvalho(g.PV, Tgrao);
    if (const auto ast = TempoArmazenamentoLote(lote, Tgrao)) g.vidaPorHora = 1.0 / *ast;
    return g;
}

PotencialSecagem PotencialDe(const FuncoesAr& f, double Ta, double W1, double Patm, double dTventilador,
                             const Isoterma& iso, double U, double PVSplenum);

HoraAnalisada Classifica(const FuncoesAr& f, const HoraClima& ar, const Lote& lote, const Isoterma& iso,
                         const Regras& r, const EstadoGrao& g, bool estimada) {
    HoraAnalisada h;
    h.ar = ar;
    h.Tgrao = g.Tgrao;
    h.TgraoEstimada = estimada;
    const double PV = ar.UR * f.PressaoVaporSaturado(ar.TBS);
    h.W = f.UmidadeAbsoluta1(PV, ar.Patm);
    h.Tplenum = ar.TBS + r.dTventilador;
    const double PVSplenum = f.PressaoVaporSaturado(h.Tplenum);
    h.URplenum = std::min(1.0, PV / PVSplenum);
    h.UEplenum = iso.UE(h.Tplenum, h.URplenum);
    h.UEar = iso.UE(ar.TBS, ar.UR);
    h.Weq = g.Weq;
    h.TPOexaustao = g.TPOexaustao;

    Sinais& s = h.sinais;
    const double m = lote.umidade;
    // An EMC outside the equation's range is still on one side of the grain.
    const bool ueBaixa = h.UEplenum.situacao == SituacaoUE::AbaixoDaFaixa ||
                         (h.UEplenum.Ok() && h.UEplenum.BaseUmida() <= m - r.faixa);
    const bool ueAlta = h.UEplenum.situacao == SituacaoUE::AcimaDaFaixa ||
                        (h.UEplenum.Ok() && h.UEplenum.BaseUmida() >= m + r.faixa);
    s.condensacao = ar.TPO >= g.Tgrao - r.margemOrvalho;
    s.resfriamento = h.Tplenum <= g.Tgrao - r.dTresfriamento;
    s.umidoDemais = ar.UR > r.URmax;
    s.secagem = ueBaixa;
    s.reumedecimento = ueAlta && h.W > g.Weq;
    s.telhado = ar.TBS < g.TPOexaustao;
    s.resfria = s.resfriamento && !s.umidoDemais && !s.condensacao;
    s.aera = s.resfria && !s.reumedecimento;
    s.seca = s.secagem && !s.condensacao;
    if (s.condensacao) h.classe = ClasseHora::Condensa;
    else if (s.reumedecimento) h.classe = ClasseHora::Reumedece;
    else if (s.aera) h.classe = ClasseHora::Aera;
    else if (s.seca) h.classe = ClasseHora::Seca;
    else if (s.resfria) h.classe = ClasseHora::Resfria;
    else h.classe = ClasseHora::Nenhuma;

    if (r.potencial || r.vazaoEspecifica)
        h.potencial = PotencialDe(f, ar.TBS, h.W, ar.Patm, r.dTventilador, iso, BaseSeca(m), PVSplenum);
    if (r.vazaoEspecifica && h.potencial.ok)
        h.aguaKgT = FluxoArSeco(*r.vazaoEspecifica, h.potencial.volume) * std::max(h.potencial.dW, 0.0);
    h.vidaUsada = g.vidaPorHora;
    return h;
}

}  // namespace

namespace {

// Root of g on [a, b], g(a) >= 0 >= g(b): secant steps through the last two
// points, bisection when one would leave the bracket (Dekker's scheme). A
// few evaluations where bisection takes thirty, and every hour of a decade
// pays for them.
template <class G>
double Raiz(const G& g, double a, double fa, double b, double fb, double tolerancia) {
    if (fa == 0) return a;
    if (fb == 0) return b;
    double x0 = a, f0 = fa, x1 = b, f1 = fb;
    for (int k = 0; k < 100; ++k) {
        double x = f1 != f0 ? x1 - f1 * (x1 - x0) / (f1 - f0) : NAN;
        if (!(x > std::min(a, b) && x < std::max(a, b))) x = 0.5 * (a + b);
        const double fx = g(x);
        if (fx == 0) return x;
        if (fx > 0) {
            a = x;
            fa = fx;
        } else {
            b = x;
            fb = fx;
        }
        if (std::abs(x - x1) < tolerancia || std::abs(b - a) < tolerancia) return x;
        x0 = x1;
        f0 = f1;
        x1 = x;
        f1 = fx;
    }
    return x1;
}

// A model's saturation pressure as the drying searches ask for it: cubic
// interpolation in a table of the model's own values every 1/8 °C, within
// about 1e-10 of it (far inside the searches' tolerance) at a fraction of
// the cost. Near 0 °C, where the models turn from ice to water, and outside
// the table, the model itself.
class SaturacaoTabelada {
public:
    explicit SaturacaoTabelada(double (*pvs)(double)) : pvs_(pvs) {
        for (int i = 0; i < kNos; ++i) v_[static_cast<size_t>(i)] = pvs(kInicio + i * kPasso);
    }
    double operator()(double T) const {
        const double x = (T - kInicio) / kPasso;
        if (!(x >= 1 && x < kNos - 2) || std::abs(T) < 0.5) return pvs_(T);
        const int i = static_cast<int>(x);
        const double s = x - i;
        const double* v = &v_[static_cast<size_t>(i - 1)];
        // Lagrange through the nodes i − 1 … i + 2.
        const double a = s + 1, b = s - 1, c = s - 2;
        return (-s * b * c * v[0] + 3 * a * b * c * v[1] - 3 * a * s * c * v[2] + a * s * b * v[3]) / 6;
    }

private:
    static constexpr double kInicio = -50, kPasso = 0.125;
    static constexpr int kNos = 1201;  // to 100 °C
    double (*pvs_)(double);
    std::array<double, kNos> v_{};
};

// The table of one of the program's models, made on first use; nothing for
// any other table of functions.
const SaturacaoTabelada* TabelaDe(const FuncoesAr& f) {
    const auto pvs = f.PressaoVaporSaturado;
    if (pvs == FuncoesDe(ModeloAr::Arvent).PressaoVaporSaturado) {
        static const SaturacaoTabelada t(pvs);
        return &t;
    }
    if (pvs == FuncoesDe(ModeloAr::Ashrae2017).PressaoVaporSaturado) {
        static const SaturacaoTabelada t(pvs);
        return &t;
    }
    return nullptr;
}

// Root of g by secant steps from x0 and x0 + h, for a start already close
// to it: nothing when the steps do not settle within a few, leave [lo, hi]
// or find a slope far from the expected one (a jump of the function, as
// the saturation pressure's at 0 °C, or a start too far off). Near the root
// a secant step's error goes as the product of the last two steps, times
// the curvature over the slope (a few hundredths per degree here): once
// that product is under `erro` (°C²) the step is taken without evaluating
// where it lands.
template <class G>
std::optional<double> RaizPerto(const G& g, double x0, double h, double lo, double hi, double erro,
                                double inclinacao) {
    double f0 = g(x0);
    if (f0 == 0) return x0;
    double x1 = x0 + h;
    for (int k = 0; k < 8; ++k) {
        const double f1 = g(x1);
        if (f1 == 0) return x1;
        const double razao = (f1 - f0) / (x1 - x0) / inclinacao;
        if (!(razao > 0.5 && razao < 2) || !std::isfinite(f1)) return std::nullopt;
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        if (!(x2 >= lo && x2 <= hi)) return std::nullopt;
        if (std::abs(x2 - x1) < 0.01 && std::abs(x2 - x1) * std::abs(x1 - x0) < erro) return x2;
        x0 = x1;
        f0 = f1;
        x1 = x2;
    }
    return std::nullopt;
}

// d ln p_ws / dT by Clausius–Clapeyron (latent heat falling with
// temperature): good to a percent or two, enough to aim the searches.
double InclinacaoSaturacao(double T) { return (2501.0 - 2.37 * T) / (0.4615 * (T + 273.15) * (T + 273.15)); }

// The models turn from ice to water at 0 °C, with a step or a kink in the
// saturation pressure: a root that may lie near it, or a line that crosses
// it, is left to the bracket, which decides there as it always has.
bool PertoDeZero(double t) { return std::abs(t) < 2; }

PotencialSecagem PotencialDe(const FuncoesAr& f, double Ta, double W1, double Patm, double dTventilador,
                             const Isoterma& iso, double U, double PVSplenum) {
    PotencialSecagem p;
    try {
        const double Tp = Ta + dTventilador;
        // Per m³ of the air the fan draws in.
        p.volume = f.VolumeESpecifico(Ta, W1, Patm);
        // Every hour of a file pays for these two searches. Each starts at
        // an estimate of its root and settles in three or four secant steps
        // (a bracket of several degrees took seven or eight), on the
        // saturation pressure tabled from the model's own; a start that
        // misses falls back on the bracket. The last value is kept, since
        // the line and the result reuse it.
        const SaturacaoTabelada* tabela = TabelaDe(f);
        double tPVS = NAN, PVS = 0;
        const auto pvs = [&](double t) {
            if (t != tPVS) {
                tPVS = t;
                PVS = tabela ? (*tabela)(t) : f.PressaoVaporSaturado(t);
            }
            return PVS;
        };
        const auto Ws = [&](double t) { return f.UmidadeAbsoluta1(pvs(t), Patm); };
        // The wet bulb of the heated air: where the model's own
        // psychrometric balance through saturation gives its W.
        const auto balanco = [&](double tu) { return f.UmidadeAbsoluta2(Tp, tu, Ws(tu)) - W1; };
        const double PVSp = std::isfinite(PVSplenum) ? PVSplenum : f.PressaoVaporSaturado(Tp);
        const double Wsp = f.UmidadeAbsoluta1(PVSp, Patm);
        double tu = NAN;
        {
            // Saturation taken as exponential from T_p (with the slope
            // midway), the balance as W_s(t*) − c_p (T_p − t*)/L = W: two
            // Newton steps from T_p, from the side they cannot overshoot.
            const double a = 1.006 / 2501.0, fator = Patm / (Patm - PVSp);
            double d = 0, inclinacao = 0;
            for (int k = 0; k < 2; ++k) {
                const double lambda = InclinacaoSaturacao(Tp - d / 2) * fator;
                const double e = Wsp * std::exp(-lambda * d);
                inclinacao = lambda * e + a;
                d += (e - a * d - W1) / inclinacao;
            }
            if (std::isfinite(d) && d >= 0 && !PertoDeZero(Tp - d))
                if (const auto r = RaizPerto(balanco, Tp - d, -0.01, Tp - d - 5, Tp, 1e-6, inclinacao)) tu = *r;
        }
        if (!std::isfinite(tu)) {
            const double TPO = f.TemperaturaPontoOrvalho(f.PressaoVapor(W1, Patm), Tp);
            // At the dew point the balance gives less water than the air has.
            double lo = std::min(TPO, Tp), flo = balanco(lo);
            if (flo > 0) {
                lo -= 1;
                flo = balanco(lo);
            }
            const double fhi = balanco(Tp);
            if (!(flo <= 0 && fhi >= 0)) return p;
            const auto menos = [&](double t) { return -balanco(t); };
            tu = Raiz(menos, lo, -flo, Tp, -fhi, 1e-5);
        }
        const double Wsu = Ws(tu);
        const auto W = [&](double t) { return f.UmidadeAbsoluta2(t, tu, Wsu); };
        // RH along the wet-bulb line falls as t rises; the ERH of the grain
        // changes little: one crossing, on [t*, T_p] when the air dries the
        // grain and above T_p when it wets it.
        const auto g = [&](double t) { return f.PressaoVapor(W(t), Patm) / pvs(t) - iso.URE(t, U); };
        std::optional<double> saida;
        {
            // One Newton step from the wet bulb (saturated, RH 1) on
            // ln RH − ln ERH along the line, the ERH's logarithm taken as
            // straight in t and the saturation pressure's slope from
            // Clausius–Clapeyron.
            const double ure = iso.URE(tu, U), ure1 = iso.URE(tu + 1, U);
            const double gama = std::log(ure1 / ure), h = 1e-3;
            // pv = P·W/(0.622 + W): d ln pv = 0.622 dW / (W (0.622 + W)).
            const double dW = (W(tu + h) - Wsu) / h;
            const double d = 0.622 * dW / (Wsu * (0.622 + Wsu)) - InclinacaoSaturacao(tu) - gama;
            const double t = tu + std::log(ure) / d, inclinacao = ure * d;
            const bool ok = ure > 0 && ure < 1 && ure1 > 0 && ure1 < 1 && std::isfinite(t);
            if (ok && !PertoDeZero(t) && !(tu < 0 && t > 0))
                saida = RaizPerto(g, t, 0.01, tu, Tp + 40, 1e-6, inclinacao);
        }
        if (!saida) {
            double a = tu, b = Tp, fa = g(a), fb = g(b);
            if (fb > 0) {
                a = b;
                fa = fb;
                b = Tp + 40;
                fb = g(b);
            }
            if (!(fa >= 0 && fb <= 0)) return p;
            saida = Raiz(g, a, fa, b, fb, 1e-5);
        }
        p.tSaida = *saida;
        const double Wout = W(p.tSaida);
        p.URsaida = f.PressaoVapor(Wout, Patm) / pvs(p.tSaida);
        p.dW = Wout - W1;
        p.dWvolume = p.dW / p.volume;
        p.ok = true;
    } catch (const std::exception&) {
        p.ok = false;
    }
    return p;
}

}  // namespace

PotencialSecagem Potencial(const FuncoesAr& f, double Ta, double URa, double Patm, double dTventilador,
                           const Isoterma& iso, double U) {
    double W1 = 0;
    try {
        W1 = UmidadeDoAr(f, Ta, URa, Patm);
    } catch (const std::exception&) {
        return {};
    }
    return PotencialDe(f, Ta, W1, Patm, dTventilador, iso, U, NAN);
}

HoraAnalisada AnalisaHora(const FuncoesAr& f, const HoraClima& ar, const Lote& lote, const Isoterma& iso,
                          const Regras& regras, double Tgrao, bool TgraoEstimada) {
    return Classifica(f, ar, lote, iso, regras, DoGrao(f, iso, lote, Tgrao, ar.Patm), TgraoEstimada);
}

double FronteiraCondensacao(const FuncoesAr& f, double Tgrao, const Regras& r, double Patm) {
    return f.UmidadeAbsolutaSaturada(Tgrao - r.margemOrvalho, Patm);
}

double FronteiraResfriamento(double Tgrao, const Regras& r) { return Tgrao - r.dTresfriamento - r.dTventilador; }

double FronteiraURmax(const FuncoesAr& f, double T, const Regras& r, double Patm) {
    return UmidadeDoAr(f, T, r.URmax, Patm);
}

std::optional<double> IsolinhaUE(const FuncoesAr& f, double T, const Isoterma& iso, double umidadeBU,
                                 const Regras& r, double Patm) {
    try {
        const double Tp = T + r.dTventilador;
        const double ure = iso.URE(Tp, BaseSeca(umidadeBU));
        if (!(ure > 0 && ure <= 1)) return std::nullopt;
        return UmidadeDoAr(f, Tp, ure, Patm);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ------------------------------------------------------------ summary ---

namespace {

struct Soma {
    ResumoPeriodo r;
    double tbs = 0, ur = 0, ue = 0, ueAr = 0, agua = 0, vida = 0;
    std::int64_t nUEar = 0;
    std::int64_t seguidas = 0;  // the current run, within the period

    void Conta(const HoraAnalisada& h, bool contiguaNoPeriodo) {
        ++r.horas;
        tbs += h.ar.TBS;
        ur += h.ar.UR;
        if (h.UEplenum.Ok()) {
            ue += h.UEplenum.BaseUmida();
            ++r.horasUE;
        }
        if (h.UEar.Ok()) {
            ueAr += h.UEar.BaseUmida();
            ++nUEar;
        }
        const Sinais& s = h.sinais;
        r.resfria += s.resfria;
        r.aera += s.aera;
        r.seca += s.seca;
        r.reumedece += s.reumedecimento;
        r.condensa += s.condensacao;
        r.telhado += s.telhado;
        if (s.aera) {
            seguidas = contiguaNoPeriodo ? seguidas + 1 : 1;
            r.aeraSeguidas = std::max(r.aeraSeguidas, seguidas);
        } else {
            seguidas = 0;
        }
        if (h.aguaKgT) agua += *h.aguaKgT;
        if (h.vidaUsada) vida += *h.vidaUsada;
    }

    ResumoPeriodo Fecha(bool comAgua, bool comVida, double vidaAntes) const {
        ResumoPeriodo s = r;
        if (s.horas > 0) {
            s.tbsMedia = tbs / s.horas;
            s.urMedia = ur / s.horas;
        }
        if (s.horasUE > 0) s.ueMedia = ue / s.horasUE;
        if (nUEar > 0) s.ueArMedia = ueAr / nUEar;
        if (comAgua) s.aguaKgT = agua;
        if (comVida) {
            s.vidaUsada = vida;
            s.vidaAcumulada = vidaAntes + vida;
        }
        return s;
    }
};

}  // namespace

struct AnaliseClima::Estado {
    const FuncoesAr* f;
    Lote lote;
    Regras regras;
    Isoterma iso;
    std::function<void(const HoraAnalisada&)> porHora;
    std::vector<HoraClima> dia;  // hours of the local day, when the grain's temperature is the day's mean
    Soma mes, total;
    std::vector<ResumoPeriodo> meses;
    MatrizHoras matriz;
    double vidaAcumulada = 0;
    bool temAnterior = false;
    std::int64_t utcAnterior = 0;
    bool aeraAnterior = false;
    double somaPatm = 0, somaTgrao = 0;
    std::optional<EstadoGrao> grao;  // cached for a given grain temperature
    double PatmGrao = 0;
    // natural-air drying to the target
    bool secando = false;
    double aguaRemover = 0, aguaRemovida = 0;
    std::optional<std::int64_t> inicio;
    ResultadoSecagem secagem;

    Estado(ModeloAr m, Lote l, Regras r)
        : f(&FuncoesDe(m)), lote(std::move(l)), regras(std::move(r)), iso(lote.textoProduto) {
        secando = regras.vazaoEspecifica && regras.umidadeFinal;
        if (secando) secagem.aguaRemover = aguaRemover = AguaARemover(lote.umidade, *regras.umidadeFinal);
    }

    const EstadoGrao& Grao(double Tgrao, double Patm) {
        if (!grao || grao->Tgrao != Tgrao || PatmGrao != Patm) {
            grao = DoGrao(*f, iso, lote, Tgrao, Patm, grao ? &*grao : nullptr);
            PatmGrao = Patm;
        }
        return *grao;
    }

    void Fecha() {
        if (mes.r.horas == 0) return;
        const ResumoPeriodo r = mes.Fecha(regras.vazaoEspecifica.has_value(), lote.grao != GraoVida::Nenhum,
                                          vidaAcumulada);
        if (r.vidaUsada) vidaAcumulada += *r.vidaUsada;
        meses.push_back(r);
        mes = Soma{};
    }

    void Processa(const HoraClima& ar, double Tgrao, bool estimada) {
        const HoraAnalisada h = Classifica(*f, ar, lote, iso, regras, Grao(Tgrao, ar.Patm), estimada);
        const bool contigua = temAnterior && ar.utc == utcAnterior + 3600;
        const bool mesmoMes = mes.r.horas > 0 && mes.r.ano == ar.local.ano && mes.r.mes == ar.local.mes;
        if (!mesmoMes) {
            Fecha();
            mes.r.ano = ar.local.ano;
            mes.r.mes = ar.local.mes;
        }
        mes.Conta(h, contigua && mesmoMes && aeraAnterior);
        total.Conta(h, contigua && aeraAnterior);
        temAnterior = true;
        utcAnterior = ar.utc;
        aeraAnterior = h.sinais.aera;
        somaPatm += ar.Patm;
        somaTgrao += Tgrao;
        const int mm = ar.local.mes - 1, hh = ar.local.hora;
        if (mm >= 0 && mm < 12 && hh >= 0 && hh < 24) {
            ++matriz.horas[mm][hh];
            matriz.aera[mm][hh] += h.sinais.aera;
        }
        if (secando) {
            if (!inicio) inicio = ar.utc;
            if (h.UEplenum.Ok() && h.UEplenum.BaseUmida() <= *regras.umidadeFinal) secagem.alvoAlcancavel = true;
            if (!secagem.horas) {
                aguaRemovida += h.aguaKgT.value_or(0);
                if (aguaRemovida >= aguaRemover) {
                    secagem.horas = static_cast<double>(ar.utc - *inicio) / 3600 + 1;
                    secagem.quando = Iso8601(ar);
                }
            }
        }
        if (porHora) porHora(h);
    }

    void EsvaziaDia() {
        if (dia.empty()) return;
        double soma = 0;
        for (const HoraClima& h : dia) soma += h.TBS;
        const double media = soma / static_cast<double>(dia.size());
        for (const HoraClima& h : dia) Processa(h, media, true);
        dia.clear();
    }
};

AnaliseClima::AnaliseClima(ModeloAr modelo, Lote lote, Regras regras)
    : e_(std::make_unique<Estado>(modelo, std::move(lote), std::move(regras))) {}
AnaliseClima::~AnaliseClima() = default;

void AnaliseClima::PorHora(std::function<void(const HoraAnalisada&)> f) { e_->porHora = std::move(f); }

void AnaliseClima::Adiciona(const HoraClima& h) {
    if (e_->lote.Tgrao) {
        e_->Processa(h, *e_->lote.Tgrao, false);
        return;
    }
    if (!e_->dia.empty()) {
        const DataHora& d = e_->dia.front().local;
        if (d.ano != h.local.ano || d.mes != h.local.mes || d.dia != h.local.dia) e_->EsvaziaDia();
    }
    e_->dia.push_back(h);
}

ResultadoClima AnaliseClima::Conclui(const MetaClima& meta, const ContagemLeitura& contagem) {
    Estado& e = *e_;
    e.EsvaziaDia();
    e.Fecha();
    ResultadoClima r;
    r.meta = meta;
    r.contagem = contagem;
    r.modelo = e.f->modelo;
    r.meses = e.meses;
    const bool comVida = e.lote.grao != GraoVida::Nenhum;
    r.total = e.total.Fecha(e.regras.vazaoEspecifica.has_value(), comVida, 0);
    r.matriz = e.matriz;
    if (e.regras.vazaoEspecifica) r.horasFrente = HorasFrenteResfriamento(*e.regras.vazaoEspecifica);
    if (e.secando) {
        e.secagem.aguaRemovida = std::min(e.aguaRemovida, e.aguaRemover);
        r.secagem = e.secagem;
    }
    if (r.total.horas > 0) {
        r.PatmMedia = e.somaPatm / static_cast<double>(r.total.horas);
        r.TgraoMedia = e.somaTgrao / static_cast<double>(r.total.horas);
    }
    r.TgraoEstimada = !e.lote.Tgrao.has_value();
    r.vidaAproximada = VidaAproximada(e.lote);
    r.semVida = !comVida;
    return r;
}

ResultadoClima AnalisaArquivo(const std::string& arquivo, const OpcoesLeitura& opcoes, const Lote& lote,
                              const Regras& regras, const std::function<void(const HoraAnalisada&)>& porHora,
                              const Andamento& andamento) {
    AnaliseClima analise(opcoes.modelo, lote, regras);
    analise.PorHora(porHora);
    MetaClima meta;
    ContagemLeitura contagem;
    const bool completo = LerClima(
        arquivo, opcoes, [&](const HoraClima& h) { analise.Adiciona(h); }, &meta, &contagem, andamento);
    if (!completo) {
        ResultadoClima r;
        r.cancelado = true;
        return r;
    }
    return analise.Conclui(meta, contagem);
}

}  // namespace arvent::grao
