// The readable chart: the grid at round values, each family apart, and the
// labels that carry the values, laid out as plain geometry in pixel space.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chart/geometry/geometria.h"

namespace arvent {

enum class Familia { Volume, Entalpia, BulboUmido, UmidadeRelativa, Temperatura, Mistura, Saturacao };

struct LinhaLegivel {
    Familia familia;
    // m³/kg, kJ/kg, °C, %, °C, g/kg (in IP ft³/lb, Btu/lb, °F, %, °F, gr/lb);
    // 100 for the saturation curve
    double valor;
    Serie serie;
};

// 1, 2, 2,5 or 5 times a power of ten, the closest to `aproximado` (> 0).
double PassoRedondo(double aproximado);

// The readable grid, in drawing order (saturation last, on top):
// specific-volume and enthalpy lines at round values about as far apart as
// the scale's intervals along the bottom line ask for, wet-bulb lines every
// temperature interval from where they meet saturation, the
// relative-humidity curves, dry-bulb and mixing-ratio lines of the scale.
// Colours come from the readable style; the widget picks the dashes.
// In IP the straight families lie at the round values of PassosDaGradeIP
// (wet bulb every 5 °F from the first multiple at or above Tmin), the
// relative-humidity curves as in SI.
std::vector<LinhaLegivel> GradeLegivel(const EscalaGrafico& e, double Patm,
                                       SistemaUnidades sistema = SistemaUnidades::SI);

// The label text of a line with the decimal comma: "40 %", "60 kJ/kg",
// "0,90 m³/kg", "20 °C" (in IP "25 Btu/lb", "13,5 ft³/lb", "60 °F"); `passo`
// is the family's spacing (its decimals).
std::string TextoRotulo(Familia f, double valor, double passo,
                        SistemaUnidades sistema = SistemaUnidades::SI);
// What a family's values measure.
Dimensao DimensaoDe(Familia f);

// ---- placement ----

struct Retangulo {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x0 ≤ x1, y0 ≤ y1 (y grows downwards)
    bool Cruza(const Retangulo& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Dentro(const Retangulo& area) const {
        return x0 >= area.x0 && x1 <= area.x1 && y0 >= area.y0 && y1 <= area.y1;
    }
};

// Chart units to pixels along linear axes: px = x0 + sx·T, py = y0 + sy·W.
struct MapaPixels {
    double x0, sx, y0, sy;
    double X(double T) const { return x0 + sx * T; }
    double Y(double W) const { return y0 + sy * W; }
};

struct RotuloPosto {
    Familia familia;
    std::string texto;
    Retangulo caixa;  // the label's box, its text centred in it
};

// Width and height in pixels of a label's box (text plus padding).
using MedeTexto = std::function<std::pair<double, double>(const std::string&)>;

// Places the labels of `linhas` inside `area` (the plot area in pixels):
// relative-humidity curves near their upper end, on the curve; wet-bulb
// lines just below where they meet saturation; enthalpy lines beyond the
// saturation curve on their own prolongation; specific-volume lines just
// above their lower end. Each label tries a few positions in order and takes
// the first whose box lies wholly inside the area (so it never covers an
// axis), covers no end of a line inside the area and overlaps no label
// already placed; a label with no such position is left out.
// The texts are in the units of `sistema`, the one the lines were made in.
std::vector<RotuloPosto> PosicionaRotulos(const std::vector<LinhaLegivel>& linhas,
                                          const MapaPixels& mapa, const Retangulo& area,
                                          const MedeTexto& mede,
                                          SistemaUnidades sistema = SistemaUnidades::SI);

// Luminance contrast ratio of two colours (sRGB, as WCAG defines it): 1 to 21.
double RazaoContraste(Cor a, Cor b);

// Readable-style colours.
inline constexpr Cor kFundoLegivel{255, 255, 255};
Cor CorLegivel(Familia f);

}  // namespace arvent
