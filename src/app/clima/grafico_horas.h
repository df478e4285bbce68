// The weather hours on a psychrometric chart: one dot per hour in the
// colour of its class, or, past kLimitePontosHoras, a 2-D histogram of hour
// counts; and the decision boundaries as labelled curves. Layers over
// GraficoPsicrometrico: the grid comes first, these go above it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/geometry/geometria.h"

namespace arvent {

class GraficoPsicrometrico;

// Beyond this many hours single dots only hide one another.
inline constexpr std::size_t kLimitePontosHoras = 2000;
// Histogram cells: 1 °C of dry bulb by 0,5 g/kg of mixing ratio.
inline constexpr double kCelulaT = 1.0, kCelulaW = 0.5;

// The hours of one class: its name (legend), colour and points (°C, g/kg).
struct GrupoHoras {
    std::string nome;
    Cor cor;
    std::vector<PontoSerie> pontos;
};

// Hour counts on a regular grid whose cell (i, j) spans
// [x0 + i·dx, x0 + (i+1)·dx) × [y0 + j·dy, y0 + (j+1)·dy). Cell edges sit on
// whole multiples of dx and dy, so the same hour lands in the same cell
// whatever the other hours are.
struct Histograma2D {
    double x0 = 0, y0 = 0, dx = kCelulaT, dy = kCelulaW;
    int nx = 0, ny = 0;
    std::vector<int> contagem;  // nx·ny, index i + nx·j
    int maximo = 0;             // the largest count
    int Em(int i, int j) const { return contagem[static_cast<std::size_t>(i + nx * j)]; }
};

// Every point of every group counted into cells of dx × dy spanning them.
Histograma2D ContarHoras(const std::vector<GrupoHoras>& grupos, double dx = kCelulaT,
                         double dy = kCelulaW);

// What DesenharHoras drew: dots or the histogram, and how many hours.
struct HorasDesenhadas {
    bool histograma = false;
    std::size_t horas = 0;
    int maximo = 0;  // histogram: the largest count of a cell
};

// Adds the hours above what `g` shows. Up to kLimitePontosHoras one dot per
// hour, each class a legend entry "name (count)"; beyond it the histogram
// with a colour scale titled `tituloContagem` ("hours"), in the right tenth
// of the view (leave it free). The legend moves to the bottom right, where
// warm dry air is rare. Replots nothing.
HorasDesenhadas DesenharHoras(GraficoPsicrometrico& g, const std::vector<GrupoHoras>& grupos,
                              const std::string& tituloContagem);

// A boundary: its curve drawn 2 px wide above the hours, in the legend, and
// its name written left of and below its last point (give the points
// clipped to the view, ending where the name should sit).
// `linha`: the name so many text lines lower, clear of a neighbour's.
void DesenharFronteira(GraficoPsicrometrico& g, const std::string& nome, Cor cor,
                       std::vector<PontoSerie> pontos, int linha = 0);

// Removes the histogram's colour scale (the chart's own Esvaziar removes
// the rest).
void RemoverEscalaHoras(GraficoPsicrometrico& g);

}  // namespace arvent
