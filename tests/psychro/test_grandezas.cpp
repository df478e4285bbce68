/*
 * Checks the table of air properties and its unit systems. One state from TBSUR feeds the table
 * tests: rows come from Grandezas() by index or GrandezaDe by id, and Texto and Valor must give
 * the figures expected in SI or inch-pound. DeSI and ParaSI are tested on bare numbers, and
 * ComUnidades on captions alone, without a state.
 */
#include <gtest/gtest.h>

#include <set>

#include "psychro/grandezas.h"
#include "base/numeros.h"

using namespace arvent;

TEST(Grandezas, SiTextsAreTheProgramsOwn) {
    const Estado e = TBSUR(25, 50, 101.325);
    // Read with the same index as the table, so its order must follow Propriedade. UR and UA are
    // stored as fractions and shown as % and g/kg.
    const std::string esperado[] = {
        FormataFixo(e.TBS, 2), FormataFixo(e.TBU, 2), FormataFixo(e.TPO, 2),
        FormataFixo(e.UR * 100, 2), FormataFixo(e.UA * 1000, 2), FormataFixo(e.Patm, 3),
        FormataFixo(e.PVS, 2), FormataFixo(e.PV, 2), FormataFixo(e.E, 2), FormataFixo(e.VE, 3)};
    std::set<std::string_view> chaves;
    for (size_t i = 0; i < kNumPropriedades; ++i) {
        const Grandeza& g = Grandezas()[i];
        EXPECT_EQ(static_cast<size_t>(g.id), i);
        EXPECT_EQ(Texto(g, e, SistemaUnidades::SI), esperado[i]) << g.chave;
        chaves.insert(g.chave);
    }
    EXPECT_EQ(chaves.size(), kNumPropriedades);
}

TEST(Grandezas, InchPoundConversions) {
    using D = Dimensao;
    const auto ip = SistemaUnidades::IP;
    struct Caso { D d; double si, ip; };
    // Enthalpy needs an offset as well as a factor: 23.26 kJ/kg / 2.326 = 10, plus 7.68 gives
    // 17.68 Btu/lb.
    const Caso casos[] = {
        {D::Temperatura, 25, 77}, {D::Temperatura, -40, -40}, {D::Temperatura, 100, 212},
        {D::UmidadeRelativa, 50, 50}, {D::RazaoMistura, 10, 70},
        {D::Pressao, 101.325, 14.6959}, {D::Entalpia, 0, 7.68}, {D::Entalpia, 23.26, 17.68},
        {D::Volume, 1, 16.0185}, {D::Altitude, 304.8, 1000}, {D::Vazao, 1699.011, 1000},
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(DeSI(c.d, ip, c.si), c.ip, 1e-4) << static_cast<int>(c.d);
        // Converts back the computed value, not the rounded c.ip, so the tolerance can be far
        // tighter than above.
        EXPECT_NEAR(ParaSI(c.d, ip, DeSI(c.d, ip, c.si)), c.si, 1e-12);
        EXPECT_EQ(DeSI(c.d, SistemaUnidades::SI, c.si), c.si);
    }
}

TEST(Grandezas, CaptionsTakeTheUnitsOfTheSystem) {
    const auto ip = SistemaUnidades::IP;
    // The ordinal sign º here and the degree sign ° in the next caption are different characters;
    // each must survive the change of unit.
    EXPECT_EQ(ComUnidades("Temperatura de bulbo seco (ºC)", ip), "Temperatura de bulbo seco (ºF)");
    EXPECT_EQ(ComUnidades("Wet-bulb temperature (°C)", ip), "Wet-bulb temperature (°F)");
    EXPECT_EQ(ComUnidades("Razão de mistura (g/kg)", ip), "Razão de mistura (gr/lb)");
    EXPECT_EQ(ComUnidades("Volume específico (m³/kg)", ip), "Volume específico (ft³/lb)");
    EXPECT_EQ(ComUnidades("Vazão de ar (m³/h)", ip), "Vazão de ar (cfm)");
    EXPECT_EQ(ComUnidades("Altitude (m)", ip), "Altitude (ft)");
    EXPECT_EQ(ComUnidades("Entalpia (kJ/kg)", SistemaUnidades::SI), "Entalpia (kJ/kg)");
    EXPECT_EQ(RotuloIngles(GrandezaDe(Propriedade::E), ip), "Enthalpy (Btu/lb)");
    EXPECT_EQ(SistemaDoNome("ip"), ip);
    EXPECT_FALSE(SistemaDoNome("IP").has_value());
}

TEST(Grandezas, TheStateOf25Celsius50PercentInInchPound) {
    const Estado e = TBSUR(25, 50, 101.325);
    const auto ip = SistemaUnidades::IP;
    // 25 · 1.8 + 32 = 77, still written with a decimal comma in inch-pound.
    EXPECT_EQ(Texto(GrandezaDe(Propriedade::TBS), e, ip), "77,00");
    EXPECT_EQ(Texto(GrandezaDe(Propriedade::UR), e, ip), "50,00");
    EXPECT_NEAR(Valor(GrandezaDe(Propriedade::TBU), e, ip), 64.22, 0.01);
    EXPECT_NEAR(Valor(GrandezaDe(Propriedade::UA), e, ip), 69.2, 0.1);
    EXPECT_NEAR(Valor(GrandezaDe(Propriedade::Patm), e, ip), 14.696, 0.001);
}
