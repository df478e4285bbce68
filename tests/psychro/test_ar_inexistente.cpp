// Air that cannot exist, the pressures the program computes with, and
// searches that cannot end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "busca_literal.h"
#include "base/erros.h"
#include "psychro/estado.h"
#include "base/numeros.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {
constexpr double P0 = 101.325;
const double P9300 = PressaoAtmosferica(9300);  // 2,013 kPa
const double P9400 = PressaoAtmosferica(9400);  // 0,949 kPa
}  // namespace

// Every solver, process point and mixing stream whose vapour pressure
// reaches the atmosphere's is refused with the one fault, naming both.
TEST(ArInexistente, EveryPathRefusesIt) {
    struct Caso {
        const char* nome;
        std::function<void()> calcula;
        const char* pv;    // as the message shows it
        const char* patm;
    } casos[] = {
        {"TBSUR 100 °C 100 %", [] { TBSUR(100, 100, P0); }, "101,42", "101,325"},
        {"TBSUR 9400 m", [] { TBSUR(25, 50, P9400); }, "1,59", "0,949"},
        {"TBSTPO saturated", [] { TBSTPO(100, 100, P0); }, "101,42", "101,325"},
        {"TBSTPO 9400 m", [] { TBSTPO(25, 15, P9400); }, "1,71", "0,949"},
        {"TBSTBU saturated", [] { TBSTBU(100, 100, P0); }, "101,42", "101,325"},
        {"TBSTBU wet bulb boils", [] { TBSTBU(102, 100.5, P0); }, "103,25", "101,325"},
        {"heating", [] { AqueceResfria(25, 50, 35, P9400); }, "1,59", "0,949"},
        {"humidification to RH", [] { UmidificaUR(25, 50, 80, P9400); }, "1,59", "0,949"},
        {"humidification to T", [] { UmidificaT(25, 50, 20, P9400); }, "1,59", "0,949"},
        {"its lowest target", [] { MinimoTBSUmidificaT(25, 50, P9400); }, "1,59", "0,949"},
        {"mixing, stream 2",
         [] { MisturaFluxos(25, 50, 1000, 30, 60, 1000, P9300); }, "2,55", "2,013"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.calcula();
            ADD_FAILURE() << "computed";
        } catch (const ErroArInexistente& e) {
            EXPECT_GE(e.PV(), e.Patm());
            EXPECT_EQ(e.TextoPV(), c.pv);
            EXPECT_EQ(e.TextoPatm(), c.patm);
            EXPECT_EQ(std::string(e.what()), std::string("The vapour pressure (") + c.pv +
                                                 " kPa) reaches the atmospheric pressure (" +
                                                 c.patm + " kPa): such air does not exist");
        }
        // Every guard that ends an action on an arithmetic fault ends it here.
        EXPECT_THROW(c.calcula(), ErroAritmetico);
    }
}

// Just below the atmosphere's pressure the air exists, however thin.
TEST(ArInexistente, JustBelowItComputes) {
    const Estado alto = TBSUR(25, 50, P9300);
    EXPECT_EQ(FormataFixo(alto.UA * 1000, 2), "2314,07");
    const Estado quente = TBSUR(99.9, 100, P0);  // 101,05 kPa
    EXPECT_GT(quente.UA, 1);
    EXPECT_TRUE(std::isfinite(quente.VE));
    EXPECT_TRUE(ArExiste(P0 - 1e-9, P0));
    EXPECT_FALSE(ArExiste(P0, P0));
    EXPECT_FALSE(ArExiste(INFINITY, P0));
}

// Pressures above 0 and below 1000 kPa are computed with; everything else is
// refused before solving.
TEST(PressaoAtmosferica, AcceptedRange) {
    struct Caso {
        double altitude;
        bool aceita;
    } casos[] = {
        {0, true},        {8848, true},   {9300, true},      {9489, true},
        {9490, false},    {10000, false}, {-430, true},      {-84495, true},
        {-84496, false},  {-5e18, false}, {-1e300, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altitude);
        EXPECT_EQ(PressaoAtmosfericaAceita(PressaoAtmosferica(c.altitude)), c.aceita);
    }
    EXPECT_FALSE(PressaoAtmosfericaAceita(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(PressaoAtmosfericaAceita(INFINITY));
}

// At 5,3e16 kPa the band the walk looks for is narrower than one rounding
// step of the temperature: the walk used to step by nothing forever (the
// volume line's walk, which ends at a coarser step, at some dry bulbs
// above 128 °C such as 140). Every search now gives up after its bound.
TEST(Busca, StalledSearchesGiveUp) {
    const double P = PressaoAtmosferica(-5e18);
    const double W = UmidadeAbsoluta1(0.5 * PressaoVaporSaturado(25), P);
    const double E = Entalpia(25, W);
    const double W140 = UmidadeAbsoluta1(0.5 * PressaoVaporSaturado(140), P);
    const double V = VolumeESpecifico(140, W140, P);
    struct Caso {
        const char* nome;
        std::function<double()> busca;
        const char* mensagem;
    } casos[] = {
        {"wet bulb, literal", [&] { return TemperaturaUmidaLiteral(25, E, P); },
         "The search found no wet bulb"},
        {"wet bulb", [&] { return TemperaturaUmida(25, E, P); }, "The search found no wet bulb"},
        {"volume, literal", [&] { return TemperaturaEspecificaLiteral(140, V, P); },
         "The search found no saturation temperature on the line of constant specific volume"},
        {"volume", [&] { return TemperaturaEspecifica(140, V, P); },
         "The search found no saturation temperature on the line of constant specific volume"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            const double T = c.busca();
            ADD_FAILURE() << "ended at " << T;
        } catch (const ErroAritmetico& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}
