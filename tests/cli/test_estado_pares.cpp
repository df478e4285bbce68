// arvent-cli estado by any two properties, dry air and the ASHRAE
// processes, run as a script runs them.
#include <gtest/gtest.h>


#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "apoio.h"

namespace {


// EXPECT is used because the ASSERT macros need a function that returns void. After a failed run
// the code goes on, and output that does not parse becomes an empty object, so later lookups fail
// as comparisons instead of crashing.
QJsonObject JsonQt(const Execucao& r) {
    EXPECT_EQ(r.codigo, 0) << r.erro;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.saida)).object();
}

// A missing key gives an undefined value, which turns into "", so an absent text shows up as a
// mismatch with the expected one.
std::string Texto(const QJsonObject& e, const char* chave) {
    return e["textos"].toObject()[chave].toString().toStdString();
}

// Each pair on the command line, under the model it needs: both typed
// values come back in the texts shown.
TEST(EstadoPares, EachPairGivesItsValuesBack) {
    // chaveA and chaveB are keys of "textos", which differ from the option names: --rm comes back
    // as UA, --h as E and --ve as VE. The texts are the typed values in the output format, so 0.87
    // is expected as "0,870" and 1,5 as "1,50".
    struct Caso {
        std::vector<std::string> args;
        const char *chaveA, *textoA, *chaveB, *textoB;
    } casos[] = {
        {{"--tbs", "30", "--rm", "12"}, "TBS", "30,00", "UA", "12,00"},
        {{"--tbs", "30", "--h", "60,5"}, "TBS", "30,00", "E", "60,50"},
        {{"--tbs", "30", "--ve", "0.87"}, "TBS", "30,00", "VE", "0,870"},
        {{"--tpo", "12", "--ur", "50"}, "TPO", "12,00", "UR", "50,00"},
        {{"--h", "60", "--rm", "12"}, "E", "60,00", "UA", "12,00"},
        {{"--ur", "50", "--h", "60"}, "E", "60,00", "UR", "50,00"},
        {{"--modelo", "ashrae", "--tbu", "20", "--ur", "60"}, "TBU", "20,00", "UR", "60,00"},
        {{"--modelo", "ashrae", "--tbu", "20", "--tpo", "15"}, "TBU", "20,00", "TPO", "15,00"},
        {{"--modelo", "ashrae", "--tbu", "20", "--rm", "12", "--alt", "800"}, "TBU", "20,00", "UA", "12,00"},
        {{"--modelo", "ashrae", "--tbs", "-5", "--rm", "1,5"}, "TBS", "-5,00", "UA", "1,50"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"estado"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--json");
        // The second entry from the end of c.args is its last option name, so the first row is
        // traced as "--tbs --rm". Rows that choose a model begin with "--modelo" instead.
        SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 2]);
        const QJsonObject e = JsonQt(Roda(args));
        EXPECT_EQ(Texto(e, c.chaveA), c.textoA);
        EXPECT_EQ(Texto(e, c.chaveB), c.textoB);
    }
    // The text table shows the same state.
    const Execucao t = Roda({"estado", "--tbs", "30", "--rm", "12"});
    EXPECT_EQ(t.codigo, 0);
    // The blanks are part of the match, so this also fixes the column where the value stands.
    EXPECT_NE(t.saida.find("Mixing ratio (g/kg)                  12,00"), std::string::npos) << t.saida;
}

// The rows cover a pair that needs the other model, values no moist air can have, values out of
// range, and a wrong choice of properties. The first pair, --tbu 20 --ur 60, is the one accepted
// under ASHRAE in the test above. Two properties can still be a wrong choice: --h with --ve gets
// the same message as three properties.
TEST(EstadoPares, RefusalsSayWhy) {
    struct Caso {
        std::vector<std::string> args;
        const char* trecho;
    } casos[] = {
        {{"--tbu", "20", "--ur", "60"}, "only under the ASHRAE model"},
        {{"--tbs", "30", "--rm", "40"}, "beyond saturation: saturated air there holds 27,24 g/kg"},
        {{"--tbs", "30", "--h", "10"}, "no moist air has these two values"},
        {{"--modelo", "ashrae", "--tbu", "10", "--tpo", "12"}, "no moist air has these two values"},
        {{"--tbs", "30", "--rm", "-1"}, "cannot be negative"},
        {{"--tpo", "12", "--ur", "120"}, "between 0 and 100 %"},
        {{"--tbs", "25", "--rm", "0"}, "does not compute dry air"},
        {{"--h", "50", "--ve", "0,9"}, "estado takes two properties"},
        {{"--tbs", "30", "--rm", "12", "--h", "50"}, "estado takes two properties"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"estado"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        EXPECT_EQ(r.codigo, 2) << c.trecho;
        EXPECT_EQ(r.erro.rfind("arvent-cli: ", 0), 0u) << r.erro;
        EXPECT_NE(r.erro.find(c.trecho), std::string::npos) << r.erro;
        // Nothing on stdout means that a script reading it cannot take part of a result for an
        // answer.
        EXPECT_TRUE(r.saida.empty());
    }
    // The own model's dry air, in a process too; the message points to ASHRAE.
    const Execucao p = Roda({"processo", "aquecimento", "--tbs", "25", "--ur", "0", "--tbs2", "30"});
    EXPECT_EQ(p.codigo, 2);
    EXPECT_NE(p.erro.find("--modelo ashrae"), std::string::npos) << p.erro;
}

// Dry air is a valid state under ASHRAE, but it has no dew point, so TPO is empty while the other
// properties keep their numbers. The enthalpy can be checked by hand: 1.006 kJ/(kg K) * 25 °C =
// 25,15 kJ/kg.
TEST(EstadoPares, DryAirAndTheWetBulbsWickUnderAshrae) {
    const QJsonObject s = JsonQt(Roda({"estado", "--modelo", "ashrae", "--tbs", "25", "--ur", "0", "--json"}));
    // isNull is false for a missing key, so TPO must be present in the object and hold null.
    EXPECT_TRUE(s["TPO"].isNull());
    EXPECT_EQ(Texto(s, "TPO"), "—");
    EXPECT_EQ(Texto(s, "E"), "25,15");
    EXPECT_EQ(Texto(s, "VE"), "0,845");
    const Execucao t = Roda({"estado", "--modelo", "ashrae", "--tbs", "25", "--ur", "0"});
    EXPECT_NE(t.saida.find("Dew-point temperature (°C)               —"), std::string::npos) << t.saida;
    // 8,203 °C, 16,17 %, 84,556 kPa: the frozen wick's -0,43, not the 0,10 over water.
    const QJsonObject g = JsonQt(Roda({"estado", "--modelo", "ashrae", "--tbs", "8,203", "--ur", "16,17",
                                     "--patm", "84,556", "--json"}));
    EXPECT_EQ(Texto(g, "TBU"), "-0,43");
    // "bulbo" tells which wick the wet bulb was computed for: "gelo" here below freezing, "agua"
    // at 25 °C and 50 %.
    EXPECT_EQ(g["bulbo"].toString(), "gelo");
    EXPECT_EQ(JsonQt(Roda({"estado", "--modelo", "ashrae", "--tbs", "25", "--ur", "50", "--json"}))["bulbo"]
                  .toString(),
              "agua");
    // The program's own model says nothing of it: its output is as it was.
    EXPECT_FALSE(JsonQt(Roda({"estado", "--tbs", "25", "--ur", "50", "--json"})).contains("bulbo"));
}

TEST(EstadoPares, ProcessesUnderAshraeShowTheirOwnPoints) {
    // The streams bring 17,37 g/kg: a mixture at 97 %, no fog.
    const QJsonObject m = JsonQt(Roda({"processo", "mistura", "--modelo", "ashrae", "--tbs", "39.78", "--ur",
                                     "62.88", "--vazao", "1089", "--tbs2", "-1.3", "--ur2", "13.58",
                                     "--vazao2", "648", "--json"}));
    EXPECT_FALSE(m["neblina"].toBool());
    // The array counts from 0, so [2] is point 3, the mixed air.
    const QJsonObject p3 = m["pontos"].toArray()[2].toObject();
    EXPECT_EQ(Texto(p3, "UA"), "17,37");
    EXPECT_EQ(Texto(p3, "UR"), "97,11");
    EXPECT_EQ(Texto(p3, "TBS"), "23,15");
    // Point 2 of the humidification shows the wet bulb that estado gives it.
    const QJsonObject u = JsonQt(Roda({"processo", "umidificacao-rm", "--modelo", "ashrae", "--tbs", "48.32",
                                     "--rm", "19.8", "--rm2", "2.84", "--patm", "98.036", "--json"}));
    const QJsonObject b = u["pontos"].toArray()[1].toObject();
    // 17 significant digits are enough to carry a double through text unchanged, so estado starts
    // from the very temperature of point 2. With fewer digits a difference in the texts could come
    // from rounding instead of from the calculation.
    const QJsonObject e = JsonQt(Roda({"estado", "--modelo", "ashrae", "--tbs",
                                     QString::number(b["TBS"].toDouble(), 'g', 17).toStdString(), "--rm",
                                     "2.84", "--patm", "98.036", "--json"}));
    EXPECT_EQ(Texto(b, "TBU"), Texto(e, "TBU"));
    EXPECT_EQ(Texto(b, "TBU"), "29,76");
    EXPECT_EQ(Texto(b, "E"), Texto(e, "E"));
    // The program's own model in cold air: the point lands on 82,96 %, not at 101 %.
    const QJsonObject f = JsonQt(Roda({"processo", "umidificacao-ur", "--tbs", "-19.63", "--ur", "48.52",
                                     "--ur2", "82.96", "--json"}));
    const QJsonObject f2 = f["pontos"].toArray()[1].toObject();
    EXPECT_EQ(Texto(f2, "UR"), "82,96");
    // The text is rounded to two decimals; the ratio of the vapour pressures checks the same 82,96
    // % to 1e-9.
    EXPECT_NEAR(f2["PV"].toDouble() / f2["PVS"].toDouble(), 0.8296, 1e-9);
    // A wet bulb above the dry bulb is impossible, so this guards the cold state as a whole, not
    // just its humidity.
    EXPECT_GE(f2["TBS"].toDouble(), f2["TBU"].toDouble());
}

TEST(EstadoPares, HelpNamesThePairs) {
    const Execucao r = Roda({"estado", "--help"});
    EXPECT_EQ(r.codigo, 0);
    // Besides the options and pairs, the help must mention the JSON key "bulbo".
    for (const char* o : {"--rm W", "--h H", "--ve V", "--tpo T --ur RH", "--tbu T --tpo T", "\"bulbo\""})
        EXPECT_NE(r.saida.find(o), std::string::npos) << o;
}

}  // namespace

namespace {

TEST(ProcessoCargas, FlowOfTheInletAirGivesTheLoads) {
    const QJsonObject q = JsonQt(Roda({"processo", "aquecimento", "--tbs", "20", "--ur", "50", "--tbs2", "30",
                                     "--vazao", "1000", "--json"}));
    const QJsonArray pontos = q["pontos"].toArray();
    const double v1 = pontos[0].toObject()["VE"].toDouble();
    const double dh = pontos[1].toObject()["E"].toDouble() - pontos[0].toObject()["E"].toDouble();
    const QJsonObject c = q["cargas"].toObject();
    // The flow is in m³/h at the inlet state and VE is per kg of dry air, so the division gives
    // kg/h of dry air. At roughly 0,84 m³/kg, 1000 m³/h is about 1190 kg/h.
    EXPECT_DOUBLE_EQ(c["ar_seco"].toDouble(), 1000 / v1);
    // kg/h times kJ/kg is kJ/h, and dividing by 3600 turns it into kW: 1190 * 10.2 / 3600 is about
    // 3,4 kW.
    EXPECT_NEAR(c["total"].toDouble(), 1000 / v1 * dh / 3600, 1e-12);
    // Heating leaves the moisture as it was, so the whole load is sensible, the water is exactly 0
    // and the ratio exactly 1.
    EXPECT_EQ(c["sensivel"].toDouble(), c["total"].toDouble());
    EXPECT_EQ(c["agua"].toDouble(), 0);
    EXPECT_EQ(c["fcs"].toDouble(), 1);
    // The text names them; a humidifier's water in kg/h, its ratio undefined.
    const Execucao t = Roda({"processo", "umidificacao-rm", "--tbs", "30", "--rm", "8", "--rm2", "12",
                             "--vazao", "2000"});
    EXPECT_EQ(t.codigo, 0);
    // Traced by hand: inlet air at 30 °C and 8 g/kg takes about 0,870 m³/kg, so 2000 m³/h is about
    // 2299 kg/h of dry air, and 4 g/kg more moisture makes 9,197 kg/h.
    EXPECT_NE(t.saida.find("Water (kg/h):               9,197"), std::string::npos) << t.saida;
    EXPECT_NE(t.saida.find("Sensible heat ratio:            —"), std::string::npos) << t.saida;
    // Without a flow nothing changes.
    const Execucao s = Roda({"processo", "aquecimento", "--tbs", "20", "--ur", "50", "--tbs2", "30"});
    EXPECT_EQ(s.saida.find("kW"), std::string::npos);
    const Execucao n = Roda({"processo", "aquecimento", "--tbs", "20", "--ur", "50", "--tbs2", "30",
                             "--vazao", "-5"});
    EXPECT_EQ(n.codigo, 2);
    EXPECT_NE(n.erro.find("cannot be negative"), std::string::npos) << n.erro;
}

}  // namespace
