// arvent-cli clima and ue end to end: the real executable on weather files
// the tests write, its stdout, stderr, exit status, JSON, CSV and workbook.
#include <gtest/gtest.h>


#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "apoio.h"

#include "pacote_teste.h"

namespace {


// A failed exit status is recorded with the program's stderr but doesn't stop the test. Output
// that isn't a JSON object then gives an empty QJsonObject, whose lookups read as "" or 0, so the
// checks after it fail as well instead of crashing.
QJsonObject JsonQt(const Execucao& e) {
    EXPECT_EQ(e.codigo, 0) << e.erro;
    return QJsonDocument::fromJson(QByteArray::fromStdString(e.saida)).object();
}

// An INMET station file in ISO-8859-1 with CRLF: Brasília's first hours of
// 2026 (the first three as published), a row without a dry bulb, and an
// afternoon hour.
std::string Inmet(const teste::PastaTemporaria& pasta) {
    // The bytes are spelled as ISO-8859-1 escapes because this source is UTF-8. Where a hex digit
    // follows an escape, as in "\xB0""C", the literal is split, otherwise the C would be read as
    // part of the escape.
    const std::string arquivo = pasta / "INMET_CO_DF_A001_BRASILIA.CSV";
    std::string s =
        "REGIAO:;CO\r\nUF:;DF\r\nESTACAO:;BRAS\xCDLIA\r\nCODIGO (WMO):;A001\r\nLATITUDE:;-15,78944444\r\n"
        "LONGITUDE:;-47,92583332\r\nALTITUDE:;1160,96\r\nDATA DE FUNDACAO:;07/05/00\r\n"
        "Data;Hora UTC;PRECIPITA\xC7\xC3O TOTAL, HOR\xC1RIO (mm);PRESSAO ATMOSFERICA AO NIVEL DA ESTACAO, HORARIA (mB);"
        "PRESS\xC3O ATMOSFERICA MAX.NA HORA ANT. (AUT) (mB);PRESS\xC3O ATMOSFERICA MIN. NA HORA ANT. (AUT) (mB);"
        "RADIACAO GLOBAL (Kj/m\xB2);TEMPERATURA DO AR - BULBO SECO, HORARIA (\xB0""C);TEMPERATURA DO PONTO DE "
        "ORVALHO (\xB0""C);TEMPERATURA M\xC1XIMA NA HORA ANT. (AUT) (\xB0""C);TEMPERATURA M\xCDNIMA NA HORA ANT. (AUT) "
        "(\xB0""C);TEMPERATURA ORVALHO MAX. NA HORA ANT. (AUT) (\xB0""C);TEMPERATURA ORVALHO MIN. NA HORA ANT. (AUT) "
        "(\xB0""C);UMIDADE REL. MAX. NA HORA ANT. (AUT) (%);UMIDADE REL. MIN. NA HORA ANT. (AUT) (%);UMIDADE RELATIVA "
        "DO AR, HORARIA (%);VENTO, DIRE\xC7\xC3O HORARIA (gr) (\xB0 (gr));VENTO, RAJADA MAXIMA (m/s);VENTO, "
        "VELOCIDADE HORARIA (m/s);\r\n"
        "2026/01/01;0000 UTC;0;887,7;887,7;887,2;;19,9;18,5;20,8;19,8;18,6;18,1;92;85;92;9;4,5;1,1;\r\n"
        "2026/01/01;0100 UTC;0;888,1;888,2;887,7;;18,5;17,7;19,8;18,5;18,4;17,7;95;92;95;305;1,8;,8;\r\n"
        "2026/01/01;0200 UTC;0;888;888,2;888;;18,2;17,5;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;\r\n"
        "2026/01/01;0300 UTC;0;888;888,2;888;;;17,5;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;\r\n"
        "2026/01/01;1300 UTC;0;888;888,2;888;;27,6;16,6;28;27;17;16;55;50;51;301;1,9;1;\r\n";
    teste::GravaBytes(arquivo, s);
    return arquivo;
}

// The batch is at 13 %, so hours whose equilibrium moisture lies above that rewet it and hours
// below dry it. Equation and model are named outright, which keeps the expected figures
// independent of the program's defaults.
const std::vector<std::string> kLote = {"--produto", "Milho", "--equacao", "Henderson modificada", "--umidade",
                                        "13", "--tgrao", "25", "--modelo", "ashrae"};

// Subcommand and file come first, then the batch, then the options of the one test, so a test
// lists just what it changes.
std::vector<std::string> Clima(const std::string& arquivo, std::vector<std::string> mais = {}) {
    std::vector<std::string> a = {"clima", arquivo};
    a.insert(a.end(), kLote.begin(), kLote.end());
    a.insert(a.end(), mais.begin(), mais.end());
    return a;
}

// Expected values are rounded to two decimals, hence the 0.006 tolerance: half a unit of the last
// place and a little slack. bu is the moisture on wet basis and bs the same on dry basis: 14.17 /
// (100 - 14.17) gives 16.5 %.
TEST(UeCli, EquilibrioDoArPorProdutoEEquacao) {
    const struct {
        const char *produto, *equacao, *tbs, *ur;
        double bu, bs;
        const char* metodo;
    } casos[] = {
        {"Milho", "Henderson modificada", "25", "70", 14.17, 16.52, "henderson"},
        {"Milho", "Chung-Pfost modificada", "10", "85", 17.69, 21.50, "chung-pfost"},
        {"Milho", "Oswin modificada", "25", "70", 14.43, 16.86, "oswin"},
        {"Soja", "Halsey modificada", "10", "85", 22.31, 28.71, "halsey"},
    };
    for (const auto& c : casos) {
        // Names the equation in any failure, including one raised inside JsonQt, which all four
        // cases share.
        SCOPED_TRACE(c.equacao);
        const QJsonObject o = JsonQt(Roda({"ue", "--produto", c.produto, "--equacao", c.equacao, "--tbs", c.tbs, "--ur",
                                         c.ur, "--modelo", "ashrae", "--json"}));
        EXPECT_EQ(o["situacao"].toString(), "ok");
        EXPECT_EQ(o["metodo"].toString(), c.metodo);
        EXPECT_NEAR(o["UE"].toDouble(), c.bu, 0.006);
        EXPECT_NEAR(o["UE_bs"].toDouble(), c.bs, 0.006);
    }
    // Another second property: the dew point of 25 °C / 70 % gives the same.
    const QJsonObject t = JsonQt(Roda({"ue", "--produto", "Milho", "--equacao", "Henderson modificada", "--tbs", "25",
                                     "--tpo", "19,1", "--modelo", "ashrae", "--json"}));
    // The dew point is given to one decimal. Its 0.05 °C of rounding is worth about 0.2 points of
    // humidity here, which the 0.3 allows for.
    EXPECT_NEAR(t["UR"].toDouble(), 70, 0.3);
    // Saturated air is taken at 99 % and said so.
    const Execucao s = Roda({"ue", "--produto", "Milho", "--tbs", "25", "--ur", "100"});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_NE(s.saida.find("at 99 %"), std::string::npos) << s.saida;
    // An unknown product is a usage error: status 2 and a message on stderr that quotes the name
    // as typed.
    const Execucao n = Roda({"ue", "--produto", "Nada", "--tbs", "25", "--ur", "50"});
    EXPECT_EQ(n.codigo, 2);
    EXPECT_NE(n.erro.find("no product named 'Nada'"), std::string::npos) << n.erro;
}

TEST(ClimaCli, InmetEmJsonComHorasEMesesLocais) {
    teste::PastaTemporaria pasta;
    const std::string arquivo = Inmet(pasta);
    const QJsonObject o = JsonQt(Roda(Clima(arquivo, {"--json", "--horas"})));
    EXPECT_EQ(o["formato"].toString(), "inmet-2019");
    EXPECT_EQ(o["estacao"].toString(), QString::fromUtf8("BRASÍLIA"));
    EXPECT_EQ(o["produto"].toString(), "Milho");
    EXPECT_EQ(o["equacao"].toString(), "Henderson modificada");
    EXPECT_EQ(o["modelo"].toString(), "ashrae");
    // Five rows are written; the 0300 UTC one has no dry bulb, so it is counted as ignored and
    // left out of the hours.
    EXPECT_EQ(o["horas"].toInt(), 4);
    EXPECT_EQ(o["ignoradas"].toInt(), 1);
    // UTC−3: the first hours are still 2025-12-31.
    const QJsonArray meses = o["meses"].toArray();
    // 0000, 0100 and 0200 UTC become 21:00 to 23:00 of 31 December, and 1300 UTC becomes 10:00 of
    // 1 January: three hours in one month, one in the other. The assertion stops the test before
    // the months are indexed.
    ASSERT_EQ(meses.size(), 2);
    EXPECT_EQ(meses[0].toObject()["mes"].toString(), "2025-12");
    EXPECT_EQ(meses[0].toObject()["horas"].toInt(), 3);
    EXPECT_EQ(meses[1].toObject()["mes"].toString(), "2026-01");
    const QJsonObject total = o["total"].toObject();
    // isNull() holds only for a key that is present with a JSON null; a missing key reads as
    // undefined and fails. The output must therefore keep the field even when it has no value.
    EXPECT_TRUE(total["mes"].isNull());
    EXPECT_TRUE(total["agua_kg_t"].isNull());  // no air flow given
    for (const char* k : {"horas", "resfria", "aera", "seca", "reumedece", "condensa"})
        EXPECT_EQ(total[k].toInt(), meses[0].toObject()[k].toInt() + meses[1].toObject()[k].toInt()) << k;
    // Compared exactly, without a tolerance: the total has to be the same double as the sum of the
    // two printed months, so summing in another way or printing fewer digits can break it.
    EXPECT_EQ(total["vida_usada"].toDouble(), meses[0].toObject()["vida_usada"].toDouble() +
                                                 meses[1].toObject()["vida_usada"].toDouble());

    const QJsonArray horas = o["horas_detalhe"].toArray();
    ASSERT_EQ(horas.size(), 4);
    // Positions count accepted hours, not file rows: with 0300 UTC skipped, index 3 is the 1300
    // UTC row.
    const QJsonObject h1 = horas[1].toObject(), h13 = horas[3].toObject();
    EXPECT_EQ(h1["hora"].toString(), "2025-12-31T22:00:00-03:00");
    // The file's 888,1 mB comes out in kPa.
    EXPECT_DOUBLE_EQ(h1["Patm"].toDouble(), 88.81);
    // The file's own dew point for this hour is 17,7, outside this tolerance. The value expected
    // is the one that follows from 18,5 °C and 95 %.
    EXPECT_NEAR(h1["TPO"].toDouble(), 17.68, 0.005);
    // 19.33 % is above the batch's 13 %, so this hour rewets; the 10.42 % of the afternoon hour is
    // below it, so that one dries.
    EXPECT_NEAR(h1["UE"].toDouble(), 19.33, 0.006);
    EXPECT_EQ(h1["classe"].toString(), "reumedece");
    EXPECT_EQ(h13["hora"].toString(), "2026-01-01T10:00:00-03:00");
    EXPECT_NEAR(h13["UE"].toDouble(), 10.42, 0.006);
    EXPECT_GT(h13["dW"].toDouble(), 0);
    EXPECT_EQ(h13["classe"].toString(), "seca");

    // Told the hours are local at UTC+0, they all fall in January.
    EXPECT_EQ(JsonQt(Roda(Clima(arquivo, {"--json", "--fuso", "0"})))["meses"].toArray().size(), 1);
}

TEST(ClimaCli, VidaSecagemEProdutosSemRegra) {
    teste::PastaTemporaria pasta;
    const std::string arquivo = Inmet(pasta);
    const QJsonObject com = JsonQt(Roda({"clima", arquivo, "--produto", "Milho", "--equacao", "Henderson modificada",
                                       "--umidade", "15", "--tgrao", "25", "--modelo", "ashrae", "--json",
                                       "--vazao-especifica", "2", "--umidade-final", "12"}));
    EXPECT_GT(com["total"].toObject()["agua_kg_t"].toDouble(), 0);
    const QJsonObject sec = com["secagem"].toObject();
    // Water to remove per tonne of grain at 15 %: its 850 kg of dry matter weigh 965.9 kg at 12 %,
    // so 34.09 kg must go.
    EXPECT_NEAR(sec["agua_kg_t"].toDouble(), 1000 * (0.15 - 0.12) / 0.88, 1e-9);
    // Null means the target isn't reached within the hours of the file; alcancavel separately says
    // whether any of the air could bring the grain that far.
    EXPECT_TRUE(sec["horas"].isNull());  // four hours take up little
    EXPECT_TRUE(sec["alcancavel"].toBool());  // 13 UTC air is drier than 12 %
    // 4 hours of 15 % corn at 25 °C, whose storage life is 103,1 days.
    EXPECT_NEAR(com["total"].toObject()["vida_usada"].toDouble(), 4 / (103.1 * 24), 2e-6);

    // Cold grain: the D535 revision and Thompson's multiplier part ways.
    const auto vida = [&](const char* regra) {
        return JsonQt(Roda({"clima", arquivo, "--produto", "Milho", "--umidade", "20", "--tgrao", "4,444444444444", "--vida", regra,
                          "--json"}))["total"]
            .toObject()["vida_usada"]
            .toDouble();
    };
    EXPECT_NEAR(vida("d535"), 4 / (142.4 * 24), 1e-6);  // 40 °F, 20 %
    EXPECT_NEAR(vida("thompson"), 4 / (89.9 * 24), 1e-6);

    // A product without a storage-life rule isn't an error: the run exits with 0, JSON carries a
    // null and the text report says why.
    const Execucao feijao = Roda({"clima", arquivo, "--produto", "Feijão", "--umidade", "13", "--json"});
    const QJsonObject f = JsonQt(feijao);
    EXPECT_TRUE(f["total"].toObject()["vida_usada"].isNull());
    // No --tgrao here, so the report must also state which grain temperature it assumed in its
    // place.
    const Execucao texto = Roda({"clima", arquivo, "--produto", "Feijão", "--umidade", "13"});
    EXPECT_NE(texto.saida.find("no rule for this product"), std::string::npos) << texto.saida;
    EXPECT_NE(texto.saida.find("each local day's mean air temperature (estimated)"), std::string::npos);
    const Execucao soja = Roda({"clima", arquivo, "--produto", "Soja", "--umidade", "11"});
    EXPECT_NE(soja.saida.find("approximate"), std::string::npos) << soja.saida;
}

TEST(ClimaCli, CsvEPlanilha) {
    teste::PastaTemporaria pasta;
    const std::string arquivo = Inmet(pasta);
    const Execucao meses = Roda(Clima(arquivo, {"--csv"}));
    ASSERT_EQ(meses.codigo, 0) << meses.erro;
    // The whole header line is compared, so a renamed, added or reordered column fails, and so
    // would a carriage return before the line feed.
    EXPECT_EQ(meses.saida.substr(0, meses.saida.find('\n')),
              "mes,horas,resfria,aera,seca,reumedece,condensa,aera_seguidas,tbs_media,ur_media,ue_media,agua_kg_t,"
              "vida_usada");
    // The leading line feed ties the match to the start of a row.
    EXPECT_NE(meses.saida.find("\n2025-12,3,"), std::string::npos);
    EXPECT_NE(meses.saida.find("\ntotal,4,"), std::string::npos);
    const Execucao horas = Roda(Clima(arquivo, {"--csv", "--horas"}));
    // Numbers leave with a decimal point although the weather file has commas, since the comma is
    // the separator here.
    EXPECT_NE(horas.saida.find("\n2025-12-31T22:00:00-03:00,18.5,95,"), std::string::npos) << horas.saida;
    // One header and four hours, each ended by a line feed; the hourly CSV has no total row.
    EXPECT_EQ(std::count(horas.saida.begin(), horas.saida.end(), '\n'), 5);

    const std::string xlsx = pasta / "clima.xlsx";
    const Execucao x = Roda(Clima(arquivo, {"--xlsx", xlsx, "--horas"}));
    ASSERT_EQ(x.codigo, 0) << x.erro;
    const auto partes = teste::LePacote(xlsx);
    EXPECT_NE(partes.at("xl/workbook.xml").find("name=\"Resumo\""), std::string::npos);
    EXPECT_NE(partes.at("xl/workbook.xml").find("name=\"Horas\""), std::string::npos);
    const auto resumo = teste::Celulas(partes, "xl/worksheets/sheet1.xml");
    // Row 1 holds the headings, rows 2 and 3 the two months, row 4 the total.
    EXPECT_EQ(resumo.at("A2").texto, "2025-12");
    EXPECT_EQ(teste::Numero(resumo.at("B2")), 3);
    EXPECT_EQ(resumo.at("A4").texto, "Total");
    EXPECT_EQ(teste::Numero(resumo.at("B4")), 4);
    const auto horasPlanilha = teste::Celulas(partes, "xl/worksheets/sheet2.xml");
    // Row 3 is the second hour, 0100 UTC, the same one checked in the JSON and CSV: 18.5 °C and
    // rewetting.
    EXPECT_EQ(horasPlanilha.at("H3").texto, "reumedece");
    EXPECT_NEAR(teste::Numero(horasPlanilha.at("B3")), 18.5, 1e-12);
}

TEST(ClimaCli, EpwComFusoDoArquivo) {
    teste::PastaTemporaria pasta;
    const std::string arquivo = pasta / "golden.epw";
    std::string s =
        "LOCATION,Golden,CO,USA,TMY3,724666,39.74,-105.18,-7.0,1829.0\nDESIGN CONDITIONS,0\nTYPICAL/EXTREME "
        "PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,x\nCOMMENTS 2,x\nDATA "
        "PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
    // EPW numbers hours from 1 to 24 by their end, so hour 1 is the one that starts at 00:00. Only
    // the hour differs between the three rows.
    for (int h = 1; h <= 3; ++h)
        s += "1999,7,1," + std::to_string(h) + ",0,?9,22.0,8.0,40,80600,0,0,0,0,0,0,0,0,0,0,170,2.1,10,9,16.1,3000,9,"
             "999999999,89,0.0310,0,88,0.330,999.0,99.0\n";
    teste::GravaBytes(arquivo, s);
    const QJsonObject o = JsonQt(Roda({"clima", arquivo, "--produto", "Milho", "--umidade", "14", "--json", "--horas"}));
    EXPECT_EQ(o["formato"].toString(), "epw");
    EXPECT_EQ(o["horas"].toInt(), 3);
    // The -07:00 comes from the LOCATION line, as no --fuso is given.
    EXPECT_EQ(o["horas_detalhe"].toArray()[0].toObject()["hora"].toString(), "1999-07-01T00:00:00-07:00");
    // EPW gives pressure in Pa: 80600 is 80.6 kPa.
    EXPECT_DOUBLE_EQ(o["horas_detalhe"].toArray()[0].toObject()["Patm"].toDouble(), 80.6);
}

TEST(ClimaCli, ErrosDeUsoEArquivo) {
    teste::PastaTemporaria pasta;
    const std::string inmet = Inmet(pasta);
    const std::string outro = pasta / "outro.csv";
    teste::GravaBytes(outro, "nome,valor\na,1\n");
    // Each case has one thing wrong, and the text looked for is a fragment of the message that
    // belongs to it. The first file exists but matches no known weather format; the second is
    // never written.
    const struct {
        std::vector<std::string> args;
        const char* mensagem;
    } casos[] = {
        {{"clima", outro, "--produto", "Milho", "--umidade", "13"}, "expected one of"},
        {{"clima", pasta / "nao_ha.csv", "--produto", "Milho", "--umidade", "13"}, "cannot open the weather file"},
        {{"clima", inmet, "--produto", "Milho"}, "needs a weather file, --produto NAME and --umidade M"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "13", "--umidade-final", "12"}, "needs --vazao-especifica"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "13", "--vazao-especifica", "1", "--umidade-final", "14"},
         "below the grain's moisture"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "13", "--json", "--csv"}, "only one of --json, --csv"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "130"}, "--umidade"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "13", "--vida", "x"}, "neither d535 nor thompson"},
        {{"clima", inmet, "--produto", "Milho", "--umidade", "13", "--equacao", "Nenhuma"}, "no equation named"},
    };
    for (const auto& c : casos) {
        const Execucao e = Roda(c.args);
        EXPECT_EQ(e.codigo, 2) << c.mensagem;
        EXPECT_NE(e.erro.find(c.mensagem), std::string::npos) << e.erro;
        // Nothing may reach stdout on an error, so a script that captures it never takes a partial
        // result for a good one.
        EXPECT_TRUE(e.saida.empty()) << c.mensagem;
    }
}

TEST(ClimaCli, AjudaDizCadaOpcaoESeuPadrao) {
    const Execucao e = Roda({"clima", "--help"});
    ASSERT_EQ(e.codigo, 0);
    // The two spaces before the name look for the option as an indented entry of the list, not as
    // a mention within a sentence.
    for (const char* o : {"--produto", "--equacao", "--umidade", "--tgrao", "--ventilador", "--resfriamento",
                          "--urmax", "--faixa", "--margem-orvalho", "--vazao-especifica", "--umidade-final", "--vida",
                          "--fuso", "--modelo", "--alt", "--patm", "--espera-banco", "--json", "--csv", "--xlsx",
                          "--horas"})
        EXPECT_NE(e.saida.find(std::string("  ") + o), std::string::npos) << o;
    // Entries without a closing parenthesis are those where the help text goes on after the
    // default value.
    for (const char* d : {"(default 1;", "(default 5)", "(default 85)", "(default 0,5)", "(default 0)",
                          "(default d535", "(default: INMET -3", "(default arvent)"})
        EXPECT_NE(e.saida.find(d), std::string::npos) << d;
    EXPECT_NE(Roda({"--help"}).saida.find("arvent-cli clima FILE"), std::string::npos);
    EXPECT_EQ(Roda({"ue", "--help"}).codigo, 0);
}

}  // namespace
