/*
 * Checks that a scale computed from valid settings passes validation, and that spoiling one
 * setting at a time, or leaving all at their defaults, makes it fail.
 */
#include <gtest/gtest.h>

#include "chart/geometria/escala.h"
#include "escala_teste.h"

using namespace arvent;
using namespace arvent::teste;

TEST(Escala, DefaultsAreValidAndEachRuleRefuses) {
    ConfigEscala c{10, 100, 5, 0, 35, 1, 2, 10, 10, 15, true};
    const EscalaGrafico e = CalculaEscala(c, P0);
    EXPECT_TRUE(EscalaValida(e));
    // The top ratio, 35 g/kg, enters as 0.035 kg/kg and gives about 5.398 kPa.
    EXPECT_NEAR(e.ppmax, 101.325 * 0.035 / (0.62198 + 0.035), 1e-12);
    EXPECT_EQ(e.ppmin, 0);
    // Changes a fresh copy of c, so a refusal can come only from the field altered.
    auto com = [&](auto muda) { ConfigEscala x = c; muda(x); return EscalaValida(CalculaEscala(x, P0)); };
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxtempmax = x.auxtempmin; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxtempint = 0; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxpvaporint = 0; }));
    // Equal to the minimum of 0, so the range is empty.
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxrazaomax = 0; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxrazaoint = -1; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxurint = 0; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxentalpiaint = 0; }));
    EXPECT_FALSE(com([](ConfigEscala& x) { x.auxvolespint = 0; }));
    EXPECT_FALSE(EscalaValida(CalculaEscala(ConfigEscala{}, P0)));  // never read: all zero
}
