// Colours of the equilibrium curves, by curve number.
#pragma once

#include <array>
#include <cstdint>

#include "chart/geometry/geometria.h"

namespace arvent {

// Curve number i (1 to 25) is drawn in cor[i]; index 0 is unused. Values as
// stored by the original colour table: red in the low byte, then green and
// blue; a high byte, where present, carries no colour.
inline constexpr std::array<std::uint32_t, 26> cor = {
    0,        0x0000FF,   0xFF0000,   0x008000,   0x00FFFF, 0x808080,   0x000080,
    0x008080, 0x800000,   0x800080,   0x808000,   0x00FF00, 0xFF00FF,   0xC0C0C0,
    0xFFFF00, 0xC0DCC0,   0xF0CAA6,   0x000AAA,   0xAAAEEE, 0x0EFEE2BB, 0x977779,
    0xA7D77A, 0x08865888, 0x08865800, 0x0AAFF800, 0xA000FF};

inline constexpr int kNumeroCores = 25;

// The RGB colour of a colour-table value (its low three bytes).
constexpr Cor CorRGB(std::uint32_t valor) {
    return Cor{static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
               static_cast<int>((valor >> 16) & 0xFF)};
}

}  // namespace arvent
