// arvent-cli processo: the air treatments, in text and JSON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "apoio.h"

namespace {

// Each treatment through JSON: the physics that ties its points together
// shows whether the inputs reached the right arguments.
TEST(ProcessoCli, EachTreatmentInJson) {
    struct Caso {
        std::vector<std::string> args;
        // The number of points expected in the answer: the inlet and outlet, or two streams and
        // their mixture.
        size_t pontos;
        bool condensa, neblina;
        // Receives the first two points. It must hold a callable, since calling an empty
        // std::function throws; the mixing row therefore passes a lambda that does nothing, and
        // the tests below check its third point.
        std::function<void(const Json& p1, const Json& p2)> confere;
    };
    const std::vector<Caso> casos = {
        {{"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "35"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // Heating adds no water: UA stays equal up to rounding, while the warmer air could
             // hold more, so UR drops.
             EXPECT_EQ(b["TBS"].numero(), 35);
             EXPECT_DOUBLE_EQ(b["UA"].numero(), a["UA"].numero());
             EXPECT_LT(b["UR"].numero(), 50);
         }},
        {{"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"},
         2,
         true,
         false,
         [](const Json& a, const Json& b) {
             // The target of 10 °C lies below the inlet's dew point, about 14 °C. The air leaves
             // saturated, with its dew point equal to its dry bulb and less water than it had.
             EXPECT_EQ(b["UR"].numero(), 100);
             EXPECT_EQ(b["TPO"].numero(), 10);
             EXPECT_LT(b["UA"].numero(), a["UA"].numero());
         }},
        {{"umidificacao-ur", "--tbs", "25", "--ur", "50", "--ur2", "90"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // Here the final humidity is given. Enthalpy must match exactly, and the evaporating
             // water cools the air.
             EXPECT_EQ(b["UR"].numero(), 90);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_LT(b["TBS"].numero(), 25);
         }},
        {{"umidificacao-rm", "--tbs", "25", "--rm", "8", "--rm2", "11", "--alt", "500"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // The same treatment with the final moisture given. The altitude reaches the pressure
             // by the rule 100.9652 − 0.01064 × 500 = 95.6452, shown as "95,645".
             EXPECT_NEAR(a["UA"].numero(), 8, 1e-9);
             EXPECT_NEAR(b["UA"].numero(), 11, 1e-9);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_EQ(a["textos"]["Patm"].texto(), "95,645");
         }},
        {{"umidificacao-t", "--tbs", "25", "--ur", "50", "--tbs2", "20"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // Now the final temperature is given: cooling at constant enthalpy means that water
             // was added.
             EXPECT_EQ(b["TBS"].numero(), 20);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_GT(b["UA"].numero(), a["UA"].numero());
         }},
        {{"mistura", "--tbs", "40", "--ur", "90", "--vazao", "1000", "--tbs2", "5", "--ur2", "100",
          "--vazao2", "1000"},
         3,
         false,
         true,
         [](const Json&, const Json&) {}},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"processo"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--json");
        // The last argument tells rows of one treatment apart, as in "aquecimento 35" and
        // "aquecimento 10".
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        const Json j = LeJson(r.saida);
        const Lista& p = j["pontos"].lista();
        // Fatal, because the lines below index the first two points.
        ASSERT_EQ(p.size(), c.pontos);
        for (const Json& e : p) ConfereEstado(e);
        EXPECT_EQ(j["condensa"].logico(), c.condensa);
        EXPECT_EQ(j["neblina"].logico(), c.neblina);
        // The flow key belongs to the mixing alone; elsewhere it must be absent, not zero.
        EXPECT_EQ(j.objeto().count("vazao"), c.pontos == 3 ? 1u : 0u);
        // Relies on each row starting with the treatment, "--tbs" and its value, so a new row must
        // keep that order and write the number with a decimal point.
        EXPECT_EQ(p[0]["TBS"].numero(), std::strtod(c.args[2].c_str(), nullptr));
        c.confere(p[0], p[1]);
    }
}

// Both streams are near saturation and far apart in temperature, so the straight mixing line
// between them passes above the curved saturation line. The excess water becomes fog and the
// mixture ends at 100 %. With equal flows the plain mean is (40 + 5) / 2 = 22.5 °C.
TEST(ProcessoCli, MixingWithFogPutsTheMixtureOnTheSaturationCurve) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "40", "--ur", "90", "--vazao", "1000",
                             "--tbs2", "5", "--ur2", "100", "--vazao2", "1000", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    const Json& m = j["pontos"].lista()[2];
    EXPECT_TRUE(j["neblina"].logico());
    EXPECT_EQ(m["UR"].numero(), 100);
    // Between the two streams, and warmer than the plain mean (condensing
    // releases heat).
    EXPECT_GT(m["TBS"].numero(), 22.5);
    EXPECT_LT(m["TBS"].numero(), 40);
}

// By volume the mean is (3 × 30 + 1 × 10) / 4 = 25 °C. The tolerance leaves room for the cold
// stream being denser and so counting slightly more. Swapped flows would give about 15 °C and
// fail.
TEST(ProcessoCli, MixingIsWeightedByEachStreamsFlow) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "30", "--ur", "40", "--vazao", "3000",
                             "--tbs2", "10", "--ur2", "80", "--vazao2", "1000", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    const Json& m = j["pontos"].lista()[2];
    EXPECT_FALSE(j["neblina"].logico());
    // Three parts of the warm stream to one of the cold one (by volume).
    EXPECT_NEAR(m["TBS"].numero(), 25, 0.3);
    // The mixture's volume flow stays near the 4000 m³/h that went in.
    EXPECT_NEAR(j["vazao"].numero(), 4000, 20);
}

// Two streams in the same state must mix into that state, whatever their flows. The second stream
// is typed with "25.0" and "50,0", so both decimal marks have to be read alike.
TEST(ProcessoCli, MixingOfTwoEqualStreamsInText) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "1000",
                             "--tbs2", "25.0", "--ur2", "50,0", "--vazao2", "1500"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_NE(r.saida.find("Point 1"), std::string::npos);
    EXPECT_NE(r.saida.find("Point 3 (mixture)"), std::string::npos);
    // Columns 0 and 1 are the streams, column 2 the mixture.
    for (int coluna = 0; coluna < 3; ++coluna) {
        EXPECT_EQ(Valor(r.saida, "Dry-bulb temperature (°C)", coluna), "25,00");
        EXPECT_EQ(Valor(r.saida, "Enthalpy (kJ/kg)", coluna), "50,34");
    }
    // The streams have the same specific volume, so their flows simply add: 1000 + 1500 = 2500.
    EXPECT_EQ(Valor(r.saida, "Mixture air flow (m³/h):"), "2500,0");
    EXPECT_EQ(Valor(r.saida, "Fog:"), "no");
    EXPECT_EQ(Valor(r.saida, "Condensation:"), "no");
}

TEST(ProcessoCli, CoolingBelowTheDewPointReportsCondensationInText) {
    const Execucao r =
        Roda({"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // Column 1 is the second point, the air after cooling.
    EXPECT_EQ(Valor(r.saida, "Relative humidity (%)", 1), "100,00");
    EXPECT_EQ(Valor(r.saida, "Condensation:"), "yes");
    // The flow line is left out of the text when nothing is mixed, like the key in the JSON.
    EXPECT_EQ(r.saida.find("Mixture air flow"), std::string::npos);
}

}  // namespace
