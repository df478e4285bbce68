// What the chart lays over its lines in pixel space, in both styles: the
// arrow head that ends a process path at its outlet, and the place of a
// point's label clear of the grid's own labels.
#pragma once

#include <optional>
#include <vector>

#include "chart/geometry/legivel.h"

namespace arvent {

struct PontoPx {
    double x = 0, y = 0;  // pixels, y grows downwards
};

// An arrow head, a triangle: its tip and the two corners of its base.
struct PontaSeta {
    PontoPx ponta, esquerda, direita;
};

// The head that ends `caminho` (pixels, in the path's order, its last point
// the outlet): the tip `recuo` pixels short of the outlet along the path, so
// that the outlet's marker stays whole, the axis along the path's last
// `comprimento` pixels before the tip, the base 2 × `meiaLargura` wide.
// Shorter paths get a shorter head; nothing when less than 4 pixels are
// left to point along.
std::optional<PontaSeta> SetaNoFim(const std::vector<PontoPx>& caminho, double comprimento,
                                   double meiaLargura, double recuo);

// Where a point's label sits beside its point.
enum class Canto { AcimaDireita, AcimaEsquerda, AbaixoDireita, AbaixoEsquerda };

struct LugarRotulo {
    Canto canto;
    Retangulo caixa;  // the label's text box, pixels
};

// The label of the point at `ponto`, its text box largura × altura, `dx`
// pixels aside and `dy` above or below the point. Above and to the right
// unless that box crosses one of `ocupados` (the grid's labels); then the
// first other corner clear of them; above and to the right again when none is.
LugarRotulo LugarDoRotulo(PontoPx ponto, double largura, double altura, double dx, double dy,
                          const std::vector<Retangulo>& ocupados);

}  // namespace arvent
