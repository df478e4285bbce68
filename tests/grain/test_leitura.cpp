// The weather readers on small files the tests write: INMET in ISO-8859-1
// in both forms (missing values, CRLF), EPW, CSV with ";" and ",".
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grain/clima.h"

namespace arvent::grao {
namespace {

namespace fs = std::filesystem;

// UTF-8 of the source to ISO-8859-1, as INMET writes.
std::string Latin1(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = s[i];
        // Recognises the lead byte of a two-byte UTF-8 sequence, which covers the accented
        // letters, ° and ² used here. The bounds test keeps a lead byte at the very end of the
        // string from reading past it.
        if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // Joins the low five bits of the first byte with the low six of the second: É is C3
            // 89, so 3 << 6 | 9 gives C9. The increment consumes the second byte. Characters above
            // U+00FF would lose their high bits.
            r += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F));
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

// Gives each test a folder of its own and two helpers: Escreve puts lines in a file there and
// returns its path, and Le runs the reader over it and gathers all it reports.
class Arquivos : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name together keep tests running at the same time in
        // separate processes out of each other's folders.
        pasta_ = fs::temp_directory_path() / ("arvent_clima_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta_);
    }
    void TearDown() override { fs::remove_all(pasta_); }
    // Lines joined by `fim`.
    std::string Escreve(const std::string& nome, const std::vector<std::string>& linhas, const char* fim = "\n") {
        const fs::path p = pasta_ / nome;
        // Binary mode keeps the line ends exactly as given, so "\r\n" is tested as such on any
        // platform. The last line gets its terminator too, and the stream closes on return, before
        // a reader opens the file.
        std::ofstream o(p, std::ios::binary);
        for (const std::string& l : linhas) o << l << fim;
        return p.string();
    }
    // What one read produced. horas holds just the accepted rows, in file order, so its indexes
    // drift from the file's rows after a refused one; refusals appear only in contagem.
    struct Lido {
        MetaClima meta;
        ContagemLeitura contagem;
        std::vector<HoraClima> horas;
    };
    Lido Le(const std::string& arquivo, OpcoesLeitura o = {}) {
        Lido l;
        // LerClima hands over one hour at a time through the callback. A false return is recorded
        // as a failure, but the test goes on with whatever was gathered.
        EXPECT_TRUE(LerClima(arquivo, o, [&](const HoraClima& h) { l.horas.push_back(h); }, &l.meta, &l.contagem));
        return l;
    }
    fs::path pasta_;
};

// Kept in UTF-8 and passed through Latin1 by the test. The altitude matters beyond the metadata
// checks: the reader falls back on it for hours without pressure.
const std::vector<std::string> kMetaInmet = {
    "REGIAO:;CO", "UF:;DF", "ESTACAO:;BRASÍLIA", "CODIGO (WMO):;A001", "LATITUDE:;-15,78944444",
    "LONGITUDE:;-47,92583332", "ALTITUDE:;1160,96", "DATA DE FUNDACAO:;07/05/00"};
const std::string kColunasInmet =
    "Data;Hora UTC;PRECIPITAÇÃO TOTAL, HORÁRIO (mm);PRESSAO ATMOSFERICA AO NIVEL DA ESTACAO, HORARIA (mB);"
    "PRESSÃO ATMOSFERICA MAX.NA HORA ANT. (AUT) (mB);PRESSÃO ATMOSFERICA MIN. NA HORA ANT. (AUT) (mB);"
    "RADIACAO GLOBAL (Kj/m²);TEMPERATURA DO AR - BULBO SECO, HORARIA (°C);TEMPERATURA DO PONTO DE ORVALHO (°C);"
    "TEMPERATURA MÁXIMA NA HORA ANT. (AUT) (°C);TEMPERATURA MÍNIMA NA HORA ANT. (AUT) (°C);"
    "TEMPERATURA ORVALHO MAX. NA HORA ANT. (AUT) (°C);TEMPERATURA ORVALHO MIN. NA HORA ANT. (AUT) (°C);"
    "UMIDADE REL. MAX. NA HORA ANT. (AUT) (%);UMIDADE REL. MIN. NA HORA ANT. (AUT) (%);"
    "UMIDADE RELATIVA DO AR, HORARIA (%);VENTO, DIREÇÃO HORARIA (gr) (° (gr));VENTO, RAJADA MAXIMA (m/s);"
    "VENTO, VELOCIDADE HORARIA (m/s);";

// Every data row after the first three has one thing wrong, so each fallback and each reason for
// refusal can be told apart in the counts.
TEST_F(Arquivos, InmetDe2019EmLatin1ComFaltasECRLF) {
    std::vector<std::string> l;
    for (const auto& m : kMetaInmet) l.push_back(Latin1(m));
    l.push_back(Latin1(kColunasInmet));
    for (const char* d : {
             "2026/01/01;0000 UTC;0;887,7;887,7;887,2;;19,9;18,5;20,8;19,8;18,6;18,1;92;85;92;9;4,5;1,1;",
             "2026/01/01;0100 UTC;0;888,1;888,2;887,7;;18,5;17,7;19,8;18,5;18,4;17,7;95;92;95;305;1,8;,8;",
             "2026/01/01;0200 UTC;0;888;888,2;888;;18,2;17,5;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;",
             // no dry bulb; humidity from the dew point; too hot; no pressure
             "2026/01/01;0300 UTC;0;888;888,2;888;;;17,5;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;",
             "2026/01/01;0400 UTC;0;888;888,2;888;;18,0;17,5;18,5;18,1;17,8;17,4;96;95;;301;1,9;1;",
             "2026/01/01;0500 UTC;0;888;888,2;888;;60,0;17,5;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;",
             "2026/01/01;0600 UTC;0;;888,2;888;;17,9;17,3;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;",
             "2026/01/01;07x0 UTC;0;888;888,2;888;;17,9;17,3;18,5;18,1;17,8;17,4;96;95;96;301;1,9;1;",
         })
        l.push_back(d);
    OpcoesLeitura o;
    o.modelo = ModeloAr::Ashrae2017;
    const Lido r = Le(Escreve("INMET_CO_DF_A001_BRASILIA.CSV", l, "\r\n"), o);
    EXPECT_EQ(r.meta.formato, FormatoClima::Inmet2019);
    EXPECT_EQ(r.meta.estacao, "BRASÍLIA");  // ISO-8859-1 read, UTF-8 kept
    EXPECT_EQ(r.meta.codigo, "A001");
    EXPECT_DOUBLE_EQ(*r.meta.altitude, 1160.96);
    // No header line states a UTC offset, so the -3 h here is supplied by the reader.
    EXPECT_EQ(r.meta.fusoMinutos, -180);
    // Eight rows less three: 03 h has no dry bulb, 05 h is at 60 °C and 07x0 is no hour. The kept
    // rows are 00, 01, 02, 04 and 06 h, which puts the dew point case at index 3 and the pressure
    // case at index 4.
    ASSERT_EQ(r.horas.size(), 5u);
    EXPECT_EQ(r.contagem.linhas, 8);
    EXPECT_EQ(r.contagem.ignoradas, 3);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::Faltante)], 1);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::ForaDosLimites)], 1);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::Ilegivel)], 1);
    // The first row shows the unit changes: 92 % becomes 0.92 and 887,7 mB becomes 88.77 kPa.
    const HoraClima& h0 = r.horas[0];
    EXPECT_DOUBLE_EQ(h0.TBS, 19.9);
    EXPECT_DOUBLE_EQ(h0.UR, 0.92);
    EXPECT_DOUBLE_EQ(h0.Patm, 88.77);
    EXPECT_EQ(Iso8601(h0), "2025-12-31T21:00:00-03:00");  // UTC−3: still December
    EXPECT_EQ(h0.local.mes, 12);
    EXPECT_TRUE(r.horas[3].urDoOrvalho);
    // The humidity was derived from the file's dew point of 17,5, so working back to the dew point
    // must return the same figure.
    EXPECT_NEAR(r.horas[3].TPO, 17.5, 1e-6);
    EXPECT_EQ(r.horas[4].fontePatm, FontePressao::AltitudeDoArquivo);
    EXPECT_EQ(r.contagem.pressaoDoLocal, 1);
    // The file's dew point and the one from T, RH and p agree.
    ASSERT_TRUE(r.contagem.maiorDiscordanciaTPO.has_value());
    EXPECT_LT(*r.contagem.maiorDiscordanciaTPO, 0.18);
    // A value above zero shows that the comparison took place; the rounded figures in the file
    // cannot agree exactly.
    EXPECT_GT(*r.contagem.maiorDiscordanciaTPO, 0.0);

    // An offset given in the options replaces the reader's own choice, so the same 0000 UTC row
    // now stays on 1 January.
    o.fusoHoras = 0;
    EXPECT_EQ(Iso8601(Le(Escreve("b.csv", l, "\r\n"), o).horas[0]), "2026-01-01T00:00:00+00:00");
}

// The older layout differs in three ways that matter to the reader: -9999 stands for a missing
// value, the hour is written 00:00, and humidity comes before temperature, so columns have to be
// found by their titles.
TEST_F(Arquivos, InmetAteDe2018ComMenos9999EColunasEmOutraOrdem) {
    std::vector<std::string> l = {
        Latin1("REGIÃO:;CO"), "UF:;DF", Latin1("ESTAÇÃO:;BRASILIA"), "CODIGO (WMO):;A001",
        "LATITUDE:;-15,78944444", "LONGITUDE:;-47,92583332", "ALTITUDE:;1160,96",
        Latin1("DATA DE FUNDAÇÃO (YYYY-MM-DD):;2000-05-07"),
        Latin1("DATA (YYYY-MM-DD);HORA (UTC);UMIDADE RELATIVA DO AR, HORARIA (%);RADIACAO GLOBAL (KJ/m²);"
               "TEMPERATURA DO AR - BULBO SECO, HORARIA (°C);TEMPERATURA DO PONTO DE ORVALHO (°C);"
               "PRESSAO ATMOSFERICA AO NIVEL DA ESTACAO, HORARIA (mB);"),
        "2018-01-01;00:00;92;-9999;19,9;18,5;887,7;",
        "2018-01-01;01:00;-9999;-9999;18,5;-9999;888,1;",
        "2018-01-01;02:00;96;-9999;18,2;17,5;-9999;",
    };
    const Lido r = Le(Escreve("antigo.csv", l));
    EXPECT_EQ(r.meta.formato, FormatoClima::Inmet2000);
    EXPECT_EQ(r.meta.estacao, "BRASILIA");
    // The second row lacks both humidity and dew point, leaving nothing to derive the humidity
    // from, and is refused. The third lacks only the pressure, which the altitude replaces.
    ASSERT_EQ(r.horas.size(), 2u);
    EXPECT_DOUBLE_EQ(r.horas[0].UR, 0.92);
    EXPECT_DOUBLE_EQ(r.horas[0].TBS, 19.9);
    EXPECT_DOUBLE_EQ(r.horas[0].Patm, 88.77);
    EXPECT_EQ(r.horas[1].fontePatm, FontePressao::AltitudeDoArquivo);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::Faltante)], 1);
}

// The eight lines that must precede the data in an EPW file. The first one supplies the station
// name, the offset of -7.0 h and the altitude of 1829.0 m checked below.
const std::vector<std::string> kCabecalhoEpw = {
    "LOCATION,Denver Centennial  Golden   Nr,CO,USA,TMY3,724666,39.74,-105.18,-7.0,1829.0",
    "DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,12,-18.8,-15.5",
    "TYPICAL/EXTREME PERIODS,6,Summer - Week Nearest Max Temperature For Period,Extreme,7/ 6,7/12",
    "GROUND TEMPERATURES,3,.5,,,,-0.60,1.34,5.12,8.69,15.46,19.02,20.00,18.20,14.02,8.83,3.71,0.32",
    "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0",
    "COMMENTS 1,Custom/User Format -- WMO#724666; NREL TMY Data Set (2008)",
    "COMMENTS 2, -- Ground temps produced with a standard soil diffusivity",
    "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"};

// Builds one data row. The measured values are strings so that a test can pass the missing-value
// marks, such as 99.9 or 999999, exactly as the file would hold them. Hours run from 1 to 24 and
// pressure is in Pa.
std::string LinhaEpw(int a, int m, int d, int h, const char* T, const char* Td, const char* UR, const char* p) {
    return std::to_string(a) + "," + std::to_string(m) + "," + std::to_string(d) + "," + std::to_string(h) +
           ",0,?9?9?9?9E0?9?9?9?9?9?9?9?9?9?9?9?9?9?9?9*9*9?9*9*9," + T + "," + Td + "," + UR + "," + p +
           ",0,0,257,0,0,0,0,0,0,0,170,2.1,10,9,16.1,3000,9,999999999,89,0.0310,0,88,0.330,999.0,99.0";
}

TEST_F(Arquivos, EpwComFaltasEAnoTipico) {
    std::vector<std::string> l = kCabecalhoEpw;
    l.push_back(LinhaEpw(1999, 1, 1, 1, "-3.0", "-4.0", "92", "80600"));
    l.push_back(LinhaEpw(1999, 1, 1, 2, "-3.0", "-6.0", "77", "80600"));
    l.push_back(LinhaEpw(1999, 1, 1, 3, "-3.0", "99.9", "999", "80600"));   // no humidity
    l.push_back(LinhaEpw(1999, 1, 1, 4, "-2.0", "-6.0", "80", "999999"));   // no pressure
    l.push_back(LinhaEpw(1999, 1, 31, 24, "-2.0", "-6.0", "80", "80600"));
    // A typical year takes February from another year: it follows January.
    l.push_back(LinhaEpw(2005, 2, 1, 1, "-2.0", "-6.0", "80", "80600"));
    const Lido r = Le(Escreve("golden.epw", l));
    EXPECT_EQ(r.meta.formato, FormatoClima::Epw);
    EXPECT_EQ(r.meta.estacao, "Denver Centennial  Golden   Nr");
    EXPECT_DOUBLE_EQ(*r.meta.altitude, 1829.0);
    EXPECT_EQ(r.meta.fusoMinutos, -420);
    // Of six rows only the third is refused, having neither dew point nor humidity. From there on
    // an index in horas is one less than the row's position.
    ASSERT_EQ(r.horas.size(), 5u);
    EXPECT_EQ(r.contagem.ignoradas, 1);
    EXPECT_DOUBLE_EQ(r.horas[0].Patm, 80.6);
    EXPECT_DOUBLE_EQ(r.horas[0].UR, 0.92);
    // Hour 1 covers 00:00–01:00 local standard time.
    EXPECT_EQ(Iso8601(r.horas[0]), "1999-01-01T00:00:00-07:00");
    // 915148800 is 1999-01-01 00:00 UTC, and midnight at seven hours behind UTC comes seven hours
    // later.
    EXPECT_EQ(r.horas[0].utc, 915148800 + 7 * 3600);
    EXPECT_EQ(r.horas[2].fontePatm, FontePressao::AltitudeDoArquivo);
    EXPECT_NEAR(r.horas[2].Patm, 81.2, 0.5);  // 1829 m by the altitude rule
    EXPECT_EQ(Iso8601(r.horas[3]), "1999-01-31T23:00:00-07:00");
    EXPECT_EQ(Iso8601(r.horas[4]), "1999-02-01T00:00:00-07:00");
    // The 2005 row has been moved to 1999, so time advances by one hour from January to February
    // instead of jumping six years. Code that accumulates over the hours relies on this
    // continuity.
    EXPECT_EQ(r.horas[4].utc, r.horas[3].utc + 3600);
}

TEST_F(Arquivos, CsvComPontoEVirgulaEVirgulaDecimal) {
    // The semicolon separates fields here, which leaves the comma free as the decimal mark. "NA"
    // in the second row counts as missing, not as unreadable.
    const Lido r = Le(Escreve("a.csv", {"data_hora;Temperatura (°C);Umidade (%);Pressão (hPa)",
                                         "2026-01-01 00:00;19,9;92;887,7", "2026-01-01 01:00;NA;95;888,1",
                                         "2026-01-01 02:00;18,2;96;888"}));
    EXPECT_EQ(r.meta.formato, FormatoClima::Csv);
    ASSERT_EQ(r.horas.size(), 2u);
    EXPECT_DOUBLE_EQ(r.horas[0].TBS, 19.9);
    EXPECT_DOUBLE_EQ(r.horas[0].UR, 0.92);
    EXPECT_DOUBLE_EQ(r.horas[0].Patm, 88.77);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::Faltante)], 1);
    // With no offset in the file or the options, the times are taken as UTC.
    EXPECT_EQ(Iso8601(r.horas[1]), "2026-01-01T02:00:00+00:00");
    // Date and hour apart, the date day first.
    const Lido d = Le(Escreve("d.csv", {"date;time;temp;ur", "31/01/2026;13:00;20;60", "31/01/2026;1400;20;60"}));
    ASSERT_EQ(d.horas.size(), 2u);
    // 31 can only be a day, and 1400 without a colon is read as 14:00.
    EXPECT_EQ(Iso8601(d.horas[1]), "2026-01-31T14:00:00+00:00");
}

TEST_F(Arquivos, CsvComVirgulaUmidadeEmFracaoEOrvalho) {
    OpcoesLeitura o;
    // The file has no pressure column, so each hour takes this value, and fontePatm records that
    // it came from the user.
    o.PatmUsuario = 90.0;
    const Lido r = Le(Escreve("b.csv", {"datetime,t,rh,td", "2026-01-01T00:00:00-03:00,19.9,0.92,18.5",
                                         "2026-01-01T01:00:00-03:00,18.5,0.95,17.7",
                                         "2026-01-01T02:00:00-03:00,18.5,1.0,17.7"}),
                      o);
    ASSERT_EQ(r.horas.size(), 3u);
    EXPECT_DOUBLE_EQ(r.horas[0].UR, 0.92);
    EXPECT_EQ(r.meta.fusoMinutos, -180);  // the file's own offset
    EXPECT_EQ(Iso8601(r.horas[0]), "2026-01-01T00:00:00-03:00");
    EXPECT_EQ(r.horas[0].fontePatm, FontePressao::Usuario);
    EXPECT_DOUBLE_EQ(r.horas[0].Patm, 90.0);
    // The column holds fractions, so 1.0 means saturated air and not 1 %.
    EXPECT_DOUBLE_EQ(r.horas[2].UR, 1.0);
    ASSERT_TRUE(r.contagem.maiorDiscordanciaTPO.has_value());
    // A site pressure outside the limits computes nothing.
    o.PatmUsuario = 30.0;
    // Reuses the options from above with only the pressure changed. The row itself is sound; the
    // 30 kPa alone makes it count as out of limits.
    const Lido alto = Le(Escreve("d.csv", {"datetime,t,rh", "2026-01-01 00:00,18.5,50"}), o);
    EXPECT_TRUE(alto.horas.empty());
    EXPECT_EQ(alto.contagem.porMotivo[static_cast<int>(MotivoIgnorada::ForaDosLimites)], 1);
    // In percent, 102 % is taken as saturated and 104 % is refused.
    const Lido p = Le(Escreve("c.csv", {"datetime,t,rh", "2026-01-01 00:00,18.5,102", "2026-01-01 01:00,18.5,104",
                                         "2026-01-01 02:00,18.5,50"}));
    // Of 102, 104 and 50 the middle row is dropped. The 102 is kept as 1.0 and counted in
    // urLimitada, so the change leaves a trace.
    ASSERT_EQ(p.horas.size(), 2u);
    EXPECT_DOUBLE_EQ(p.horas[0].UR, 1.0);
    EXPECT_EQ(p.contagem.urLimitada, 1);
    EXPECT_EQ(p.contagem.porMotivo[static_cast<int>(MotivoIgnorada::ForaDosLimites)], 1);
}

TEST_F(Arquivos, CsvDaNasaPowerComBlocoDeCabecalho) {
    // The column titles come only after the block closed by -END HEADER-, the date is spread over
    // four columns, and -999 marks a missing value.
    const Lido r = Le(Escreve("power.csv", {"-BEGIN HEADER-", "NASA/POWER Hourly", "-END HEADER-",
                                             "YEAR,MO,DY,HR,T2M,RH2M,PS", "2026,1,1,0,19.9,92.0,88.77",
                                             "2026,1,1,1,-999,95,88.8", "2026,1,1,2,18.2,96,88.8"}));
    ASSERT_EQ(r.horas.size(), 2u);
    EXPECT_DOUBLE_EQ(r.horas[0].Patm, 88.77);  // kPa by magnitude
    EXPECT_DOUBLE_EQ(r.horas[0].UR, 0.92);
    // The second kept hour is the file's third row, since the -999 row between them was dropped.
    EXPECT_EQ(r.horas[1].local.hora, 2);
}

TEST_F(Arquivos, ArquivoDesconhecidoDizOQueEsperava) {
    // Three different failures: a table without any weather column, station lines with no column
    // titles after them, and an EPW cut short after two header lines.
    for (const auto& [nome, linhas] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"x.csv", {"nome,valor", "a,1"}},
             {"y.csv", {"ESTACAO:;X", "CODIGO:;Y", "linha;qualquer"}},
             {"z.epw", {"LOCATION,X,,,,,1,2,-3,100", "DESIGN CONDITIONS,0"}}}) {
        SCOPED_TRACE(nome);
        try {
            LeitorClima::Abrir(Escreve(nome, linhas));
            // Reached only when Abrir accepts the file, which is itself the failure.
            ADD_FAILURE() << "read";
        } catch (const ErroClima& e) {
            const std::string m = e.what();
            // The short EPW gets wording of its own, so either phrase is accepted. Catching only
            // ErroClima means an exception of another type fails the test.
            EXPECT_TRUE(m.find("expected") != std::string::npos || m.find("an EPW has 8 header lines") !=
                                                                        std::string::npos)
                << m;
        }
    }
    EXPECT_THROW(LeitorClima::Abrir((pasta_ / "nao_existe.csv").string()), ErroClima);
    // A line of a megabyte is one unreadable row, not a megabyte held.
    const Lido r = Le(Escreve("longa.csv", {"datetime;t;rh", "2026-01-01 00:00;20;60", std::string(1 << 20, '7'),
                                             "2026-01-01 01:00;20;60"}));
    // The rows on both sides of the long one must survive, which shows that the reader finds the
    // next line start again after giving up on it.
    EXPECT_EQ(r.horas.size(), 2u);
    EXPECT_EQ(r.contagem.porMotivo[static_cast<int>(MotivoIgnorada::Ilegivel)], 1);
}

TEST_F(Arquivos, AndamentoECancelamento) {
    std::vector<std::string> l = {"datetime;t;rh"};
    for (int k = 0; k < 3000; ++k)  // 125 days from 2026-01-01
        l.push_back("2026-01-01 00:00;20;60");
    for (int k = 0; k < 3000; ++k) {
        const int dia = k / 24, mes = dia < 31 ? 1 : dia < 59 ? 2 : dia < 90 ? 3 : 4;
        const int noMes = dia - (mes == 1 ? 0 : mes == 2 ? 31 : mes == 3 ? 59 : 90) + 1;
        l[k + 1] = "2026-0" + std::to_string(mes) + "-" + std::to_string(noMes) + " " + std::to_string(k % 24) +
                   ":00;20;60";
    }
    const std::string arquivo = Escreve("longo.csv", l);
    std::uint64_t ultimo = 0, total = 0;
    int chamadas = 0;
    Andamento a;
    a.progresso = [&](std::uint64_t lidos, std::uint64_t t) {
        // Progress may repeat a figure but must not go back.
        EXPECT_GE(lidos, ultimo);
        ultimo = lidos;
        total = t;
        ++chamadas;
    };
    // The row callback may be empty and the result pointers null, as a caller that only wants
    // progress would pass them.
    EXPECT_TRUE(LerClima(arquivo, {}, {}, nullptr, nullptr, a));
    // More than one call shows that progress is reported during the read and not only at its end.
    EXPECT_GT(chamadas, 1);
    // The last report must reach the file's full size, otherwise a progress bar would stop short.
    EXPECT_EQ(ultimo, fs::file_size(arquivo));
    EXPECT_EQ(total, ultimo);

    // The reader gets only a pointer to this flag, so the flag must outlive the call. Being
    // atomic, it can also be set from another thread.
    std::atomic<bool> cancelar{false};
    Andamento c;
    c.cancelar = &cancelar;
    int vistas = 0;
    // A cancelled read returns false, which tells it apart from one that reached the end.
    EXPECT_FALSE(LerClima(
        arquivo, {}, [&](const HoraClima&) { if (++vistas == 10) cancelar = true; }, nullptr, nullptr, c));
    // The flag is set while the tenth hour is being delivered, and no eleventh may follow: the
    // reader has to look at it between rows, not once per block.
    EXPECT_EQ(vistas, 10);
}

}  // namespace
}  // namespace arvent::grao
