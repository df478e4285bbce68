// arvent-cli processo serpentina, vapor and evaporativo: their options and
// help, what they write, their refusals, inch-pound input and chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"

namespace {

// Takes its list by value, so the subcommand can be put in front without touching the caller's
// table of cases.
std::vector<std::string> Processo(std::vector<std::string> args) {
    args.insert(args.begin(), "processo");
    return args;
}

// Runs a treatment with --json added at the end and parses what it prints. The exit code is
// checked with EXPECT because ASSERT returns without a value and cannot be used in a function that
// returns one; after a failure the parsing is still tried.
Json RodaJson(const std::vector<std::string>& args) {
    std::vector<std::string> a = Processo(args);
    a.push_back("--json");
    const Execucao r = ::Roda(a);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    return LeJson(r.saida);
}

// Index 0 is the air entering and 1 the air leaving. The result refers into j, so j must be a
// named object that outlives it; at() throws if the point is not there.
const Json& Ponto(const Json& j, size_t i) { return j["pontos"].lista().at(i); }

}  // namespace

TEST(EquipamentosCli, HelpShowsEachKindWithItsSetsOfOptions) {
    const Execucao geral = ::Roda({"processo", "--help"});
    ASSERT_EQ(geral.codigo, 0);
    // The two spaces before and the one after tie the match to an entry of the list, not to the
    // word inside a sentence.
    for (const char* k : {"serpentina", "vapor", "evaporativo"})
        EXPECT_NE(geral.saida.find(std::string("  ") + k + " "), std::string::npos) << k;
    // The pieces include line breaks, so wrapping the help text differently fails this test even
    // with the same words.
    struct {
        const char* tipo;
        std::vector<std::string> trechos;
    } casos[] = {
        {"serpentina", {"(--tadp T --fator-desvio BF", "| --tbs2 T --ur2 RH)", "[--vazao Q]", "\n  or\n",
                        "no\napparatus point"}},
        {"vapor", {"(--rm2 W | --ur2 RH) [--tvapor T]", "(default 100)", "forms fog"}},
        {"evaporativo", {"--efetividade E [--vazao Q]", "t2 = t1 - E·(t1 - wet bulb of point 1)"}},
    };
    for (const auto& c : casos) {
        const Execucao r = ::Roda({"processo", c.tipo, "--help"});
        ASSERT_EQ(r.codigo, 0) << c.tipo;
        for (const std::string& t : c.trechos) EXPECT_NE(r.saida.find(t), std::string::npos) << c.tipo << ": " << t;
    }
    ConfereErro(::Roda({"processo"}), 2, "mistura, serpentina, vapor or evaporativo");
}

TEST(EquipamentosCli, OneSetOfOptionsWhole) {
    // The ways to get a set wrong: none given, two mixed, one left half complete, and an option
    // that belongs to another treatment.
    struct {
        std::vector<std::string> args;
        const char* trecho;
    } casos[] = {
        {{"serpentina", "--tbs", "27", "--ur", "50"}, "needs --tadp and --fator-desvio, or --tbs2 and --ur2"},
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "10", "--fator-desvio", "0.1", "--ur2", "90"},
         "takes either --tadp and --fator-desvio, or --tbs2 and --ur2, not both"},
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "10"}, "missing option --fator-desvio"},
        {{"vapor", "--tbs", "20", "--ur", "50", "--rm2", "9", "--ur2", "60"}, "either --rm2, or --ur2"},
        {{"evaporativo", "--tbs", "35", "--ur", "20"}, "missing option --efetividade"},
        {{"vapor", "--tbs", "20", "--ur", "50", "--rm2", "9", "--tadp", "3"}, "--tadp"},
    };
    for (const auto& c : casos) ConfereErro(::Roda(Processo(c.args)), 2, c.trecho);
}

TEST(EquipamentosCli, CoilWritesItsApparatusPointBypassFactorAndCondensate) {
    // With a bypass factor of 0.15 the outlet lies 15 % of the way from the apparatus point back
    // to the inlet, near 10 + 0.15 * 17 = 12.55 °C.
    const Json j = RodaJson({"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "10", "--fator-desvio", "0.15",
                         "--vazao", "1000"});
    ConfereEstado(j["aparelho"]);
    EXPECT_EQ(j["aparelho"]["TBS"].numero(), 10);
    EXPECT_EQ(j["aparelho"]["UR"].numero(), 100);
    EXPECT_EQ(j["fator_desvio"].numero(), 0.15);
    // The water load is negative when the air loses water; the condensate is the same amount with
    // the sign turned.
    EXPECT_NEAR(j["condensado"].numero(), -j["cargas"]["agua"].numero(), 1e-12);
    EXPECT_GT(j["condensado"].numero(), 0);
    // False although water is removed, so this flag does not tell whether there is condensate.
    EXPECT_FALSE(j["condensa"].logico());

    // Found back from the outlet the text shows the same two numbers.
    const std::string tbs2 = Ponto(j, 1)["textos"]["TBS"].texto(), ur2 = Ponto(j, 1)["textos"]["UR"].texto();
    const Execucao r = ::Roda(Processo({"serpentina", "--tbs", "27", "--ur", "50", "--tbs2", tbs2, "--ur2", ur2}));
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(Valor(r.saida, "Apparatus dew point (°C):"), "10,00");
    EXPECT_EQ(Valor(r.saida, "Bypass factor:"), "0,150");

    // No apparatus point: said in the text, null in JSON.
    const std::vector<std::string> sem = {"serpentina", "--tbs", "27", "--ur", "50", "--tbs2", "30", "--ur2", "30"};
    const Execucao t = ::Roda(Processo(sem));
    ASSERT_EQ(t.codigo, 0);
    EXPECT_NE(t.saida.find("Apparatus dew point: none (the line through points 1 and 2 does not reach saturation)"),
              std::string::npos);
    const Json n = RodaJson(sem);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(n["aparelho"].v));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(n["fator_desvio"].v));
    // A key that is absent throws, whereas the two fields above are present and hold null.
    EXPECT_THROW(n["condensado"], std::runtime_error);  // no flow, no condensate
}

TEST(EquipamentosCli, SteamAndEvaporativeCooler) {
    // The steam's temperature defaults to 100 °C.
    const Json padrao = RodaJson({"vapor", "--tbs", "20", "--ur", "20", "--ur2", "50"});
    const Json cem = RodaJson({"vapor", "--tbs", "20", "--ur", "20", "--ur2", "50", "--tvapor", "100"});
    const Json quente = RodaJson({"vapor", "--tbs", "20", "--ur", "20", "--ur2", "50", "--tvapor", "150"});
    EXPECT_EQ(Ponto(padrao, 1)["E"].numero(), Ponto(cem, 1)["E"].numero());
    // Both runs end at 50 % relative humidity; the hotter steam brings more heat with its water,
    // so the air ends warmer.
    EXPECT_GT(Ponto(quente, 1)["TBS"].numero(), Ponto(cem, 1)["TBS"].numero());
    EXPECT_EQ(Ponto(cem, 1)["textos"]["UR"].texto(), "50,00");
    // Air at 20 °C and normal pressure holds about 15 g/kg, so 25 g/kg cannot stay as vapour: the
    // outlet is exactly saturated and the rest is fog.
    const Json neblina = RodaJson({"vapor", "--tbs", "20", "--ur", "50", "--rm2", "25"});
    EXPECT_TRUE(neblina["neblina"].logico());
    EXPECT_EQ(Ponto(neblina, 1)["UR"].numero(), 100);
    // A humidifier's water with a flow.
    const Json agua = RodaJson({"vapor", "--tbs", "20", "--ur", "20", "--rm2", "7", "--vazao", "1000"});
    EXPECT_GT(agua["cargas"]["agua"].numero(), 0);

    const Json e = RodaJson({"evaporativo", "--tbs", "35", "--ur", "20", "--efetividade", "0.5", "--modelo", "ashrae"});
    const Json &a = Ponto(e, 0), &b = Ponto(e, 1);
    // An effectiveness of 0.5 covers half the way from the dry bulb to the wet bulb of the inlet,
    // while the wet bulb itself stays the same.
    EXPECT_NEAR(b["TBS"].numero(), 35 - 0.5 * (35 - a["TBU"].numero()), 1e-12);
    EXPECT_NEAR(b["TBU"].numero(), a["TBU"].numero(), 1e-6);
}

TEST(EquipamentosCli, RefusalsInTheirOwnWords) {
    // The dew point limit is given in the units of the input: 15.72 °C is 60.30 °F, so 61 °F is
    // refused just as 16 °C is. A bypass factor of 1 is left out because no air would then touch
    // the coil.
    struct {
        std::vector<std::string> args;
        const char* trecho;
    } casos[] = {
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "10", "--fator-desvio", "1"},
         "the bypass factor must be at least 0 and below 1"},
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "16", "--fator-desvio", "0.1"},
         "the apparatus dew point must lie below 15,72 °C, the dew point of point 1"},
        {{"serpentina", "--tbs", "80.6", "--ur", "50", "--tadp", "61", "--fator-desvio", "0.1", "--unidades", "ip"},
         "must lie below 60,30 °F"},
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tbs2", "26", "--ur2", "60"},
         "cannot hold more water than its inlet"},
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tbs2", "12", "--ur2", "101"},
         "relative humidity must be between 0 and 100 %"},
        {{"vapor", "--tbs", "20", "--ur", "50", "--ur2", "40"}, "steam only adds water"},
        {{"evaporativo", "--tbs", "35", "--ur", "20", "--efetividade", "0"},
         "the effectiveness must be above 0 and at most 1"},
        {{"evaporativo", "--tbs", "35", "--ur", "20", "--efetividade", "0.5", "--vazao", "-5"},
         "an air flow cannot be negative"},
        {{"evaporativo", "--tbs", "35", "--ur", "0", "--efetividade", "0.5"},
         "does not compute dry air"},
    };
    for (const auto& c : casos) ConfereErro(::Roda(Processo(c.args)), 2, c.trecho);
}

// Inch-pound input lands on the same treatment: the ratios are the same
// numbers in both systems.
TEST(EquipamentosCli, InchPoundTypesTheSameTreatments) {
    // 1000 cfm is 1699.011 m³/h, and 7 g/kg is 49 grains per pound since a pound has 7000 grains.
    // The steam's 212 °F is the 100 °C that the metric case leaves to the default.
    struct {
        std::vector<std::string> si, ip;
    } casos[] = {
        {{"serpentina", "--tbs", "27", "--ur", "50", "--tadp", "10", "--fator-desvio", "0.15", "--vazao", "1699.011"},
         {"serpentina", "--tbs", "80.6", "--ur", "50", "--tadp", "50", "--fator-desvio", "0.15", "--vazao", "1000"}},
        {{"vapor", "--tbs", "20", "--ur", "20", "--rm2", "7"},
         {"vapor", "--tbs", "68", "--ur", "20", "--rm2", "49", "--tvapor", "212"}},
        {{"evaporativo", "--tbs", "35", "--ur", "20", "--efetividade", "0.8"},
         {"evaporativo", "--tbs", "95", "--ur", "20", "--efetividade", "0.8"}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> ip = c.ip;
        ip.insert(ip.end(), {"--unidades", "ip"});
        const Json s = RodaJson(c.si), i = RodaJson(ip);
        const Json &b = Ponto(s, 1), &d = Ponto(i, 1);
        EXPECT_NEAR(d["TBS"].numero(), b["TBS"].numero() * 1.8 + 32, 1e-9) << c.si[0];
        EXPECT_NEAR(d["UA"].numero(), b["UA"].numero() * 7, 1e-9) << c.si[0];
        // Only the coil has an apparatus point and, given a flow, a condensate; the division by
        // 0.45359237 turns kg into lb.
        if (c.si[0] == "serpentina") {
            EXPECT_NEAR(i["aparelho"]["TBS"].numero(), 50, 1e-9);
            EXPECT_NEAR(i["condensado"].numero(), s["condensado"].numero() / 0.45359237, 1e-9);
        }
    }
}

// Point 2 of each treatment, typed as shown, starts the next one: its point
// 1 shows what point 2 showed.
TEST(EquipamentosCli, EachPoint2StartsTheNextTreatment) {
    // Each entry is a kind followed by its own options; the inlet is put between them in the loop,
    // from the outlet of the step before.
    const std::vector<std::vector<std::string>> cadeia = {
        {"serpentina", "--tadp", "10", "--fator-desvio", "0.15"},
        {"vapor", "--ur2", "95"},
        {"aquecimento", "--tbs2", "30"},
        {"evaporativo", "--efetividade", "0.7"},
        {"serpentina", "--tbs2", "14", "--ur2", "92"},
    };
    std::string tbs = "27", ur = "50";
    const Json* anterior = nullptr;
    std::vector<Json> passos;
    // anterior points into this vector. Without the space reserved for the whole chain, push_back
    // could move the elements and leave that pointer dangling.
    passos.reserve(cadeia.size());
    for (const auto& c : cadeia) {
        std::vector<std::string> a = {c[0], "--tbs", tbs, "--ur", ur};
        a.insert(a.end(), c.begin() + 1, c.end());
        passos.push_back(RodaJson(a));
        const Json& j = passos.back();
        if (anterior) {
            for (const char* k : {"TBS", "UR"})
                EXPECT_EQ(Ponto(j, 0)["textos"][k].texto(), Ponto(*anterior, 1)["textos"][k].texto()) << c[0] << " " << k;
            // The rest follows from the two as shown, within their last decimal.
            EXPECT_NEAR(Ponto(j, 0)["UA"].numero(), Ponto(*anterior, 1)["UA"].numero(), 0.01) << c[0];
        }
        anterior = &j;
        // The displayed text, decimal comma included, is what the next step receives as its
        // options, as if a user had copied it.
        tbs = Ponto(j, 1)["textos"]["TBS"].texto();
        ur = Ponto(j, 1)["textos"]["UR"].texto();
    }
}
