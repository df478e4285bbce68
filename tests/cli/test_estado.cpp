// arvent-cli estado: one state from two of its properties, in text and JSON.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apoio.h"

namespace {

// The state is checked twice: as JSON numbers and as the strings under "textos", which carry a
// decimal comma and a fixed number of places, two for most properties here and three for VE and
// Patm.
TEST(EstadoCli, JsonOfTheReferenceState) {
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const Json j = LeJson(r.saida);
    ConfereEstado(j);
    EXPECT_NEAR(j["TBU"].numero(), 17.9, 1e-9);
    // The typed 50 must come back exactly, and so must the pressure when neither --alt nor --patm
    // is given; computed values get a tolerance instead.
    EXPECT_EQ(j["UR"].numero(), 50);
    // 0.005 is half a unit of the last digit shown, so the number agrees with the text "9,89"
    // below.
    EXPECT_NEAR(j["UA"].numero(), 9.89, 0.005);
    EXPECT_EQ(j["Patm"].numero(), 101.325);
    const Json& t = j["textos"];
    EXPECT_EQ(t["TBU"].texto(), "17,90");
    EXPECT_EQ(t["UA"].texto(), "9,89");
    EXPECT_EQ(t["E"].texto(), "50,34");
    EXPECT_EQ(t["VE"].texto(), "0,858");
    EXPECT_EQ(t["Patm"].texto(), "101,325");
    EXPECT_EQ(t["UR"].texto(), "50,00");
}

TEST(EstadoCli, TextOutputOfEachSecondProperty) {
    // esperado is compared as a string, so the number of decimals and the comma are checked along
    // with the value.
    struct Caso { std::vector<std::string> args; std::string rotulo, esperado; };
    const std::vector<Caso> casos = {
        {{"--tpo", "10"}, "Relative humidity (%)", "38,76"},
        {{"--tpo", "10"}, "Wet-bulb temperature (°C)", "16,00"},
        {{"--tpo", "10"}, "Mixing ratio (g/kg)", "7,64"},
        {{"--tbu", "18"}, "Relative humidity (%)", "50,71"},
        {{"--tbu", "18"}, "Wet-bulb temperature (°C)", "18,00"},
        {{"--ur", "50"}, "Dew-point temperature (°C)", "13,89"},
        {{"--ur", "50", "--alt", "1000"}, "Atmospheric pressure (kPa)", "90,325"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"estado", "--tbs", "25"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Several rows share an option, three of them --tpo 10, so the label is needed to tell
        // which row failed.
        SCOPED_TRACE(c.args[0] + " " + c.rotulo);
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(Valor(r.saida, c.rotulo), c.esperado) << r.saida;
    }
}

TEST(EstadoCli, TextOutputIsAlignedOneLinePerProperty) {
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50"});
    ASSERT_EQ(r.codigo, 0);
    std::istringstream linhas(r.saida);
    std::vector<std::string> v;
    // getline drops the line end, so the newline after the last property adds no empty entry to v.
    for (std::string l; std::getline(linhas, l);) v.push_back(l);
    // This has to stop the test when it fails: v[0] is read below and would not exist for empty
    // output.
    ASSERT_EQ(v.size(), 10u);
    // Right-aligned values: every line ends in the same terminal column.
    auto colunas = [](const std::string& s) {
        size_t n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, and skipping them counts characters
        // instead of bytes. "°C" is three bytes, C2 B0 43, but counts as 2.
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    for (const auto& l : v) EXPECT_EQ(colunas(l), colunas(v[0])) << l;
}

TEST(EstadoCli, PointAndCommaAreTheSameDecimalMark) {
    // The altitude is also spelled two ways, --alt=12.5 here and --alt 12,5 below, so equal output
    // covers both ways of attaching a value.
    const Execucao ponto =
        Roda({"estado", "--tbs", "25.5", "--ur", "50.25", "--alt=12.5", "--json"});
    const Execucao virgula =
        Roda({"estado", "--tbs", "25,5", "--ur", "50,25", "--alt", "12,5", "--json"});
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    ASSERT_EQ(virgula.codigo, 0) << virgula.erro;
    EXPECT_EQ(ponto.saida, virgula.saida);
    EXPECT_EQ(LeJson(ponto.saida)["TBS"].numero(), 25.5);
    EXPECT_DOUBLE_EQ(LeJson(ponto.saida)["UR"].numero(), 50.25);
}

TEST(EstadoCli, NegativeValuesAreValuesNotOptions) {
    // Both values begin with a dash, as an option does, and must still be taken as the values of
    // --tbs and --tpo.
    const Execucao r = Roda({"estado", "--tbs", "-5", "--tpo", "-10", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeJson(r.saida)["textos"]["TPO"].texto(), "-10,00");
}

// Where the program's linear altitude rule strays from the standard
// atmosphere, a note on stderr; the result and the exit status stay as they were.
TEST(EstadoCli, NoteOnAnAltitudeFarFromTheStandardAtmosphere) {
    struct Caso { std::vector<std::string> local; bool nota; };
    // 58,405 kPa is the pressure the linear rule gives at 4000 m. Typed with --patm it brings no
    // note, so the note depends on using the rule, not on the pressure reached.
    const std::vector<Caso> casos = {
        {{"--alt", "1000"}, false},
        {{"--alt", "4000"}, true},
        {{"--alt", "-1500"}, true},
        {{"--alt", "4000", "--modelo", "ashrae"}, false},
        {{"--patm", "58,405"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.local[0] + " " + c.local[1] + (c.local.size() > 2 ? " ashrae" : ""));
        std::vector<std::string> args = {"estado", "--tbs", "25", "--ur", "50"};
        args.insert(args.end(), c.local.begin(), c.local.end());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        if (!c.nota) {
            EXPECT_EQ(r.erro, "");
            continue;
        }
        EXPECT_EQ(r.erro.rfind("arvent-cli: note: ", 0), 0u) << r.erro;
        // The first newline is also the last character, which makes the note exactly one line.
        // Empty text is caught by the prefix check above.
        EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << r.erro;
        EXPECT_NE(r.erro.find("--modelo ashrae"), std::string::npos) << r.erro;
        EXPECT_NE(r.erro.find("--patm"), std::string::npos) << r.erro;
    }
    const Execucao a = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "4000"});
    // The note quotes both pressures at 4000 m: 58,405 from the linear rule, which the result
    // keeps using, and 61,640 from the standard atmosphere.
    EXPECT_NE(a.erro.find("58,405 kPa"), std::string::npos) << a.erro;
    EXPECT_NE(a.erro.find("61,640 kPa"), std::string::npos) << a.erro;
    EXPECT_EQ(Valor(a.saida, "Atmospheric pressure (kPa)"), "58,405") << a.saida;
    // The same note from a process.
    const Execucao p = Roda({"processo", "aquecimento", "--tbs", "20", "--ur", "50", "--tbs2", "30",
                             "--alt", "4000"});
    ASSERT_EQ(p.codigo, 0) << p.erro;
    EXPECT_EQ(p.erro.rfind("arvent-cli: note: ", 0), 0u) << p.erro;
}

}  // namespace
