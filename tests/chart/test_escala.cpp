/*
 * Checks how the user's settings turn into a chart scale and which settings are named when a rule
 * is broken. Each case alters a valid baseline, then asks for the faults from the settings and
 * from the computed scale; both answers must match, and the scale must be refused.
 */
#include <gtest/gtest.h>

#include "chart/geometry/escala.h"
#include "escala_teste.h"

using namespace arvent;
using namespace arvent::teste;

TEST(Escala, DefaultsAreValidAndEachRuleRefuses) {
    // Filled by position, so reordering the fields of ConfigEscala would silently change this
    // baseline.
    ConfigEscala c{10, 100, 5, 0, 35, 1, 2, 10, 10, 15, true};
    const EscalaGrafico e = CalculaEscala(c, P0);
    EXPECT_TRUE(EscalaValida(e));
    // Vapour pressure of air at 35 g/kg, about 5.398 kPa.
    EXPECT_NEAR(e.ppmax, 101.325 * 0.035 / (0.62198 + 0.035), 1e-12);
    EXPECT_EQ(e.ppmin, 0);
    // Each break names its settings, alike from the settings and the values.
    using A = AjusteEscala;
    // Range faults name both limits; interval faults leave the second slot empty. The last case
    // breaks three rules at once, and its list follows the rules' order, not the order of
    // assignment.
    const struct {
        void (*muda)(ConfigEscala&);
        std::vector<FalhaEscala> falhas;
    } casos[] = {
        {[](ConfigEscala& x) { x.auxtempmax = x.auxtempmin; }, {{A::TempMin, A::TempMax}}},
        {[](ConfigEscala& x) { x.auxtempmin = 120; }, {{A::TempMin, A::TempMax}}},
        {[](ConfigEscala& x) { x.auxtempint = 0; }, {{A::TempInt, {}}}},
        {[](ConfigEscala& x) { x.auxpvaporint = 0; }, {{A::PVaporInt, {}}}},
        {[](ConfigEscala& x) { x.auxrazaomax = 0; }, {{A::RazaoMin, A::RazaoMax}}},
        {[](ConfigEscala& x) { x.auxrazaoint = -1; }, {{A::RazaoInt, {}}}},
        {[](ConfigEscala& x) { x.auxurint = 0; }, {{A::URInt, {}}}},
        {[](ConfigEscala& x) { x.auxentalpiaint = 0; }, {{A::EntalpiaInt, {}}}},
        {[](ConfigEscala& x) { x.auxvolespint = 0; }, {{A::VolEspInt, {}}}},
        {[](ConfigEscala& x) { x.auxtempmin = 120; x.auxvolespint = -15; x.auxtempint = 0; },
         {{A::TempMin, A::TempMax}, {A::TempInt, {}}, {A::VolEspInt, {}}}},
    };
    for (const auto& caso : casos) {
        // A fresh copy keeps one case's break out of the next.
        ConfigEscala x = c;
        caso.muda(x);
        const EscalaGrafico ex = CalculaEscala(x, P0);
        EXPECT_EQ(FalhasDaEscala(x), caso.falhas);
        EXPECT_EQ(FalhasDaEscala(ex), caso.falhas);
        EXPECT_FALSE(EscalaValida(ex));
    }
    EXPECT_TRUE(FalhasDaEscala(c).empty());
    EXPECT_FALSE(EscalaValida(CalculaEscala(ConfigEscala{}, P0)));  // never read: all zero
}
