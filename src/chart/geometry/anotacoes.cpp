/*
 * Works out, in pixels, the triangle that ends a path and the free corner for a point's label. The
 * arrow walks the path backwards twice, to the tip and to the base, and stands on the chord
 * between them. The label tries its corners in turn against the occupied boxes. Neither keeps
 * state between calls.
 */
#include "chart/geometry/anotacoes.h"

#include <algorithm>
#include <cmath>

namespace arvent {

namespace {

// The point `d` pixels back from the end of `c` along it, or nothing when
// the path is shorter than that.
std::optional<PontoPx> Atras(const std::vector<PontoPx>& c, double d) {
    double andado = 0;
    for (size_t j = c.size() - 1; j > 0; --j) {
        const double dx = c[j - 1].x - c[j].x, dy = c[j - 1].y - c[j].y;
        const double seg = std::hypot(dx, dy);
        // Skipping zero-length segments keeps repeated points from dividing by zero. With d = 7, a
        // last segment of 5 and one of 10 before it, f = (7 - 5) / 10 = 0.2 into the second.
        if (seg > 0 && andado + seg >= d) {
            const double f = (d - andado) / seg;
            return PontoPx{c[j].x + f * dx, c[j].y + f * dy};
        }
        andado += seg;
    }
    if (d <= 0 && !c.empty()) return c.back();
    return std::nullopt;
}

double Comprimento(const std::vector<PontoPx>& c) {
    double s = 0;
    for (size_t j = 1; j < c.size(); ++j) s += std::hypot(c[j].x - c[j - 1].x, c[j].y - c[j - 1].y);
    return s;
}

}  // namespace

std::optional<PontaSeta> SetaNoFim(const std::vector<PontoPx>& caminho, double comprimento,
                                   double meiaLargura, double recuo) {
    constexpr double kMinimo = 4;
    // One point gives no direction, and the count down from size() - 1 in Atras would wrap on an
    // empty path.
    if (caminho.size() < 2) return std::nullopt;
    const double total = Comprimento(caminho);
    const double l = std::min(comprimento, total - recuo);
    if (!(l >= kMinimo)) return std::nullopt;
    const auto ponta = Atras(caminho, recuo);
    const auto base = Atras(caminho, recuo + l);
    if (!ponta || !base) return std::nullopt;
    const double ex = ponta->x - base->x, ey = ponta->y - base->y;
    const double n = std::hypot(ex, ey);
    if (!(n > 0)) return std::nullopt;
    // Along a bend the chord stands for the direction; its length is the head's.
    const double ux = ex / n, uy = ey / n;
    // A shortened head narrows in proportion: with comprimento 12, n = 6 and meiaLargura 4, m is
    // 2.
    const double m = meiaLargura * std::min(1.0, n / comprimento);
    const PontoPx b{ponta->x - ux * n, ponta->y - uy * n};
    // With y growing downwards, a path heading right gets esquerda above its axis.
    return PontaSeta{*ponta, {b.x + uy * m, b.y - ux * m}, {b.x - uy * m, b.y + ux * m}};
}

LugarRotulo LugarDoRotulo(PontoPx p, double largura, double altura, double dx, double dy,
                          const std::vector<Retangulo>& ocupados) {
    const auto caixa = [&](Canto c) {
        const bool direita = c == Canto::AcimaDireita || c == Canto::AbaixoDireita;
        const bool acima = c == Canto::AcimaDireita || c == Canto::AcimaEsquerda;
        const double x0 = direita ? p.x + dx : p.x - dx - largura;
        const double y0 = acima ? p.y - dy - altura : p.y + dy;
        return Retangulo{x0, y0, x0 + largura, y0 + altura};
    };
    for (Canto c : {Canto::AcimaDireita, Canto::AcimaEsquerda, Canto::AbaixoDireita, Canto::AbaixoEsquerda}) {
        const Retangulo r = caixa(c);
        if (std::none_of(ocupados.begin(), ocupados.end(), [&](const Retangulo& o) { return r.Cruza(o); }))
            return {c, r};
    }
    // Overlap is accepted here, so a label is never dropped.
    return {Canto::AcimaDireita, caixa(Canto::AcimaDireita)};
}

}  // namespace arvent
