/*
 * Builds the lines of a psychrometric chart at round values and then finds room for their labels.
 * GradeLegivel works in chart units (°C and g/kg) and tags each line with its family and its value
 * in the requested unit system. PosicionaRotulos takes that list, maps it to pixels and tries
 * candidate boxes in a fixed order, each placed box blocking the later ones. The saturation curve
 * is both drawn, last in the list so that it lies on top, and used as an obstacle for labels.
 * Nothing is kept between calls.
 */
#include "chart/geometry/legivel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/erros.h"
#include "psychro/modelo.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent {

namespace {

// Contrast against white, WCAG: grey 3,4; blue 5,7; orange 3,6; purple
// 6,4; green 5,0; black 21 (see the contrast test). The dense rectangular
// grid is the palest, so that the oblique families stand out from it.
constexpr Cor kCinza{140, 140, 140};
constexpr Cor kAzul{0, 100, 170};
constexpr Cor kLaranja{200, 110, 40};
constexpr Cor kRoxo{120, 60, 150};
constexpr Cor kVerdeGrade{0, 128, 64};
constexpr Cor kPreto{0, 0, 0};

// Colour and width follow from the family alone. Callers pass only the points of a series made
// elsewhere, so whatever style that series carried is dropped here.
Serie Linha(Familia f, std::vector<PontoSerie> pontos) {
    Serie s;
    s.cor = CorLegivel(f);
    s.largura = f == Familia::Saturacao ? 2 : 1;
    s.profundidade = 0;
    s.pontos = std::move(pontos);
    return s;
}

// The result is in g/kg, the chart's W unit, while the psychrometric functions work in kg/kg. When
// ArExiste refuses the pair the result is empty and the caller chooses: the round-value lines run
// to the chart's top, the wet-bulb loop ends.
std::optional<double> WSeExiste(const FuncoesAr& f, double PV, double Patm) {
    if (!ArExiste(PV, Patm)) return std::nullopt;
    return f.UmidadeAbsoluta1(PV, Patm) * 1000;
}

// Counts how often the step must be multiplied by ten to become whole, at most 4 times: 5 gives 0,
// and 0,25 goes to 2,5 and 25 and gives 2. The relative tolerance absorbs binary noise, as in a
// step found by subtracting 0,85 from 0,90.
int Decimais(double passo) {
    int d = 0;
    double p = passo;
    while (d < 4 && std::fabs(p - std::round(p)) > 1e-9 * std::max(1.0, std::fabs(p))) {
        p *= 10;
        ++d;
    }
    return d;
}

}  // namespace

Cor CorLegivel(Familia f) {
    switch (f) {
    case Familia::Volume: return kVerdeGrade;
    case Familia::Entalpia: return kLaranja;
    case Familia::BulboUmido: return kRoxo;
    case Familia::UmidadeRelativa: return kAzul;
    case Familia::Saturacao: return kPreto;
    case Familia::Temperatura:
    case Familia::Mistura: return kCinza;
    }
    return kPreto;
}

// Takes the power of ten at or below the argument and compares five multiples of it. For 8 the
// power is 1; |ln(8/5)| is 0,47 and |ln(8/10)| is 0,22, so the result is 10. The factor 10 is in
// the list so that values near the next decade can round up to it.
double PassoRedondo(double aproximado) {
    const double potencia = std::pow(10.0, std::floor(std::log10(aproximado)));
    double melhor = potencia, erro = 1e300;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        // Closest on a logarithmic scale: 0,0425 is nearer 0,05 than 0,025.
        const double e = std::fabs(std::log(aproximado / (m * potencia)));
        if (e < erro) {
            erro = e;
            melhor = m * potencia;
        }
    }
    return melhor;
}

// The decimals come from the spacing, not from the value, so that all labels of a family look
// alike: with a step of 0,05 the value 0,9 is written "0,90".
std::string TextoRotulo(Familia f, double valor, double passo, SistemaUnidades s) {
    const std::string n = FormataFixo(valor, Decimais(passo));
    return n + " " + std::string(Simbolo(DimensaoDe(f), s));
}

Dimensao DimensaoDe(Familia f) {
    switch (f) {
    case Familia::UmidadeRelativa:
    case Familia::Saturacao: return Dimensao::UmidadeRelativa;
    case Familia::Entalpia: return Dimensao::Entalpia;
    case Familia::Volume: return Dimensao::Volume;
    case Familia::BulboUmido:
    case Familia::Temperatura: return Dimensao::Temperatura;
    case Familia::Mistura: return Dimensao::RazaoMistura;
    }
    return Dimensao::Temperatura;
}

std::vector<LinhaLegivel> GradeLegivel(const EscalaGrafico& e, double Patm, SistemaUnidades sistema) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    std::vector<LinhaLegivel> linhas;
    // The scale holds W in g/kg; the property functions take kg/kg.
    const double Wmin = e.Wmin / 1000;
    const bool si = sistema == SistemaUnidades::SI;
    const PassosIP ip = PassosDaGradeIP(e);

    // Lines of round values of a property that rises with temperature along
    // the bottom line (specific volume, enthalpy), up to its saturation.
    const auto redondas = [&](Familia familia, double size, auto propriedade, auto saturacao) {
        // The property along the bottom line as a function of temperature alone, which is what
        // TemperaturaComValor inverts below.
        const auto P = [&](double T) { return propriedade(T, Wmin); };
        // `size` is a temperature interval: the property's change over it, from the left end of
        // the bottom line, is the spacing asked for before rounding.
        const double passo = PassoRedondo(P(e.Tmin + size) - P(e.Tmin));
        // The value at the top right corner, the largest in the chart as both properties rise with
        // T and W. It exceeds the value at the foot of Tmax, so the last lines may have their feet
        // to the right of the chart.
        const double P2 = propriedade(e.Tmax, e.Wmax / 1000);
        for (long k = static_cast<long>(std::floor(P(e.Tmin) / passo)) + 1; k * passo <= P2; ++k) {
            const double v = k * passo;
            const double Tb = TemperaturaComValor(P, v);
            const double T2 = saturacao(Tb, v, Patm);
            // Where no saturated air exists at T2 the line is ended at the chart's top W instead.
            const double Wfim = WSeExiste(f, f.PressaoVaporSaturado(T2), Patm).value_or(e.Wmax);
            linhas.push_back({familia, v, Linha(familia, {{Tb, e.Wmin}, {T2, Wfim}})});
        }
    };
    // The same families at the round values of another system.
    const auto emOutroSistema = [&](Familia familia, std::vector<LinhaValor> valores) {
        // Only the value and the points are taken over. The colour handed to the Linhas functions
        // below therefore has no effect on the result.
        for (auto& l : valores)
            linhas.push_back({familia, l.valor, Linha(familia, std::move(l.serie.pontos))});
    };
    if (si) {
        redondas(Familia::Volume, e.sizeV,
                 [&](double T, double W) { return f.VolumeESpecifico(T, W, Patm); }, f.SaturacaoVolume);
        redondas(Familia::Entalpia, e.sizeh, [&](double T, double W) { return f.Entalpia(T, W); },
                 f.SaturacaoEntalpia);
    } else {
        emOutroSistema(Familia::Volume, LinhasVE(e, Patm, sistema, ip.volume, kPreto));
        emOutroSistema(Familia::Entalpia, LinhasH(e, Patm, sistema, ip.entalpia, kPreto));
    }
    {  // wet bulb every temperature interval, from saturation down to the bottom line
        std::vector<double> valores;  // in the system's unit
        if (si) {
            // The first k is the smallest multiple not below Tmin: for -3 and an interval of 5,
            // ceil(-0,6) is 0, so the lines are at 0, 5, 10 and so on.
            for (long k = static_cast<long>(std::ceil(e.Tmin / e.sizet)); k * e.sizet <= e.Tmax; ++k)
                valores.push_back(k * e.sizet);
        } else {
            // The round values are sought in the display unit, since round °F are not round °C;
            // each is converted back to SI below for the calculation, while the line keeps the
            // display value.
            const auto D = [&](double T) { return DeSI(Dimensao::Temperatura, sistema, T); };
            valores = ValoresRedondos(D(e.Tmin), D(e.Tmax), ip.temperatura);
        }
        for (double valor : valores) {
            const double Tw = ParaSI(Dimensao::Temperatura, sistema, valor);
            const auto Ws = WSeExiste(f, f.PressaoVaporSaturado(Tw), Patm);
            if (!Ws) break;  // saturated air would boil from here on
            // The foot of the line, where air of this wet bulb has the bottom line's humidity.
            // These lines start at saturation and end at the bottom, the reverse of the ones
            // above, so readers must not rely on the order of the two points.
            const double Tb = f.TemperaturaSecaUmida(Tw, Wmin, Patm);
            linhas.push_back(
                {Familia::BulboUmido, valor, Linha(Familia::BulboUmido, {{Tw, *Ws}, {Tb, e.Wmin}})});
        }
    }
    {
        auto curvas = DesenhaUR(e, Patm, kAzul);
        // Counted down in step with the curves: DesenhaUR must give them from 100 % downwards,
        // e.sizeUR apart, for the values to match. With 10 the second curve is labelled 90.
        double UR = 100;
        // Held back until the other families are in the list, because the list is the drawing
        // order.
        std::optional<Serie> saturacao;
        for (auto& s : curvas) {
            if (UR == 100) {
                saturacao = Linha(Familia::Saturacao, std::move(s.pontos));
            } else {
                linhas.push_back({Familia::UmidadeRelativa, UR,
                                  Linha(Familia::UmidadeRelativa, std::move(s.pontos))});
            }
            UR = UR - e.sizeUR;
        }
        if (si) {
            // A dry-bulb line has one temperature, so its first point's x is its value. A braced
            // list is evaluated left to right, so front() is read before the points are moved
            // away; the series must not be empty.
            for (auto& s : DesenhaT(e, Patm, kCinza))
                linhas.push_back({Familia::Temperatura, s.pontos.front().x,
                                  Linha(Familia::Temperatura, std::move(s.pontos))});
            for (auto& s : DesenhaW(e, Patm, kCinza))
                linhas.push_back({Familia::Mistura, s.pontos.front().y,
                                  Linha(Familia::Mistura, std::move(s.pontos))});
        } else {
            emOutroSistema(Familia::Temperatura, LinhasT(e, Patm, sistema, ip.temperatura, kCinza));
            emOutroSistema(Familia::Mistura, LinhasW(e, Patm, sistema, ip.mistura, kCinza));
        }
        if (saturacao) linhas.push_back({Familia::Saturacao, 100, std::move(*saturacao)});
    }
    return linhas;
}

// ---- placement ----

namespace {

struct Px {
    double x, y;
};

Px Mapeia(const MapaPixels& m, const PontoSerie& p) { return {m.X(p.x), m.Y(p.y)}; }

// Points exactly on the border count as inside.
bool DentroArea(const Retangulo& a, Px p) {
    return p.x >= a.x0 && p.x <= a.x1 && p.y >= a.y0 && p.y <= a.y1;
}

Retangulo Caixa(Px centro, double w, double h) {
    return {centro.x - w / 2, centro.y - h / 2, centro.x + w / 2, centro.y + h / 2};
}

// Distance from a box's centre to its edge along the unit direction (dx, dy).
double MeiaExtensao(double w, double h, double dx, double dy) {
    // 1e300 stands for "does not cross these two edges" when the direction is parallel to them.
    // For a 40 by 10 box and direction (0,6, 0,8), tx is 33,3 and ty 6,25, so the edge is 6,25
    // away.
    const double tx = std::fabs(dx) > 1e-12 ? (w / 2) / std::fabs(dx) : 1e300;
    const double ty = std::fabs(dy) > 1e-12 ? (h / 2) / std::fabs(dy) : 1e300;
    return std::min(tx, ty);
}

// The end of the first run of the curve inside the area, and the points
// back from it at growing distances along the curve.
std::vector<Px> AoLongoDoFim(const std::vector<Px>& pts, const Retangulo& area,
                             const std::vector<double>& distancias) {
    std::vector<Px> r;
    size_t i = 0;
    while (i < pts.size() && !DentroArea(area, pts[i])) ++i;
    // No point of the curve lies inside, so there is nothing to measure from.
    if (i == pts.size()) return r;
    size_t fim = i;
    while (fim + 1 < pts.size() && DentroArea(area, pts[fim + 1])) ++fim;
    double andado = 0;
    // d only moves forward, so `distancias` must be in ascending order.
    size_t d = 0;
    for (size_t j = fim; j > i && d < distancias.size(); --j) {
        const double dx = pts[j - 1].x - pts[j].x, dy = pts[j - 1].y - pts[j].y;
        const double seg = std::hypot(dx, dy);
        // One segment can hold several distances. With segments of 10 pixels and distances 4 and
        // 18, the first lies at 0,4 of the first segment and the second at (18 - 10) / 10 = 0,8 of
        // the next. Distances beyond the run are left out, so the result may be shorter than the
        // input.
        while (d < distancias.size() && andado + seg >= distancias[d]) {
            const double f = seg > 0 ? (distancias[d] - andado) / seg : 0;
            r.push_back({pts[j].x + f * dx, pts[j].y + f * dy});
            ++d;
        }
        andado += seg;
    }
    return r;
}

}  // namespace

std::vector<RotuloPosto> PosicionaRotulos(const std::vector<LinhaLegivel>& linhas,
                                          const MapaPixels& mapa, const Retangulo& area,
                                          const MedeTexto& mede, SistemaUnidades sistema) {
    // Room kept between a label and what it must not touch, pixels.
    constexpr double kFolga = 3;
    const Retangulo dentro{area.x0 + 1, area.y0 + 1, area.x1 - 1, area.y1 - 1};

    std::vector<Retangulo> proibidos;  // the ends of the lines inside the area
    const std::vector<Px>* saturacao = nullptr;
    std::vector<std::vector<Px>> emPixels;
    emPixels.reserve(linhas.size());
    for (const auto& l : linhas) {
        std::vector<Px> p;
        p.reserve(l.serie.pontos.size());
        for (const auto& q : l.serie.pontos) p.push_back(Mapeia(mapa, q));
        if (!p.empty())
            for (const Px& ponta : {p.front(), p.back()})
                if (DentroArea(area, ponta))
                    proibidos.push_back({ponta.x - kFolga, ponta.y - kFolga, ponta.x + kFolga,
                                         ponta.y + kFolga});
        emPixels.push_back(std::move(p));
    }
    // The pointer is taken only after emPixels has stopped growing, as growth could move its
    // elements.
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].familia == Familia::Saturacao) saturacao = &emPixels[i];

    // Spacing of each family, for the decimals of its labels.
    const auto passoDe = [&](Familia f) {
        double a = 0, b = 0;
        int n = 0;
        for (const auto& l : linhas)
            if (l.familia == f) {
                // The first two lines of the family give the spacing, in whichever direction the
                // values run; a lone line counts as spacing 1 and gets no decimals.
                if (n == 0) a = l.valor;
                else if (n == 1) b = l.valor;
                ++n;
            }
        return n >= 2 ? std::fabs(b - a) : 1.0;
    };

    std::vector<RotuloPosto> postos;
    const auto livre = [&](const Retangulo& c) {
        if (!c.Dentro(dentro)) return false;
        for (const auto& p : proibidos)
            if (c.Cruza(p)) return false;
        for (const auto& p : postos)
            if (c.Cruza(p.caixa)) return false;
        if (saturacao)
            for (const Px& q : *saturacao)
                if (q.x > c.x0 && q.x < c.x1 && q.y > c.y0 && q.y < c.y1) return false;
        return true;
    };

    // The order is a priority: families named first choose their places first, and a later label
    // yields to them.
    for (Familia f : {Familia::UmidadeRelativa, Familia::BulboUmido, Familia::Entalpia, Familia::Volume}) {
        const double passo = passoDe(f);
        for (size_t i = 0; i < linhas.size(); ++i) {
            if (linhas[i].familia != f) continue;
            const std::vector<Px>& p = emPixels[i];
            if (p.size() < 2) continue;
            const std::string texto = TextoRotulo(f, linhas[i].valor, passo, sistema);
            const auto [w, h] = mede(texto);
            std::vector<Px> centros;
            if (f == Familia::UmidadeRelativa) {
                std::vector<double> d;
                // Twelve centres, 14 pixels apart along the curve. The first is half the box's
                // diagonal plus the gap from the end: for a 40 by 16 box, 21,5 + 3 + 1 = 25,5
                // pixels.
                for (int k = 0; k < 12; ++k) d.push_back(std::hypot(w / 2, h / 2) + kFolga + 1 + 14.0 * k);
                centros = AoLongoDoFim(p, area, d);
            } else {
                // Straight lines: [0] the bottom end, [1] the saturation end.
                const Px base = p.front().y > p.back().y ? p.front() : p.back();  // lower on screen
                const Px topo = p.front().y > p.back().y ? p.back() : p.front();
                const double n = std::hypot(topo.x - base.x, topo.y - base.y);
                // Coinciding ends give no direction, and dividing by n would fail.
                if (n <= 0) continue;
                const double ux = (topo.x - base.x) / n, uy = (topo.y - base.y) / n;  // upwards
                const double t = MeiaExtensao(w, h, ux, uy);
                for (int k = 0; k < 5; ++k) {
                    const double s = t + kFolga + 1 + 5.0 * k;
                    // Volume labels move up from the foot, the others start at the saturation end.
                    // A line whose end lies outside the area gets no centre and so no label.
                    if (f == Familia::Volume) {
                        if (DentroArea(area, base)) centros.push_back({base.x + ux * s, base.y + uy * s});
                    } else if (DentroArea(area, topo)) {
                        if (f == Familia::Entalpia)  // beyond saturation, on the prolongation
                            centros.push_back({topo.x + ux * s, topo.y + uy * s});
                        else  // wet bulb: on the line, just below saturation
                            centros.push_back({topo.x - ux * s, topo.y - uy * s});
                    }
                }
            }
            for (const Px& c : centros) {
                const Retangulo caixa = Caixa(c, w, h);
                if (livre(caixa)) {
                    // From here on `livre` sees this box too.
                    postos.push_back({f, texto, caixa});
                    break;
                }
            }
        }
    }
    return postos;
}

double RazaoContraste(Cor a, Cor b) {
    // Undoes the sRGB curve for a channel from 0 to 255. For grey 140 the result is 0,262, and
    // against white the ratio is 1,05 / 0,312, about 3,4.
    const auto canal = [](int c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const auto L = [&](Cor c) { return 0.2126 * canal(c.r) + 0.7152 * canal(c.g) + 0.0722 * canal(c.b); };
    const double la = L(a), lb = L(b);
    // The lighter colour is always on top, so the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace arvent
