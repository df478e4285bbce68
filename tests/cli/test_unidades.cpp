// arvent-cli --unidades ip: every command types and shows inch-pound values
// (°F, gr/lb, psia, Btu/lb, ft³/lb, ft, cfm), and --unidades si is the
// output as it has always been.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "reports/planilha.h"

#include "apoio.h"

namespace {

// The inch-pound units from the SI ones the program shows, by the factors
// users convert with (ASHRAE IP enthalpy: dry air at 0 °F, water at 32 °F).
double F(double c) { return 1.8 * c + 32; }
double C(double f) { return (f - 32) / 1.8; }
const std::map<std::string, double (*)(double)> kParaIP = {
    {"TBS", F},
    {"TBU", F},
    {"TPO", F},
    {"UR", [](double v) { return v; }},
    {"UA", [](double v) { return v * 7; }},
    {"Patm", [](double v) { return v / 6.894757; }},
    {"PVS", [](double v) { return v / 6.894757; }},
    {"PV", [](double v) { return v / 6.894757; }},
    {"E", [](double v) { return v / 2.326 + 7.68; }},
    {"VE", [](double v) { return v * 16.0185; }},
};

// Written with a "," and as many decimals as the IP table gives: pressures
// of vapour four, Patm and VE three, the rest two.
int DecimaisIP(const std::string& k) {
    return k == "PVS" || k == "PV" ? 4 : k == "Patm" || k == "VE" ? 3 : 2;
}

// An IP state object: the SI object's keys (and, for a whole document,
// "unidades"), each number the conversion of the SI one and each text that
// number as shown.
void ConfereEstadoIP(const Json& ip, const Json& si) {
    ASSERT_EQ(ip.objeto().size(),
              kChaves.size() + 1 + ip.objeto().count("unidades") + ip.objeto().count("bulbo"));
    ASSERT_EQ(ip["textos"].objeto().size(), kChaves.size());
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        const double esperado = kParaIP.at(k)(si[k].numero());
        EXPECT_NEAR(ip[k].numero(), esperado, 1e-9 * std::max(1.0, std::fabs(esperado)));
        std::string texto = ip["textos"][k].texto();
        const auto virgula = texto.find(',');
        ASSERT_NE(virgula, std::string::npos);
        EXPECT_EQ(texto.size() - virgula - 1, static_cast<size_t>(DecimaisIP(k)));
        texto[virgula] = '.';
        EXPECT_NEAR(std::strtod(texto.c_str(), nullptr), ip[k].numero(), 0.5 * std::pow(10, -DecimaisIP(k)) + 1e-9);
    }
}

TEST(UnidadesCli, StateInInchPoundIsTheSiStateConverted) {
    const Execucao r = Roda({"estado", "--unidades", "ip", "--tbs", "77", "--ur", "50", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    EXPECT_EQ(j["unidades"].texto(), "ip");
    EXPECT_EQ(j["textos"]["TBS"].texto(), "77,00");
    EXPECT_EQ(j["textos"]["TBU"].texto(), "64,22");
    EXPECT_EQ(j["textos"]["UA"].texto(), "69,26");
    EXPECT_EQ(j["textos"]["Patm"].texto(), "14,696");
    {
        // The JSON is the object of the same state asked in SI, converted.
        const Execucao si = Roda({"estado", "--tbs", "25", "--ur", "50", "--json"});
        ASSERT_EQ(si.codigo, 0);
        ConfereEstadoIP(j, LeJson(si.saida));
    }
    // Each second property and the site typed in IP: a wet bulb and a dew
    // point in °F, the altitude in ft, the pressure in psia.
    struct Caso { std::vector<std::string> ip, si; };
    const std::vector<Caso> casos = {
        {{"--tbs", "95", "--tbu", "75"}, {"--tbs", "35", "--tbu", "23.888888888888889"}},
        {{"--tbs", "50", "--tpo", "40", "--alt", "3000"}, {"--tbs", "10", "--tpo", "4.4444444444444446", "--alt", "914.4"}},
        {{"--tbs", "104", "--ur", "20", "--patm", "12", "--modelo", "ashrae"},
         {"--tbs", "40", "--ur", "20", "--patm", "82.737084", "--modelo", "ashrae"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ip[1] + " " + c.ip[2]);
        std::vector<std::string> ip = {"estado", "--unidades", "ip", "--json"};
        ip.insert(ip.end(), c.ip.begin(), c.ip.end());
        std::vector<std::string> si = {"estado", "--json"};
        si.insert(si.end(), c.si.begin(), c.si.end());
        const Execucao a = Roda(ip), b = Roda(si);
        ASSERT_EQ(a.codigo, 0) << a.erro;
        ASSERT_EQ(b.codigo, 0) << b.erro;
        ConfereEstadoIP(LeJson(a.saida), LeJson(b.saida));
    }
    // The text table: IP labels, IP decimals.
    const Execucao t = Roda({"estado", "--unidades", "ip", "--tbs", "77", "--ur", "50"});
    ASSERT_EQ(t.codigo, 0) << t.erro;
    EXPECT_EQ(Valor(t.saida, "Wet-bulb temperature (°F)"), "64,22");
    EXPECT_EQ(Valor(t.saida, "Mixing ratio (gr/lb)"), "69,26");
    EXPECT_EQ(Valor(t.saida, "Saturation vapour pressure (psia)"), "0,4603");
    EXPECT_EQ(Valor(t.saida, "Enthalpy (Btu/lb)"), "29,32");
    EXPECT_EQ(Valor(t.saida, "Specific volume (ft³/lb)"), "13,746");
}

// Under the ASHRAE model the IP results are PsychroLib's (C version 2.5,
// its IP functions, SetUnitSystem(IP); GetStandardAtmPressure for the
// altitudes), computed once outside this project. Within 0,01 °F, 0,1 gr/lb,
// 0,05 Btu/lb and 0,1 % of the volume. One gap is ASHRAE's own: its IP
// wet-bulb equation is not an exact conversion of the SI one (PsychroLib's
// SI functions give this program's value to the last digit), so the dew
// point of air given by its wet bulb at 95 °F / 75 °F differs by 0,0103 °F
// (and its humidity by 0,014 %: humidities are held to 0,02 %).
TEST(UnidadesCli, AshraeModelAgreesWithPsychroLibInInchPound) {
    struct Caso {
        std::vector<std::string> args;
        double TBU, TPO, UR, UA, E, VE, PV, PVS;
        double tolTPO = 0.01;
    };
    const std::vector<Caso> casos = {
        {{"--tbs", "77", "--ur", "50"}, 64.1961, 56.9552, 50.0000, 69.1670, 29.3016, 13.74439, 0.229828, 0.459656},
        {{"--tbs", "95", "--tbu", "75"}, 75.0000, 66.7592, 39.8162, 98.4563, 38.3164, 14.29946, 0.324998, 0.816246,
         0.015},
        {{"--tbs", "50", "--tpo", "40", "--alt", "3000"}, 44.7797, 40.0000, 68.3435, 40.6099, 18.2841, 14.46998,
         0.121724, 0.178106},
        {{"--tbs", "104", "--ur", "20", "--patm", "12"}, 69.7682, 55.0096, 20.0000, 79.1154, 37.4735, 17.71891,
         0.214176, 1.070880},
        {{"--tbs", "28", "--ur", "80"}, 26.1414, 23.2493, 80.0000, 17.5383, 9.4095, 12.34369, 0.058964, 0.073706},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2] + " " + c.args[3]);
        std::vector<std::string> args = {"estado", "--unidades", "ip", "--modelo", "ashrae", "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        const Json j = LeJson(r.saida);
        EXPECT_NEAR(j["TBU"].numero(), c.TBU, 0.01);
        EXPECT_NEAR(j["TPO"].numero(), c.TPO, c.tolTPO);
        EXPECT_NEAR(j["UR"].numero(), c.UR, 0.02);
        EXPECT_NEAR(j["UA"].numero(), c.UA, 0.1);
        EXPECT_NEAR(j["E"].numero(), c.E, 0.05);
        EXPECT_NEAR(j["VE"].numero(), c.VE, 0.001 * c.VE);
        EXPECT_NEAR(j["PV"].numero(), c.PV, 0.001 * c.PV);
        EXPECT_NEAR(j["PVS"].numero(), c.PVS, 0.001 * c.PVS);
    }
}

// A process typed in IP is the SI process of the converted values: mixing
// ratios in gr/lb, air flows in cfm; its table, flow and refusals in IP.
TEST(UnidadesCli, ProcessInInchPound) {
    struct Caso { std::vector<std::string> ip, si; };
    const std::vector<Caso> casos = {
        {{"umidificacao-rm", "--tbs", "86", "--rm", "56", "--rm2", "84"},
         {"umidificacao-rm", "--tbs", "30", "--rm", "8", "--rm2", "12"}},
        {{"mistura", "--tbs", "89.6", "--ur", "40", "--vazao", "1000", "--tbs2", "75.2", "--ur2", "60", "--vazao2",
          "3000"},
         {"mistura", "--tbs", "32", "--ur", "40", "--vazao", "1699.011", "--tbs2", "24", "--ur2", "60", "--vazao2",
          "5097.033"}},
        {{"aquecimento", "--tbs", "77", "--ur", "50", "--tbs2", "50"},
         {"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ip[0]);
        std::vector<std::string> ip = {"processo"}, si = {"processo"};
        ip.insert(ip.end(), c.ip.begin(), c.ip.end());
        si.insert(si.end(), c.si.begin(), c.si.end());
        ip.insert(ip.end(), {"--unidades", "ip", "--json"});
        si.push_back("--json");
        const Execucao a = Roda(ip), b = Roda(si);
        ASSERT_EQ(a.codigo, 0) << a.erro;
        ASSERT_EQ(b.codigo, 0) << b.erro;
        const Json ja = LeJson(a.saida), jb = LeJson(b.saida);
        EXPECT_EQ(ja["unidades"].texto(), "ip");
        EXPECT_EQ(ja["condensa"].logico(), jb["condensa"].logico());
        ASSERT_EQ(ja["pontos"].lista().size(), jb["pontos"].lista().size());
        for (size_t i = 0; i < ja["pontos"].lista().size(); ++i)
            ConfereEstadoIP(ja["pontos"].lista()[i], jb["pontos"].lista()[i]);
        if (c.ip[0] == "mistura") {
            EXPECT_NEAR(ja["vazao"].numero(), jb["vazao"].numero() / 1.699011, 1e-6);
        }
    }
    const Execucao texto = Roda({"processo", "mistura", "--unidades", "ip", "--tbs", "89.6", "--ur", "40", "--vazao",
                                 "1000", "--tbs2", "75.2", "--ur2", "60", "--vazao2", "3000"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(Valor(texto.saida, "Dry-bulb temperature (°F)"), "89,60");
    EXPECT_NE(texto.saida.find("\nMixture air flow (cfm): 4000,0\n"), std::string::npos) << texto.saida;
    ConfereErro(Roda({"processo", "umidificacao-t", "--unidades", "ip", "--tbs", "86", "--ur", "30", "--tbs2", "40"}),
                2, "cannot be below 64,22 °F here");
}

// --unidades si is the default: every output byte for byte as without it.
// Any other word is bad input.
TEST(UnidadesCli, SiIsTheDefaultAndOtherWordsAreRefused) {
    const std::vector<std::vector<std::string>> casos = {
        {"estado", "--tbs", "25", "--ur", "50", "--json"},
        {"estado", "--tbs", "25", "--tpo", "10", "--alt", "800"},
        {"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "1000", "--tbs2", "24", "--ur2", "60",
         "--vazao2", "3000"},
        {"ure", "--texto", "1-exp(-30/(T+273)/U^2)", "--t", "25", "--u", "0,25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0] + " " + c[1]);
        std::vector<std::string> si = c;
        si.insert(si.end(), {"--unidades", "si"});
        const Execucao a = Roda(c), b = Roda(si);
        EXPECT_EQ(a.codigo, 0) << a.erro;
        EXPECT_EQ(a.saida, b.saida);
        EXPECT_EQ(a.erro, b.erro);
    }
    ConfereErro(Roda({"estado", "--unidades", "us", "--tbs", "25", "--ur", "50"}), 2,
                "option --unidades: 'us' is neither si nor ip");
    // The equation's temperature is in °F too.
    const Execucao ure = Roda({"ure", "--unidades", "ip", "--texto", "1-exp(-30/(T+273)/U^2)", "--t", "77", "--u",
                               "0,25"});
    ASSERT_EQ(ure.codigo, 0) << ure.erro;
    EXPECT_EQ(ure.saida, "0,80025989950407\n");
    // Every command that takes it says so in its help.
    for (const std::vector<std::string>& ajuda :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"estado", "--help"},
                                               {"processo", "--help"},
                                               {"processo", "mistura", "--help"},
                                               {"ure", "--help"},
                                               {"psicrometro", "--help"},
                                               {"equilibrio", "--help"}}) {
        SCOPED_TRACE(ajuda[0]);
        EXPECT_NE(Roda(ajuda).saida.find("--unidades si|ip"), std::string::npos);
    }
}

// A site refused in IP is told in the units typed.
TEST(UnidadesCli, RefusalsOfTheSiteInTheUnitsTyped) {
    ConfereErro(Roda({"estado", "--unidades", "ip", "--tbs", "77", "--ur", "50", "--alt", "40000"}), 2,
                "would be -4,171 psia (the altitude rule holds below about 31132 ft)");
    ConfereErro(Roda({"estado", "--unidades", "ip", "--modelo", "ashrae", "--tbs", "77", "--ur", "50", "--alt",
                      "150000"}),
                2, "the standard atmosphere ends near 145443 ft");
    ConfereErro(Roda({"estado", "--unidades", "ip", "--tbs", "77", "--ur", "50", "--patm", "-1"}), 2,
                "option --patm: the atmospheric pressure must be above 0 and below");
    const Execucao nota = Roda({"estado", "--unidades", "ip", "--tbs", "77", "--ur", "50", "--alt", "16404"});
    ASSERT_EQ(nota.codigo, 0) << nota.erro;
    EXPECT_EQ(nota.erro.rfind("arvent-cli: note: at 16404 ft the program's altitude rule gives ", 0), 0u) << nota.erro;
    EXPECT_NE(nota.erro.find(" psia where the standard atmosphere has "), std::string::npos) << nota.erro;
}

// Text readings in °F: the same humidities as the same readings in °C, the
// heading in °F, the site in psia and ft.
TEST(UnidadesCli, TextReadingsInFahrenheit) {
    PastaTemporaria pasta;
    pasta.Escreve("f.txt", "77,0 64,4\n86 70\n70 75\n");
    pasta.Escreve("c.txt", "25 18\n30 21.111111111111111\n21.111111111111111 23.888888888888889\n");
    const Execucao f = Roda({"psicrometro", pasta / "f.txt", "--unidades", "ip", "--alt", "1000"});
    ASSERT_EQ(f.codigo, 0) << f.erro;
    const auto l = Linhas(f.saida);
    ASSERT_EQ(l.size(), 10u) << f.saida;
    EXPECT_EQ(l[3], "  TBS(ºF)    TBU(ºF)    UR(%)");
    EXPECT_EQ(l[4], "    77,0" + Sp(14) + "64,4" + Sp(11) + "51,23");
    EXPECT_EQ(l[6].substr(l[6].size() - 3), "***");
    EXPECT_EQ(f.erro, "arvent-cli: Computed at 14,173 psia (altitude 1000 ft), model Arvent.\n");

    const Execucao jf = Roda({"psicrometro", pasta / "f.txt", "--unidades", "ip", "--json"});
    const Execucao jc = Roda({"psicrometro", pasta / "c.txt", "--json"});
    ASSERT_EQ(jf.codigo, 0) << jf.erro;
    ASSERT_EQ(jc.codigo, 0) << jc.erro;
    const Json a = LeJson(jf.saida), b = LeJson(jc.saida);
    EXPECT_EQ(a["unidades"].texto(), "ip");
    EXPECT_NEAR(a["Patm"].numero(), 101.325 / 6.894757, 1e-9);
    ASSERT_EQ(a["leituras"].lista().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Json& x = a["leituras"].lista()[i];
        const Json& y = b["leituras"].lista()[i];
        EXPECT_NEAR(C(x["TBS"].numero()), y["TBS"].numero(), 1e-9);
        EXPECT_NEAR(C(x["TBU"].numero()), y["TBU"].numero(), 1e-9);
        EXPECT_NEAR(x["UR"].numero(), y["UR"].numero(), 1e-9);
        EXPECT_EQ(x["marcada"].logico(), y["marcada"].logico());
    }
}

// A workbook in °F: column A read and column C written in °F under
// "TBU (ºF)", as LibreOffice shows it; converted again in SI later, the IP
// heading is an earlier conversion's, not the user's.
TEST(UnidadesCli, WorkbookReadingsInFahrenheit) {
    PastaTemporaria pasta;
    const std::string xlsx = pasta / "l.xlsx";
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"77", "50"}, {"86", "40"}, {"0", "50"}});
    const Execucao r = Roda({"psicrometro", xlsx, "--unidades", "ip", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    EXPECT_EQ(j["unidades"].texto(), "ip");
    const Lista& l = j["leituras"].lista();
    ASSERT_EQ(l.size(), 3u);
    // The wet bulbs of 25 °C and 30 °C air, in °F.
    const Execucao e25 = Roda({"estado", "--tbs", "25", "--ur", "50", "--json"});
    const Execucao e30 = Roda({"estado", "--tbs", "30", "--ur", "40", "--json"});
    const double tbu1 = F(LeJson(e25.saida)["TBU"].numero()), tbu2 = F(LeJson(e30.saida)["TBU"].numero());
    EXPECT_NEAR(l[0]["TBU"].numero(), tbu1, 1e-9);
    EXPECT_NEAR(l[1]["TBU"].numero(), tbu2, 1e-9);
    EXPECT_EQ(l[2]["TBU"].v.index(), 0u);  // a dry bulb of 0 is still no reading
    EXPECT_EQ(j["puladas"].lista().size(), 1u);

    const Execucao texto = Roda({"psicrometro", xlsx, "--unidades", "ip"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(Linhas(texto.saida)[0], "Row  TBS (°F)  UR (%)  TBU (°F)");
    EXPECT_NE(texto.saida.find("a dry bulb of exactly 0 °F was skipped"), std::string::npos) << texto.saida;
    EXPECT_NE(texto.saida.find("Computed at 14,696 psia (altitude 0 ft)"), std::string::npos) << texto.saida;

    if (const auto c = ColunaNoLibreOffice(pasta, "l.xlsx", 2)) {
        ASSERT_GE(c->size(), 3u);
        EXPECT_EQ((*c)[0], "TBU (ºF)");
        EXPECT_NEAR(NumeroCsv((*c)[1]), tbu1, 1e-9);
        EXPECT_NEAR(NumeroCsv((*c)[2]), tbu2, 1e-9);
    }
    const Execucao si = Roda({"psicrometro", xlsx, "--json"});
    ASSERT_EQ(si.codigo, 0) << si.erro;
    EXPECT_EQ(LeJson(si.saida)["leituras"].lista().size(), 3u);
}

// The results workbook in IP: the language file's captions with IP units
// and the values as the IP table shows them, as LibreOffice opens it.
TEST(UnidadesCli, ResultsWorkbookInInchPound) {
    PastaTemporaria pasta;
    const Execucao m = Roda({"processo", "mistura", "--unidades", "ip", "--tbs", "89.6", "--ur", "40", "--vazao",
                             "1000", "--tbs2", "75.2", "--ur2", "60", "--vazao2", "3000", "--xlsx", pasta / "m.xlsx"});
    ASSERT_EQ(m.codigo, 0) << m.erro;
    const auto rotulos = ColunaNoLibreOffice(pasta, "m.xlsx", 0);
    if (!rotulos) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not opened";
    const std::vector<std::string> esperados = {
        "", "Temperatura de bulbo seco (ºF)", "Temperatura de bulbo molhado (ºF)",
        "Temperatura de ponto de orvalho (ºF)", "Umidade relativa (%)", "Razão de mistura (gr/lb)",
        "Pressão atmosférica (psia)", "Pressão de vapor de saturação (psia)", "Pressão parcial de vapor (psia)",
        "Entalpia (Btu/lb)", "Volume específico (ft³/lb)", "Vazão de ar (cfm)"};
    EXPECT_EQ(*rotulos, esperados);
    const auto mistura = ColunaNoLibreOffice(pasta, "m.xlsx", 3);
    ASSERT_TRUE(mistura && mistura->size() == esperados.size());
    const auto numero = [](std::string t) {
        std::replace(t.begin(), t.end(), ',', '.');
        return NumeroCsv(t);
    };
    EXPECT_DOUBLE_EQ(NumeroCsv((*mistura)[1]), numero(Valor(m.saida, "Dry-bulb temperature (°F)", 2)));
    EXPECT_DOUBLE_EQ(NumeroCsv((*mistura)[7]), numero(Valor(m.saida, "Saturation vapour pressure (psia)", 2)));
    EXPECT_DOUBLE_EQ(NumeroCsv((*mistura)[11]), 4000);
}

// The equilibrium curve in IP: the same points, in °F and gr/lb.
TEST(UnidadesCli, EquilibriumCurveInInchPound) {
    const Execucao ip = Roda({"equilibrio", "--produto", "Milho", "--ui", "21", "--unidades", "ip", "--json"});
    const Execucao si = Roda({"equilibrio", "--produto", "Milho", "--ui", "21", "--json"});
    ASSERT_EQ(ip.codigo, 0) << ip.erro;
    ASSERT_EQ(si.codigo, 0) << si.erro;
    const Json a = LeJson(ip.saida), b = LeJson(si.saida);
    EXPECT_EQ(a["unidades"].texto(), "ip");
    EXPECT_NEAR(a["Patm"].numero(), b["Patm"].numero() / 6.894757, 1e-9);
    const Lista &pa = a["pontos"].lista(), &pb = b["pontos"].lista();
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pa.empty());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_NEAR(pa[i]["TBS"].numero(), F(pb[i]["TBS"].numero()), 1e-9);
        EXPECT_EQ(pa[i]["URE"].numero(), pb[i]["URE"].numero());
        EXPECT_NEAR(pa[i]["UA"].numero(), 7 * pb[i]["UA"].numero(), 1e-9);
    }
    EXPECT_EQ(pa[0]["textos"]["TBS"].texto(), "50,00");
    const Execucao texto = Roda({"equilibrio", "--produto", "Milho", "--ui", "21", "--unidades", "ip"});
    EXPECT_NE(texto.saida.find("TBS (°F)  URE (%)  UA (gr/lb)"), std::string::npos) << texto.saida;
    EXPECT_NE(texto.saida.find("14,696 psia"), std::string::npos) << texto.saida;
}

}  // namespace

// The other input pairs and the loads take and give inch-pound values too:
// the same air typed in IP is the SI air, and the loads are its kW in Btu/h.
TEST(UnidadesCli, PairsAndLoadsInInchPound) {
    const Execucao par = Roda({"estado", "--unidades", "ip", "--json", "--modelo", "ashrae",
                               "--tbs", "77", "--rm", "69.17"});
    ASSERT_EQ(par.codigo, 0) << par.erro;
    const Json estado = LeJson(par.saida);
    EXPECT_NEAR(estado["UR"].numero(), 50, 0.05);
    EXPECT_NEAR(estado["UA"].numero(), 69.17, 1e-9);

    const Execucao ip = Roda({"processo", "aquecimento", "--unidades", "ip", "--json", "--tbs", "68",
                              "--ur", "50", "--tbs2", "86", "--vazao", "588.5777078547461"});
    const Execucao si = Roda({"processo", "aquecimento", "--json", "--tbs", "20", "--ur", "50",
                              "--tbs2", "30", "--vazao", "1000"});
    ASSERT_EQ(ip.codigo, 0) << ip.erro;
    ASSERT_EQ(si.codigo, 0) << si.erro;
    const Json dip = LeJson(ip.saida), dsi = LeJson(si.saida);
    const Json& ci = dip["cargas"];
    const Json& cs = dsi["cargas"];
    EXPECT_NEAR(ci["ar_seco"].numero(), cs["ar_seco"].numero() / 0.45359237, 1e-3);
    EXPECT_NEAR(ci["total"].numero(), cs["total"].numero() * 3412.142, 1e-2);
    EXPECT_NEAR(ci["fcs"].numero(), cs["fcs"].numero(), 1e-6);
    const Execucao texto = Roda({"processo", "aquecimento", "--unidades", "ip", "--tbs", "68",
                                 "--ur", "50", "--tbs2", "86", "--vazao", "588.5777078547461"});
    EXPECT_NE(texto.saida.find("Total heat (Btu/h):"), std::string::npos) << texto.saida;
}

// ue types and shows the air in IP and gives the same EMC; clima, whose
// files and rules are SI, refuses IP instead of converting half of it.
TEST(UnidadesCli, GrainCommands) {
    const Execucao ip = Roda({"ue", "--produto", "Milho", "--tbs", "77", "--ur", "70", "--unidades", "ip", "--json"});
    const Execucao si = Roda({"ue", "--produto", "Milho", "--tbs", "25", "--ur", "70", "--json"});
    ASSERT_EQ(ip.codigo, 0) << ip.erro;
    ASSERT_EQ(si.codigo, 0) << si.erro;
    const Json a = LeJson(ip.saida), b = LeJson(si.saida);
    EXPECT_EQ(a["UE"].numero(), b["UE"].numero());
    EXPECT_NEAR(a["TBS"].numero(), 77, 1e-9);
    EXPECT_NEAR(a["Patm"].numero(), 14.696, 1e-3);
    EXPECT_EQ(a["unidades"].texto(), "ip");
    const Execucao clima = Roda({"clima", "dados.csv", "--produto", "Milho", "--umidade", "13", "--unidades", "ip"});
    EXPECT_EQ(clima.codigo, 2);
    EXPECT_NE(clima.erro.find("SI units only"), std::string::npos) << clima.erro;
}
