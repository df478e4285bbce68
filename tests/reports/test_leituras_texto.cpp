#include <gtest/gtest.h>

#include <sstream>

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "base/erros.h"
#include "reports/leituras.h"
#include "pacote_teste.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;

std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::vector<std::string> Converte(const std::string& texto, double Patm = P0) {
    std::istringstream in(texto);
    std::vector<std::string> r;
    ConverteLeiturasTexto(in, Patm, [&](std::string_view l) { r.emplace_back(l); });
    return r;
}

const std::vector<std::string> kCabecalho = {" ", " ", "  Psicrômetros:", "  TBS(ºC)    TBU(ºC)    UR(%)"};
const std::vector<std::string> kFecho = {" ", " ", kNotaLeiturasTexto};

}  // namespace

TEST(LeiturasTexto, ReportOfTheFixtureFile) {
    std::vector<std::string> r;
    ConverteLeiturasTexto(std::string(ARVENT_DADOS_TESTE) + "/leituras.txt", P0,
                          [&](std::string_view l) { r.emplace_back(l); });
    std::vector<std::string> esperado = kCabecalho;
    for (const std::string& l : {
             "    25,0" + Sp(14) + "25,0" + Sp(11) + "100,00",             // equal temperatures
             "    20,0" + Sp(14) + "22,0" + Sp(11) + "118,66***",          // wet bulb above dry bulb
             "    25,0" + Sp(28) + "18,0" + Sp(11) + "50,71",              // two spaces, same numbers
             "    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71"})
        esperado.push_back(l);
    esperado.insert(esperado.end(), kFecho.begin(), kFecho.end());
    EXPECT_EQ(r, esperado);
}

TEST(LeiturasTexto, EmptyFileAndLineEnds) {
    std::vector<std::string> vazio = kCabecalho;
    vazio.insert(vazio.end(), kFecho.begin(), kFecho.end());
    EXPECT_EQ(Converte(""), vazio);
    // Windows line ends and a last line without one read the same.
    EXPECT_EQ(Converte("25,0 18,0\r\n30,5 20,1"), Converte("25,0 18,0\n30,5 20,1\n"));
    EXPECT_EQ(Converte("\xEF\xBB\xBF" "25,0 18,0\r\n"), Converte("25,0 18,0\n"));
    EXPECT_EQ(Converte("30,5 20,1").at(4), "    30,5" + Sp(14) + "20,1" + Sp(11) + "38,33");
}

TEST(LeiturasTexto, BadLineNamesItsNumberAndText) {
    // The quote shows a tab as "\t": in a message it would pass for a space.
    const struct {
        const char* nome;
        const char* linha;
        const char* citacao;
        const char* motivo;
    } casos[] = {
        {"one number", "25,0", "\"25,0\"", "it holds one value"},
        {"not numbers", "abc def", "\"abc def\"", "\"abc\" is an invalid"},
        {"three numbers by tabs", "25,0\t18,0\t17,0", "\"25,0\\t18,0\\t17,0\"", "it holds 3 values"},
        {"two marks in a number", "25,0.5 18,0", "\"25,0.5 18,0\"", "\"25,0.5\" is an invalid"},
        {"thousands separator", "25.0\t1.018,5", "\"25.0\\t1.018,5\"", "\"1.018,5\" is an invalid"},
        {"a header without #", "TBS\tTBU", "\"TBS\\tTBU\"", "\"TBS\" is an invalid"},
        {"a comment after the numbers", "25.0 18.0 # ok", "\"25.0 18.0 # ok\"", "it holds 4 values"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> r;
        std::istringstream in("25,0 18,0\n30,0 20,0\n" + std::string(c.linha) + "\n25,0 18,0\n");
        try {
            ConverteLeiturasTexto(in, P0, [&](std::string_view l) { r.emplace_back(l); });
            FAIL() << "no error";
        } catch (const ErroLeitura& e) {
            EXPECT_EQ(e.linha(), 3);
            EXPECT_EQ(e.falha(), FalhaLeitura::LinhaInvalida);
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("Line 3 (" + std::string(c.citacao) + ")", 0), 0u) << m;
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
            EXPECT_EQ(e.dados(), (std::vector<std::string>{"3", c.citacao}));
        }
        EXPECT_EQ(r.size(), kCabecalho.size() + 2);  // the note never follows a failure
    }
}

// Lines the report's own rule refuses are read as loggers and spreadsheets
// write them, and shown as the two numbers with the program's comma; what
// that rule reads stays as it always was shown.
TEST(LeiturasTexto, LinesAsLoggersWriteThem) {
    const std::string r2518 = "    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71";
    const std::pair<const char*, std::string> casos[] = {
        {"25.0 18.0", r2518},
        {"25.0\t18.0", r2518},
        {"25,0\t18,0", r2518},
        {"25.0 18,0", r2518},
        {"25,0 18.0", r2518},
        {" 25,0 18,0", r2518},
        {"\t25.0\t\t18.0\t", r2518},
        {"25.0    18.0  ", r2518},
        {"2.5e1 1.8E+1", "    2,5e1" + Sp(14) + "1,8E+1" + Sp(11) + "50,71"},
        // The report's own rule: every space widened, a tab kept as read.
        {"25,0  18,0", "    25,0" + Sp(28) + "18,0" + Sp(11) + "50,71"},
        {"25,0\t 18,0", "    25,0\t" + Sp(14) + "18,0" + Sp(11) + "50,71"},
        {"\t25,0 18,0", "    \t25,0" + Sp(14) + "18,0" + Sp(11) + "50,71"},
    };
    for (const auto& [linha, esperada] : casos) {
        SCOPED_TRACE(linha);
        const auto r = Converte(std::string(linha) + "\n");
        ASSERT_EQ(r.size(), kCabecalho.size() + 1 + kFecho.size());
        EXPECT_EQ(r[4], esperada);
    }
}

// A logger's export and a spreadsheet saved as text (tests/reports/dados/
// gera_leituras_texto.py): blank lines and "#" lines are skipped and counted
// after the note; a humidity below 0 is marked as a wet bulb above the dry
// bulb is.
TEST(LeiturasTexto, LoggerAndSpreadsheetFiles) {
    const std::string r2518 = "    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71";
    const std::string r3020 = "    30,5" + Sp(14) + "20,1" + Sp(11) + "38,33";
    const std::string r2022 = "    20,0" + Sp(14) + "22,0" + Sp(11) + "118,66***";
    const std::string r4112 = "    41,2" + Sp(14) + "12,4" + Sp(11) + "-5,58***";
    const struct {
        const char* arquivo;
        std::vector<std::string> leituras;
        std::vector<std::int64_t> linhas;
        const char* ignoradas;
    } casos[] = {
        {"registrador.txt",
         {r2518, r3020, r2022, "    25,0" + Sp(14) + "25,0" + Sp(11) + "100,00", r4112},
         {5, 6, 7, 9, 10}, "Linhas em branco ou de comentário (#) ignoradas: 5."},
        {"planilha_libreoffice.txt", {r2518, r3020, r2022, r4112}, {2, 3, 5, 6},
         "Linhas em branco ou de comentário (#) ignoradas: 2."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        std::vector<std::string> r;
        std::vector<LeituraTexto> lidas;
        ExtrasLeiturasTexto extras;
        extras.leitura = [&](const LeituraTexto& l) {
            lidas.push_back(l);
            EXPECT_EQ(r.size(), kCabecalho.size() + lidas.size() - 1);  // before its report line
        };
        const ResumoLeiturasTexto resumo = ConverteLeiturasTexto(
            std::string(ARVENT_DADOS_TESTE) + "/" + c.arquivo, P0, [&](std::string_view l) { r.emplace_back(l); },
            ModeloAr::Arvent, nullptr, extras);
        std::vector<std::string> esperado = kCabecalho;
        esperado.insert(esperado.end(), c.leituras.begin(), c.leituras.end());
        esperado.insert(esperado.end(), kFecho.begin(), kFecho.end());
        esperado.push_back(c.ignoradas);
        EXPECT_EQ(r, esperado);
        EXPECT_EQ(resumo.leituras, static_cast<std::int64_t>(c.leituras.size()));
        EXPECT_EQ(resumo.marcadas, 2);
        ASSERT_EQ(lidas.size(), c.leituras.size());
        for (size_t i = 0; i < lidas.size(); ++i) {
            EXPECT_EQ(lidas[i].linha, c.linhas[i]);
            EXPECT_EQ(lidas[i].marcada, c.leituras[i].ends_with("***"));
            const std::string ur = Sp(11) + FormataFixo(lidas[i].UR, 2, 5) + (lidas[i].marcada ? "***" : "");
            EXPECT_TRUE(c.leituras[i].ends_with(ur)) << c.leituras[i];
        }
        EXPECT_DOUBLE_EQ(lidas.back().TBS, 41.2);
        EXPECT_DOUBLE_EQ(lidas.back().TBU, 12.4);
    }
    // The window's language words the count; a file that skipped nothing
    // ends with the note, as it always has.
    ExtrasLeiturasTexto ingles;
    ingles.notaIgnoradas = "Lines skipped: %1.";
    std::vector<std::string> r;
    std::istringstream in("# x\n\n \t\n25,0 18,0\n");
    ConverteLeiturasTexto(in, P0, [&](std::string_view l) { r.emplace_back(l); }, ModeloAr::Arvent, nullptr, 0,
                          ingles);
    EXPECT_EQ(r.back(), "Lines skipped: 3.");
    EXPECT_EQ(Converte("25,0 18,0\n").back(), kNotaLeiturasTexto);
}

TEST(LeiturasTexto, ArithmeticFaultKeepsItsTypeAndGainsTheLine) {
    const struct {
        const char* linha;
        const char* motivo;
        FalhaAritmetica tipo;
    } casos[] = {
        {"-273,16 -273,16", "Division by zero", FalhaAritmetica::DivisaoPorZero},  // the kelvin term
        // Air whose vapour pressure would reach the atmosphere's: saturated at
        // the wet bulb, or saturated as read.
        {"102,0 100,5", "reaches the atmospheric pressure (101,325 kPa)", FalhaAritmetica::ArInexistente},
        {"100,0 100,0", "The vapour pressure (101,42 kPa) reaches", FalhaAritmetica::ArInexistente},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        try {
            Converte(std::string("25,0 18,0\n") + c.linha + "\n");
            FAIL() << "no error";
        } catch (const ErroAritmeticoNaLinha& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("Line 2 (\"" + std::string(c.linha) + "\"): ", 0), 0u) << m;
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
            // The window words the fault by its kind and numbers.
            EXPECT_EQ(e.tipo(), c.tipo);
            EXPECT_EQ(e.linha(), 2);
            EXPECT_EQ(e.causa().find("Line"), std::string::npos) << e.causa();
        }
    }
}

// The report comes out while the file is read, one line per line read.
TEST(LeiturasTexto, StreamsLineByLine) {
    // Hands out the input one line per refill and counts the refills.
    struct PorLinha : std::streambuf {
        std::vector<std::string> linhas;
        size_t servidas = 0;
        int_type underflow() override {
            if (servidas == linhas.size()) return traits_type::eof();
            std::string& l = linhas[servidas++];
            setg(l.data(), l.data(), l.data() + l.size());
            return traits_type::to_int_type(l[0]);
        }
    } buf;
    for (int i = 0; i < 50; ++i) buf.linhas.push_back("25,0 18,0\n");
    std::istream in(&buf);
    size_t emitidas = 0;
    ConverteLeiturasTexto(in, P0, [&](std::string_view l) {
        if (l.substr(0, 8) == "    25,0") {
            ++emitidas;
            EXPECT_LE(buf.servidas, emitidas + 1);
        }
    });
    EXPECT_EQ(emitidas, 50u);
}

TEST(LeiturasTexto, MissingFile) {
    teste::PastaTemporaria pasta;
    EXPECT_THROW(ConverteLeiturasTexto(pasta / "none.txt", P0, [](std::string_view) {}), ErroArquivo);
    EXPECT_THROW(ConverteLeiturasTexto(pasta / "", P0, [](std::string_view) {}), ErroArquivo);
}

TEST(LeiturasTexto, PressureBeforeAnyCalculation) {
    // Before any calculation the pressure is 0, at which no air exists; the
    // altitude rule gives the real one.
    EXPECT_THROW(Converte("25,0 18,0", 0), ErroAritmetico);
    EXPECT_DOUBLE_EQ(PressaoLeiturasTexto(0, 850), PressaoAtmosferica(850));
    EXPECT_DOUBLE_EQ(PressaoLeiturasTexto(0, 0), P0);
    EXPECT_DOUBLE_EQ(PressaoLeiturasTexto(95.5, 850), 95.5);
    const std::string a850 = Converte("25,0 18,0", PressaoLeiturasTexto(0, 850)).at(4);
    EXPECT_NE(a850, Converte("25,0 18,0", P0).at(4));
    EXPECT_NE(a850.substr(4 + 4 + 14 + 4 + 11), "0,00");
}

// A line is at most kMaximoLinhaLeitura characters, its line end and a
// first-line byte-order mark not counted; a longer one is refused with its
// number and only the start of its text.
TEST(LeiturasTexto, LineLengthLimit) {
    const std::string cheia = "25" + std::string(kMaximoLinhaLeitura - 4, ' ') + "20";
    ASSERT_EQ(cheia.size(), kMaximoLinhaLeitura);
    struct Caso { const char* nome; std::string texto; long linhaRecusada; };  // 0: accepted
    const Caso casos[] = {
        {"at the limit", cheia + "\n", 0},
        {"at the limit, CR LF", cheia + "\r\n", 0},
        {"at the limit after a byte-order mark", "\xEF\xBB\xBF" + cheia + "\r\n", 0},
        {"at the limit, no line end", cheia, 0},
        {"one more", "x" + cheia + "\n", 1},
        {"one more, no line end", "x" + cheia, 1},
        {"mark on a later line counts", "25 20\n\xEF\xBB\xBF" + cheia + "\n", 2},
        {"after good lines", "25 20\n30 25\n" + std::string(5000, ' ') + "\n25 20\n", 3},
        {"no line end at all", std::string(1 << 20, '7'), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> r;
        std::istringstream in(c.texto);
        try {
            ConverteLeiturasTexto(in, P0, [&](std::string_view l) { r.emplace_back(l); });
            EXPECT_EQ(c.linhaRecusada, 0) << "accepted";
            if (c.linhaRecusada == 0) {
                EXPECT_TRUE(r.at(4).ends_with("63,50")) << r.at(4);
            }
        } catch (const ErroArquivo& e) {
            EXPECT_EQ(e.linha(), c.linhaRecusada);
            const std::string m = e.what();
            EXPECT_NE(m.find("Line " + std::to_string(c.linhaRecusada) + " is longer than 256"),
                      std::string::npos) << m;
            EXPECT_LT(m.size(), 200u) << m;
            EXPECT_EQ(r.size(), kCabecalho.size() + static_cast<size_t>(c.linhaRecusada - 1));
        }
    }
}

// Endless bytes with no line end (a device, a pipe) are refused after no
// more than one line's worth has been read.
TEST(LeiturasTexto, EndlessInputIsReadNoFurtherThanOneLine) {
    struct SemFim : std::streambuf {
        char bloco[64];
        size_t servidos = 0;
        int_type underflow() override {
            std::fill(std::begin(bloco), std::end(bloco), '\0');
            servidos += sizeof bloco;
            setg(bloco, bloco, bloco + sizeof bloco);
            return 0;
        }
    } buf;
    std::istream in(&buf);
    EXPECT_THROW(ConverteLeiturasTexto(in, P0, [](std::string_view) {}), ErroArquivo);
    EXPECT_LE(buf.servidos, kMaximoLinhaLeitura + 2 * sizeof buf.bloco);
}
