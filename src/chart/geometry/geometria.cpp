#include "chart/geometry/geometria.h"

#include "psychro/busca.h"

#include <cmath>
#include <utility>

#include "base/erros.h"
#include "psychro/modelo.h"
#include "psychro/psicrometria.h"

namespace arvent {

namespace {

// The rung spacing of the saturation-curve searches and of the relative-humidity
// curves, and the finer spacing of the curve through a state point. The loops
// step by repeated addition on purpose: the chart has always been drawn on
// that ladder, so a range such as 0…50 °C ends one rung short of the edge.
constexpr double kPassoGrade = 0.1;   // °C
constexpr double kPassoCurva = 0.02;  // °C

constexpr Cor kNavy{0, 0, 128};
constexpr Cor kVermelho{255, 0, 0};
constexpr Cor kPurpura{128, 0, 128};
constexpr Cor kMarrom{128, 0, 0};
constexpr Cor kAmarelo{255, 255, 0};
constexpr Cor kAqua{0, 255, 255};
constexpr Cor kVerde{0, 128, 0};

Serie SerieGrade(Cor cor) {
    Serie s;
    s.cor = cor;
    s.largura = 1;
    s.marcador = false;
    s.profundidade = 0;
    return s;
}

// A copy of the chart's template series (width 2, marker as the template
// has it at that moment), drawn above the grid.
Serie Criaserie(Cor cor, bool marcador = false) {
    Serie s;
    s.cor = cor;
    s.largura = 2;
    s.marcador = marcador;
    s.profundidade = 1;
    return s;
}

// Mixing ratio (g/kg) of air at vapour pressure PV, or nothing where that
// air would not exist: the grid's lines stop there instead of turning
// through infinity to negative ratios.
std::optional<double> WSeExiste(const FuncoesAr& f, double PV, double Patm) {
    if (!ArExiste(PV, Patm)) return std::nullopt;
    return f.UmidadeAbsoluta1(PV, Patm) * 1000;
}

}  // namespace

// Where a constant-mixing-ratio line starts: the first rung of the 0,1 °C
// ladder down from Tmax that is at or below Tmin or whose saturation
// pressure no longer exceeds PV. Between -100 °C and 370 °C the saturation
// pressure only grows with temperature (the 0 °C branch jump is upwards), so
// the test fails from one rung on and that rung is found by bisection on the
// ladder; elsewhere the walk is literal.
double InicioLinhaW(const EscalaGrafico& e, double PV, int* avaliacoes) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    int n = 0;
    const auto passa = [&](double T) {
        if (!(T > e.Tmin)) return false;
        ++n;
        return f.PressaoVaporSaturado(T) > PV;
    };
    double T = e.Tmax;
    if (!(e.Tmin >= -100 && e.Tmax <= 370)) {
        while (passa(T)) {
            T = T - kPassoGrade;
            if (n > kMaxEnsaiosBusca)
                throw ErroAritmetico("The search found no start of a constant mixing-ratio line");
        }
    } else {
        long fim = static_cast<long>((e.Tmax - e.Tmin) / kPassoGrade) + 1;
        while (DesceDegraus(e.Tmax, fim) > e.Tmin) ++fim;  // a rung at or below Tmin fails
        long ini = 0;  // first rung that may fail
        while (ini < fim) {
            const long meio = ini + (fim - ini) / 2;
            if (passa(DesceDegraus(e.Tmax, meio)))
                ini = meio + 1;
            else
                fim = meio;
        }
        T = DesceDegraus(e.Tmax, ini);
    }
    if (avaliacoes) *avaliacoes = n;
    return T;
}

Serie LinhaW(const EscalaGrafico& e, double Patm, double W, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    Serie s = SerieGrade(cor);
    const double PV = f.PressaoVapor(W / 1000, Patm);
    s.pontos = {{InicioLinhaW(e, PV), W}, {e.Tmax, W}};
    return s;
}

std::vector<Serie> DesenhaW(const EscalaGrafico& e, double Patm, Cor cor) {
    std::vector<Serie> linhas;
    for (double W = e.Wmin; W <= e.Wmax; W = W + e.sizew) linhas.push_back(LinhaW(e, Patm, W, cor));
    return linhas;
}

Serie LinhaT(const EscalaGrafico& e, double Patm, double T, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    Serie s = SerieGrade(cor);
    // Not cut at Wmax: the chart clips it. Where saturated air would
    // boil (its vapour pressure at or above Patm) no ratio saturates the
    // air: the line runs to the top.
    const double Wsat = WSeExiste(f, f.PressaoVaporSaturado(T), Patm).value_or(e.Wmax);
    s.pontos = {{T, e.Wmin}, {T, Wsat}};
    return s;
}

std::vector<Serie> DesenhaT(const EscalaGrafico& e, double Patm, Cor cor) {
    std::vector<Serie> linhas;
    for (double T = e.Tmin; T <= e.Tmax; T = T + e.sizet) linhas.push_back(LinhaT(e, Patm, T, cor));
    return linhas;
}

std::vector<Serie> DesenhaUR(const EscalaGrafico& e, double Patm, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    std::vector<Serie> curvas;
    // Every curve walks the same rungs: each saturation pressure is computed
    // once, when the first curve reaches its rung (so a fault there is raised
    // where it always was).
    std::vector<double> pvs;
    for (double UR = 100; UR > 0; UR = UR - e.sizeUR) {
        Serie s = SerieGrade(cor);
        size_t i = 0;
        for (double T = e.Tmin; T <= e.Tmax; T = T + kPassoGrade, ++i) {
            if (i == pvs.size()) pvs.push_back(f.PressaoVaporSaturado(T));
            const auto W = WSeExiste(f, (UR / 100) * pvs[i], Patm);
            if (!W) break;
            s.pontos.push_back({T, *W});
        }
        curvas.push_back(std::move(s));
    }
    return curvas;
}

std::vector<Serie> DesenhaH(const EscalaGrafico& e, double Patm, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    std::vector<Serie> linhas;
    double T = e.Tmin + e.sizeh;
    double H1 = f.Entalpia(e.Tmin, e.Wmin / 1000);
    const double H2 = f.Entalpia(e.Tmax, e.Wmax / 1000);  // top right corner
    // The test reads the enthalpy of the line drawn last, so the final line
    // is the first that reaches the corner, possibly outside the view.
    while (H1 < H2) {
        Serie s = SerieGrade(cor);
        H1 = f.Entalpia(T, e.Wmin / 1000);
        const double T2 = f.SaturacaoEntalpia(T, H1, Patm);
        // The search ends within 1 % of saturation; should saturated air not
        // exist there, the line ends on itself.
        const double Wfim = WSeExiste(f, f.PressaoVaporSaturado(T2), Patm).value_or(
            f.UmidadeAbsolutaEntalpia(H1, T2) * 1000);
        s.pontos = {{T, e.Wmin}, {T2, Wfim}};
        linhas.push_back(std::move(s));
        T = T + e.sizeh;
    }
    return linhas;
}

std::vector<Serie> DesenhaVE(const EscalaGrafico& e, double Patm, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    std::vector<Serie> linhas;
    double T = e.Tmin + e.sizeV;
    double V1 = f.VolumeESpecifico(e.Tmin, e.Wmin / 1000, Patm);
    const double V2 = f.VolumeESpecifico(e.Tmax, e.Wmax / 1000, Patm);
    while (V1 < V2) {
        Serie s = SerieGrade(cor);
        V1 = f.VolumeESpecifico(T, e.Wmin / 1000, Patm);
        const double T2 = f.SaturacaoVolume(T, V1, Patm);
        const double Wfim = WSeExiste(f, f.PressaoVaporSaturado(T2), Patm).value_or(
            f.UmidadeAbsolutaVolume(V1, T2, Patm) * 1000);
        s.pontos = {{T, e.Wmin}, {T2, Wfim}};
        linhas.push_back(std::move(s));
        T = T + e.sizeV;
    }
    return linhas;
}

std::vector<Serie> GradeCompleta(const EscalaGrafico& e, double Patm) {
    std::vector<Serie> grade;
    for (auto familia : {DesenhaVE, DesenhaH, DesenhaUR, DesenhaT, DesenhaW}) {
        auto linhas = familia(e, Patm, kCorGrade);
        grade.insert(grade.end(), std::make_move_iterator(linhas.begin()),
                     std::make_move_iterator(linhas.end()));
    }
    return grade;
}

// ---- the chart in other units ----

namespace {

// 1, 2 or 5 times a power of ten, the smallest not below `minimo` (> 0).
double PassoRedondoAcima(double minimo) {
    double p = std::pow(10.0, std::floor(std::log10(minimo)));
    for (;;) {
        for (double m : {1.0, 2.0, 5.0})
            if (m * p >= minimo * (1 - 1e-9)) return m * p;
        p *= 10;
    }
}

// A line from the bottom line up to saturation along a property linear in T
// at fixed W; should saturated air not exist where it ends, the line ends on
// itself.
template <class P, class S, class W>
Serie LinhaAteSaturacao(const EscalaGrafico& e, double Patm, double valor, Cor cor, P propriedade,
                        S saturacao, W umidadeNaLinha) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    const double Tb = TemperaturaComValor([&](double T) { return propriedade(T, e.Wmin / 1000); }, valor);
    const double T2 = saturacao(Tb, valor, Patm);
    const double Wfim =
        WSeExiste(f, f.PressaoVaporSaturado(T2), Patm).value_or(umidadeNaLinha(valor, T2) * 1000);
    Serie s = SerieGrade(cor);
    s.pontos = {{Tb, e.Wmin}, {T2, Wfim}};
    return s;
}

// Lines at the round values of `d` in system `s` from `deSI` to `ateSI`.
template <class L>
std::vector<LinhaValor> Redondas(Dimensao d, SistemaUnidades s, double deSI, double ateSI,
                                 double passo, L linha) {
    std::vector<LinhaValor> r;
    for (double v : ValoresRedondos(DeSI(d, s, deSI), DeSI(d, s, ateSI), passo))
        r.push_back({v, linha(ParaSI(d, s, v))});
    return r;
}

}  // namespace

PassosIP PassosDaGradeIP(const EscalaGrafico& e) {
    PassosIP p;
    const double w = DeSI(Dimensao::RazaoMistura, SistemaUnidades::IP, e.sizew);
    if (w > 0 && std::isfinite(w)) p.mistura = PassoRedondoAcima(w);
    // An interval, not a temperature: only the factor of the conversion.
    const double t = DeSI(Dimensao::Temperatura, SistemaUnidades::IP, e.sizet) -
                     DeSI(Dimensao::Temperatura, SistemaUnidades::IP, 0);
    if (t > 0 && std::isfinite(t)) p.marcasT = PassoRedondoAcima(t);
    return p;
}

std::vector<double> ValoresRedondos(double de, double ate, double passo) {
    std::vector<double> r;
    if (!(passo > 0) || !(de <= ate)) return r;
    // A value a conversion left a hair off its multiple still counts.
    const double folga = 1e-9;
    for (long k = static_cast<long>(std::ceil(de / passo - folga)); k * passo <= ate + folga * passo; ++k)
        r.push_back(k * passo);
    return r;
}

Serie LinhaH(const EscalaGrafico& e, double Patm, double H, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    return LinhaAteSaturacao(
        e, Patm, H, cor, [&](double T, double W) { return f.Entalpia(T, W); }, f.SaturacaoEntalpia,
        f.UmidadeAbsolutaEntalpia);
}

Serie LinhaVE(const EscalaGrafico& e, double Patm, double V, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    return LinhaAteSaturacao(
        e, Patm, V, cor, [&](double T, double W) { return f.VolumeESpecifico(T, W, Patm); },
        f.SaturacaoVolume, [&](double v, double T) { return f.UmidadeAbsolutaVolume(v, T, Patm); });
}

std::vector<LinhaValor> LinhasT(const EscalaGrafico& e, double Patm, SistemaUnidades s, double passo,
                                Cor cor) {
    return Redondas(Dimensao::Temperatura, s, e.Tmin, e.Tmax, passo,
                    [&](double T) { return LinhaT(e, Patm, T, cor); });
}

std::vector<LinhaValor> LinhasW(const EscalaGrafico& e, double Patm, SistemaUnidades s, double passo,
                                Cor cor) {
    return Redondas(Dimensao::RazaoMistura, s, e.Wmin, e.Wmax, passo,
                    [&](double W) { return LinhaW(e, Patm, W, cor); });
}

std::vector<LinhaValor> LinhasH(const EscalaGrafico& e, double Patm, SistemaUnidades s,
                                       double passo, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    return Redondas(Dimensao::Entalpia, s, f.Entalpia(e.Tmin, e.Wmin / 1000),
                    f.Entalpia(e.Tmax, e.Wmax / 1000), passo,
                    [&](double H) { return LinhaH(e, Patm, H, cor); });
}

std::vector<LinhaValor> LinhasVE(const EscalaGrafico& e, double Patm, SistemaUnidades s,
                                     double passo, Cor cor) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    return Redondas(Dimensao::Volume, s, f.VolumeESpecifico(e.Tmin, e.Wmin / 1000, Patm),
                    f.VolumeESpecifico(e.Tmax, e.Wmax / 1000, Patm), passo,
                    [&](double V) { return LinhaVE(e, Patm, V, cor); });
}

std::vector<Serie> GradeCompleta(const EscalaGrafico& e, double Patm, SistemaUnidades s) {
    if (s == SistemaUnidades::SI) return GradeCompleta(e, Patm);
    const PassosIP p = PassosDaGradeIP(e);
    std::vector<Serie> grade;
    const auto junta = [&](std::vector<LinhaValor> linhas) {
        for (auto& l : linhas) grade.push_back(std::move(l.serie));
    };
    junta(LinhasVE(e, Patm, s, p.volume, kCorGrade));
    junta(LinhasH(e, Patm, s, p.entalpia, kCorGrade));
    for (auto& c : DesenhaUR(e, Patm, kCorGrade)) grade.push_back(std::move(c));
    junta(LinhasT(e, Patm, s, p.temperatura, kCorGrade));
    junta(LinhasW(e, Patm, s, p.mistura, kCorGrade));
    return grade;
}

std::vector<Serie> DesenhaPontoEstado(const EscalaGrafico& e, double Patm, bool tracos,
                                      bool curvaUR, double UA, double TBS, double UR, double H,
                                      double VE, double TBU, double TPO) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    std::vector<Serie> series;
    const double W = UA * 1000;

    if (tracos) {  // dry bulb, from the bottom line up to the point
        Serie s = Criaserie(kNavy);
        s.pontos = {{TBS, e.Wmin}, {TBS, W}};
        series.push_back(std::move(s));
    }

    if (curvaUR) {  // drawn whatever the guide-lines setting
        Serie s = Criaserie(kVermelho);
        s.largura = 3;
        for (double T = e.Tmin; T <= e.Tmax; T = T + kPassoCurva) {
            const auto Wc = WSeExiste(f, UR * f.PressaoVaporSaturado(T), Patm);
            if (!Wc) break;  // from here on the air would boil
            s.pontos.push_back({T, *Wc});
        }
        series.push_back(std::move(s));
    }

    if (tracos) {  // enthalpy, from the right edge to 10 °C below the wet bulb
        const auto Wh = [H, &f](double T) { return f.UmidadeAbsolutaEntalpia(H, T) * 1000; };
        Serie s = Criaserie(kPurpura);
        s.pontos = {{e.Tmax, Wh(e.Tmax)}, {TBU - 10, Wh(TBU - 10)}};
        series.push_back(std::move(s));
    }

    if (tracos) {  // specific volume: bottom line, point, 3 × sizet g/kg above, back
        const auto Tv = [VE, Patm, &f](double w) { return f.TemperaturaVolume(VE, w / 1000, Patm); };
        const double Wtopo = W + 3 * e.sizet;
        Serie s = Criaserie(kMarrom);
        s.pontos = {{Tv(e.Wmin), e.Wmin}, {Tv(W), W}, {Tv(Wtopo), Wtopo}, {Tv(W), W}};
        series.push_back(std::move(s));
    }

    // Wet bulb: the saturation ratio is evaluated even without guides, so a
    // fault there ends the drawing either way.
    {
        const double Wb = f.UmidadeAbsolutaSaturada(TBU, Patm) * 1000;
        if (tracos) {
            Serie s = Criaserie(kAmarelo);
            s.pontos = {{TBS, W}, {TBU, Wb}, {TBU, e.Wmin}, {TBU, Wb}};
            series.push_back(std::move(s));
        }
    }

    if (tracos) {  // dew point: across to saturation and down to the bottom line
        Serie s = Criaserie(kAqua);
        s.pontos = {{TBS, W}, {TPO, W}, {TPO, e.Wmin}, {TPO, W}};
        series.push_back(std::move(s));
    }

    if (tracos) {  // mixing ratio, to the right edge
        Serie s = Criaserie(kVerde);
        s.pontos = {{TBS, W}, {e.Tmax, W}};
        series.push_back(std::move(s));
    }

    Serie ponto = Criaserie(kCorTeal, true);
    ponto.pontos = {{TBS, W}};
    series.push_back(std::move(ponto));
    return series;
}

Serie DesenhaPontoEstado2(double UA, double TBS, std::string rotulo) {
    Serie s = Criaserie(kCorTeal, true);
    s.rotulo = std::move(rotulo);
    s.pontos = {{TBS, UA * 1000}};
    return s;
}

std::string RotuloPonto(int ponto, bool misturaSelecionada, const std::string& sufixoMistura) {
    std::string texto = std::to_string(ponto);
    if (ponto == 3 && misturaSelecionada) texto += sufixoMistura;
    return texto;
}

Serie CaminhoProcesso(Cor cor, std::vector<PontoSerie> pontos) {
    Serie s = Criaserie(cor);
    s.pontos = std::move(pontos);
    return s;
}

namespace {

// Points of the straight line from a to b in the (h, W) plane, in chart
// coordinates, `trechos` segments.
std::vector<PontoSerie> RetaEntalpiaUA(const FuncoesAr& f, const Estado& a, const Estado& b, int trechos) {
    std::vector<PontoSerie> pontos;
    for (int i = 0; i <= trechos; ++i) {
        const double s = static_cast<double>(i) / trechos;
        const double W = a.UA + s * (b.UA - a.UA), E = a.E + s * (b.E - a.E);
        // The ends are the points' own, not a rounding of them.
        const double T = i == 0 ? a.TBS : i == trechos ? b.TBS : f.TemperaturaSeca(E, W);
        pontos.push_back({T, W * 1000});
    }
    return pontos;
}

}  // namespace

DesenhoEquipamento DesenhaEquipamento(Processo processo, const CalculoProcesso& r, Cor cor,
                                      std::string rotuloAparelho, ModeloAr modelo) {
    const Estado &a = r.pontos.at(0), &b = r.pontos.at(1);
    DesenhoEquipamento d;
    if (processo != Processo::Serpentina) {
        d.seta = {{a.TBS, a.UA * 1000}, {b.TBS, b.UA * 1000}};
        d.series.push_back(CaminhoProcesso(cor, d.seta));
        return d;
    }
    const FuncoesAr& f = FuncoesDe(modelo);
    d.seta = RetaEntalpiaUA(f, a, b, 16);
    d.series.push_back(CaminhoProcesso(cor, d.seta));
    if (r.aparelho) {
        Serie resto = CaminhoProcesso(cor, RetaEntalpiaUA(f, b, *r.aparelho, 8));
        resto.largura = 1;
        d.series.push_back(std::move(resto));
        Serie marca = Criaserie(cor, true);
        marca.rotulo = std::move(rotuloAparelho);
        marca.pontos = {{r.aparelho->TBS, r.aparelho->UA * 1000}};
        d.series.push_back(std::move(marca));
    }
    return d;
}

std::optional<Estado> CalculaGraf(double T, double W, double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    std::optional<Estado> s = BaseTBSUA(f, T, W / 1000, Patm);
    if (!s) return std::nullopt;
    // Up to 0,1 % above saturation still reads as saturated air: a cursor on
    // the curve's pixel lands on either side of it.
    if (s->UR * 100 > 100.1 || s->UR * 100 <= 0) return std::nullopt;
    if (s->UR < 1) {
        f.CompletaTPOTBU(*s);
    } else {
        s->TPO = T;
        s->TBU = T;
    }
    return s;
}

std::optional<Estado> EstadoClicado(double T, double W, double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    std::optional<Estado> s = BaseTBSUA(f, T, W / 1000, Patm);
    if (!s) return std::nullopt;
    // Refused before the dew point: at 0 % its logarithm would fault, which
    // places no point either; answering "nothing" says so plainly.
    if (s->UR * 100 >= 100 || s->UR * 100 <= 0) return std::nullopt;
    f.CompletaTPOTBU(*s);
    return s;
}

}  // namespace arvent
