/*
 * Checks the three state solvers, then the two rule functions that screen the window's inputs. The
 * solver tests build states at one pressure and compare them as formatted text, as exact numbers
 * or within a tolerance. The two sides report bad input differently: a solver throws, while a rule
 * returns an optional refusal that is empty when the input passes. The rules tests call no solver,
 * so an accepted input is not thereby shown to be solvable.
 */
#include <gtest/gtest.h>

#include "base/erros.h"
#include "psychro/estado.h"
#include "base/numeros.h"

using namespace arvent;

namespace {
constexpr double P0 = 101.325;
}

// The three solvers on the states the program is checked against, read as
// the window shows them.
TEST(Solvers, ExampleStatesAsShown) {
    struct Caso {
        const char* nome;
        Estado s;
        // Expected texts with a decimal comma; nullptr leaves a value unchecked. The loop compares
        // tbu and ur without a null test, so every row must supply both.
        const char *tbu, *tpo, *ur, *ua, *e, *ve;
    } casos[] = {
        {"TBS 25, UR 50", TBSUR(25, 50, P0), "17,90", "13,89", "50,00", "9,89", "50,34", "0,858"},
        {"TBS 25, TBU 18", TBSTBU(25, 18, P0), "18,00", nullptr, "50,71", "10,04", nullptr, nullptr},
        {"TBS 25, TPO 10", TBSTPO(25, 10, P0), "16,00", "10,00", "38,76", "7,64", "44,60", nullptr},
        {"TBS 20, TBU 20", TBSTBU(20, 20, P0), "20,00", "20,00", "100,00", nullptr, nullptr, nullptr},
        {"TBS 20, UR 100", TBSUR(20, 100, P0), "20,00", "20,00", "100,00", nullptr, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(FormataFixo(c.s.TBU, 2), c.tbu);
        if (c.tpo) { EXPECT_EQ(FormataFixo(c.s.TPO, 2), c.tpo); }
        // The solver takes UR in percent but the state holds a fraction: 50 goes in, 0.5 is
        // stored, and × 100 shows "50,00".
        EXPECT_EQ(FormataFixo(c.s.UR * 100, 2), c.ur);
        if (c.ua) { EXPECT_EQ(FormataFixo(c.s.UA * 1000, 2), c.ua); }
        if (c.e) { EXPECT_EQ(FormataFixo(c.s.E, 2), c.e); }
        if (c.ve) { EXPECT_EQ(FormataFixo(c.s.VE, 3), c.ve); }
        EXPECT_EQ(FormataFixo(c.s.Patm, 3), "101,325");
    }
    const Estado s = TBSUR(25, 50, P0);
    EXPECT_EQ(FormataFixo(s.PVS, 2), "3,17");
    // At 50 % PV is half of PVS, halved before rounding: a PVS just above 3.17 gives just above
    // 1.585, hence "1,59".
    EXPECT_EQ(FormataFixo(s.PV, 2), "1,59");
}

TEST(Solvers, SaturatedPathsSkipTheFormulas) {
    const Estado a = TBSTBU(20, 20, P0);
    EXPECT_EQ(a.UR, 1);
    EXPECT_EQ(a.TPO, 20);  // not the Magnus inverse, which would differ slightly
    const Estado b = TBSTPO(20, 20, P0);
    EXPECT_EQ(b.TBU, 20);
    EXPECT_EQ(b.PV, b.PVS);
}

TEST(Solvers, DewPointBelowZeroUsesIce) {
    // The air is at 10 °C, so the ice branch must be chosen by the dew point, not by the dry bulb.
    const Estado s = TBSTPO(10, -5, P0);
    EXPECT_NEAR(s.PV, 0.4015, 1e-3);  // ice-branch saturation pressure at -5 °C
}

TEST(Solvers, FaultsReachTheCaller) {
    // RegraPontoEstado accepts 0 %, so this throw is what stops dry air here.
    EXPECT_THROW(TBSUR(25, 0, P0), ErroAritmetico);       // no dew point for dry air
    EXPECT_THROW(TBSTBU(40, 5, P0), ErroAritmetico);      // negative mixing ratio
    EXPECT_THROW(TBSUR(1000, 50, P0), ErroPressaoVaporSaturado);
}

TEST(Regras, StatePointInputs) {
    using SP = SegundaPropriedade;
    using R = Recusa;
    // The limits themselves pass: TBU 20 at TBS 20 is accepted, 20.01 refused. With Nenhuma the
    // second value is ignored, even 999.
    const std::optional<R> passa;
    struct { SP tipo; double tbs, p2; std::optional<R> recusa; } casos[] = {
        {SP::TBU, 20, 20.01, R::TBUAcimaDaTBS}, {SP::TBU, 20, 20, passa},
        {SP::TPO, 20, 20.01, R::TPOAcimaDaTBS}, {SP::TPO, 20, 20, passa},
        {SP::UR, 20, 100.5, R::URForaDaFaixa},  {SP::UR, 20, -1, R::URForaDaFaixa},
        {SP::UR, 20, 0, passa},                 {SP::UR, 20, 100, passa},
        {SP::Nenhuma, 20, 999, passa},
    };
    for (const auto& c : casos) EXPECT_EQ(RegraPontoEstado(c.tipo, c.tbs, c.p2), c.recusa) << c.p2;
}

// The refusal depends on the process: p12 = 150 gives UR1ForaDaFaixa for UmidificacaoT but
// URForaDaFaixa for Mistura. UmidificacaoRM lets -5 through, and two zero flows pass in a mixing.
TEST(Regras, ProcessInputs) {
    using P = Processo;
    // p12, p21, p13, p22, p23 as the window reads them.
    struct { P processo; double p12, p21, p13, p22, p23; std::optional<Recusa> recusa; } casos[] = {
        {P::AquecimentoResfriamento, 101, 30, 0, 0, 0, Recusa::UR1ForaDaFaixa},
        {P::AquecimentoResfriamento, 100, -500, 0, 0, 0, std::nullopt},
        {P::UmidificacaoUR, 50, 100.1, 0, 0, 0, Recusa::URForaDaFaixa},
        {P::UmidificacaoUR, -1, 50, 0, 0, 0, Recusa::URForaDaFaixa},
        {P::UmidificacaoRM, -5, -5, 0, 0, 0, std::nullopt},
        {P::UmidificacaoT, 150, 35, 0, 0, 0, Recusa::UR1ForaDaFaixa},
        {P::UmidificacaoT, -0.1, 35, 0, 0, 0, Recusa::UR1ForaDaFaixa},
        {P::UmidificacaoT, 100, 35, 0, 0, 0, std::nullopt},
        {P::Mistura, 150, 24, 1000, 50, 500, Recusa::URForaDaFaixa},
        {P::Mistura, 40, 24, 1000, 100.5, 500, Recusa::URForaDaFaixa},
        {P::Mistura, 40, 24, -1, 50, 500, Recusa::VazaoNegativa},
        {P::Mistura, 40, 24, 1000, 50, -0.5, Recusa::VazaoNegativa},
        {P::Mistura, 0, -40, 0, 100, 0, std::nullopt},
    };
    for (const auto& c : casos) {
        const auto r = RegraProcesso(c.processo, c.p12, c.p21, c.p13, c.p22, c.p23);
        EXPECT_EQ(r, c.recusa)
            << static_cast<int>(c.processo) << " " << c.p12 << " " << c.p13 << " " << c.p22;
    }
}
