// arvent-cli psicrometro: psychrometer readings converted from text files,
// workbooks, pipes and standard input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pacote_teste.h"
#include "reports/planilha.h"

#include "apoio.h"

namespace {

const std::vector<std::string> kCabecalhoTexto = {" ", " ", "  Psicrômetros:",
                                                  "  TBS(ºC)    TBU(ºC)    UR(%)"};

const std::string kNota =
    "*** Os valores de TBS e TBU fornecidos nestas linhas não são válidos. O valor da "
    "temperatura de bulbo seco deve ser maior que o valor da temperatura de bulbo úmido.";

TEST(PsicrometroCli, TextFileReport) {
    PastaTemporaria pasta;
    pasta.Escreve("leituras.txt", "25,0 18,0\n20,0 22,0\n25,0 25,0\n");
    const Execucao r = Roda({"psicrometro", pasta / "leituras.txt"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // The report is the program's own; the site it was computed at is said beside it.
    EXPECT_EQ(r.erro, "arvent-cli: Computed at 101,325 kPa (altitude 0 m), model Arvent.\n");
    std::vector<std::string> esperado = kCabecalhoTexto;
    for (const std::string& l : {"    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71",
                                 "    20,0" + Sp(14) + "22,0" + Sp(11) + "118,66***",
                                 "    25,0" + Sp(14) + "25,0" + Sp(11) + "100,00",
                                 std::string(" "), std::string(" "), kNota})
        esperado.push_back(l);
    EXPECT_EQ(Linhas(r.saida), esperado);

    // --alt sets the pressure: the humidity is the state point's at that altitude.
    const Execucao alto = Roda({"psicrometro", "--alt", "1500", pasta / "leituras.txt"});
    const Execucao estado = Roda({"estado", "--tbs", "25", "--tbu", "18", "--alt", "1500"});
    ASSERT_EQ(alto.codigo, 0) << alto.erro;
    EXPECT_EQ(alto.erro, "arvent-cli: Computed at " + Valor(estado.saida, "Atmospheric pressure (kPa)") +
                             " kPa (altitude 1500 m), model Arvent.\n");
    const Execucao dada = Roda({"psicrometro", "--patm", "90", "--modelo", "ashrae", pasta / "leituras.txt"});
    EXPECT_EQ(dada.erro, "arvent-cli: Computed at 90,000 kPa, model ASHRAE 2017.\n");
    const Json dj = LeJson(Roda({"psicrometro", "--alt", "1500", "--json", pasta / "leituras.txt"}).saida);
    EXPECT_EQ(dj["Patm"].numero(), 100.9652 - 0.01064 * 1500);
    EXPECT_EQ(dj["altitude"].numero(), 1500);
    EXPECT_EQ(dj["modelo"].texto(), "arvent");
    const std::string ur = Valor(estado.saida, "Relative humidity (%)");
    EXPECT_NE(ur, "50,71");
    EXPECT_EQ(Linhas(alto.saida).at(4), "    25,0" + Sp(14) + "18,0" + Sp(11) + ur);
}

// A logger's export: "#" header, tabs, "." decimals, blank lines. The report
// counts the lines skipped; --json gives each reading with its line in the
// file, its humidity as 'estado' computes it, and whether it is marked.
TEST(PsicrometroCli, LoggerFileAsReportAndJson) {
    PastaTemporaria pasta;
    pasta.Escreve("registro.txt", "# TH-2\r\n# TBS\tTBU\r\n\r\n25.0\t18.0\r\n20.0\t22.0\r\n\r\n41.2\t12.4\r\n");
    const Execucao r = Roda({"psicrometro", pasta / "registro.txt"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    std::vector<std::string> esperado = kCabecalhoTexto;
    for (const std::string& l : {"    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71",
                                 "    20,0" + Sp(14) + "22,0" + Sp(11) + "118,66***",
                                 "    41,2" + Sp(14) + "12,4" + Sp(11) + "-5,58***",
                                 std::string(" "), std::string(" "), kNota,
                                 std::string("Linhas em branco ou de comentário (#) ignoradas: 4.")})
        esperado.push_back(l);
    EXPECT_EQ(Linhas(r.saida), esperado);

    const Execucao j = Roda({"psicrometro", pasta / "registro.txt", "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    EXPECT_EQ(j.erro, "");
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["arquivo"].texto(), pasta / "registro.txt");
    EXPECT_EQ(d["marcadas"].numero(), 2);
    EXPECT_EQ(d["ignoradas"].numero(), 4);
    const Lista& v = d["leituras"].lista();
    ASSERT_EQ(v.size(), 3u);
    const double linhas[] = {4, 5, 7}, tbs[] = {25, 20, 41.2}, tbu[] = {18, 22, 12.4};
    const bool marcadas[] = {false, true, true};
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i]["linha"].numero(), linhas[i]);
        EXPECT_EQ(v[i]["TBS"].numero(), tbs[i]);
        EXPECT_EQ(v[i]["TBU"].numero(), tbu[i]);
        EXPECT_EQ(v[i]["marcada"].logico(), marcadas[i]);
    }
    const Json e = LeJson(Roda({"estado", "--tbs", "25", "--tbu", "18", "--json"}).saida);
    EXPECT_EQ(v[0]["UR"].numero(), e["UR"].numero());
    EXPECT_LT(v[2]["UR"].numero(), 0);
}

// The text readings' JSON goes out in pieces as it is made: a long logger
// file never sits in memory as text.
TEST(PsicrometroCli, TextJsonInBoundedMemory) {
    PastaTemporaria pasta;
    {
        std::ofstream f(pasta / "longo.txt", std::ios::binary);
        for (int i = 0; i < 600'000; ++i) f << "25." << i % 10 << "\t18.0\n";
    }
    // Into a file: the test holds none of it either (a child's peak counts
    // this process's memory).
    const std::string saida = pasta / "saida.json";
    pasta.Escreve("saida.json", "");
    Canais canais;
    canais.saidaEm = saida;
    // Under AddressSanitizer, freed pieces would wait in its quarantine.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const Ambiente ambiente = {
        {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};
    const Execucao r = Roda({"psicrometro", pasta / "longo.txt", "--json"}, ambiente, ARVENT_CLI, canais);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // About 70 MB of JSON; the program itself takes ~20 MB.
    EXPECT_GT(std::filesystem::file_size(saida), 60'000'000u);
    EXPECT_LT(r.picoKb, 45 * 1024);
    const std::string esperado = "\"marcada\": false\n    }\n  ],\n  \"marcadas\": 0,\n  \"ignoradas\": 0\n}\n";
    std::ifstream f(saida, std::ios::binary);
    f.seekg(-static_cast<std::streamoff>(esperado.size()), std::ios::end);
    std::string fim(esperado.size(), '\0');
    f.read(fim.data(), static_cast<std::streamsize>(fim.size()));
    EXPECT_EQ(fim, esperado);
}

TEST(PsicrometroCli, BadLinesAndFiles) {
    PastaTemporaria pasta;
    pasta.Escreve("ponto.txt", "25,0 18,0\n30,0 20,0\n25,0.5 18,0\n25,0 18,0\n");
    pasta.Escreve("quente.txt", "25,0 18,0\n1000 20\n");
    pasta.Escreve("ok.txt", "25,0 18,0\n");
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; size_t linhas; };
    const std::vector<Caso> casos = {
        // The report streams: the lines before the bad one are out already.
        {{pasta / "ponto.txt"}, 2, "Line 3 (\"25,0.5 18,0\")", 6},
        {{pasta / "ponto.txt", "--json"}, 2, "Line 3 (\"25,0.5 18,0\")", 0},
        {{pasta / "quente.txt"}, 3, "Saturation vapour pressure overflows", 5},
        {{pasta / "nenhum.txt"}, 2, "Cannot open", 0},
        {{pasta.caminho()}, 2, "is a folder", 0},
        {{}, 2, "psicrometro needs a file", 0},
        {{pasta / "ok.txt", pasta / "ponto.txt"}, 2, "unexpected argument", 0},
        {{pasta / "ok.txt", "--alt", "x"}, 2, "option --alt: 'x' is not a number", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        std::vector<std::string> args = {"psicrometro"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        ConfereErro(r, c.codigo, c.trecho);
        EXPECT_EQ(Linhas(r.saida).size(), c.linhas) << r.saida;
        EXPECT_EQ(r.saida.find("***"), std::string::npos);  // never the closing note
    }
}

TEST(PsicrometroCli, WorkbookUpdatedInPlace) {
    PastaTemporaria pasta;
    const std::string xlsx = pasta / "leituras.xlsx";
    // Every cell a text, which the reader takes in the program's notation.
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"25", "50"}, {"0", "40"}, {"30,5", "100"}});
    const std::string antes = LeArquivo(xlsx);

    const Execucao r = Roda({"psicrometro", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const auto l = Linhas(r.saida);
    ASSERT_EQ(l.size(), 5u) << r.saida;
    EXPECT_EQ(l[0], "Row  TBS (°C)  UR (%)  TBU (°C)");
    EXPECT_EQ(Valor(r.saida, "  2", 2), "17,90");  // the wet bulb of 'estado --tbs 25 --ur 50'
    EXPECT_EQ(Valor(r.saida, "  3", 2), "skipped");
    EXPECT_EQ(Valor(r.saida, "  4", 0), "30,50");
    EXPECT_EQ(Valor(r.saida, "  4", 2), "30,50");
    EXPECT_EQ(l.back(), "Done: the wet bulbs are in column C of " + xlsx +
                            ". 1 reading with a dry bulb of exactly 0 °C was skipped: row 3."
                            " Computed at 101,325 kPa (altitude 0 m), model Arvent.");
    EXPECT_NE(LeArquivo(xlsx), antes);
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"leituras.xlsx"});

    // Converted again (column C is overwritten), in JSON and at an altitude.
    const Execucao j = Roda({"psicrometro", xlsx, "--json", "--alt", "800"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["arquivo"].texto(), xlsx);
    EXPECT_EQ(d["escrito"].texto(), xlsx);
    EXPECT_EQ(d["Patm"].numero(), 100.9652 - 0.01064 * 800);
    EXPECT_EQ(d["altitude"].numero(), 800);
    EXPECT_EQ(d["modelo"].texto(), "arvent");
    const Lista& v = d["leituras"].lista();
    ASSERT_EQ(v.size(), 3u);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i]["linha"].numero(), static_cast<double>(i + 2));
    EXPECT_EQ(v[0]["TBS"].numero(), 25);
    EXPECT_EQ(v[0]["UR"].numero(), 50);
    const Json e =
        LeJson(Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "800", "--json"}).saida);
    EXPECT_NEAR(v[0]["TBU"].numero(), e["TBU"].numero(), 0.01);
    EXPECT_LT(v[0]["TBU"].numero(), 17.85);  // lower pressure, lower wet bulb
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(v[1]["TBU"].v));
    EXPECT_EQ(v[2]["TBU"].numero(), 30.5);
}

// The table goes out row by row, yet a wide value widens its column for
// every row, as when the table was held whole: here a humidity of 1000 %
// and row numbers of four digits. The JSON goes out in pieces too.
TEST(PsicrometroCli, WideValuesAlignTheWholeTable) {
    PastaTemporaria pasta;
    const std::string xlsx = pasta / "largas.xlsx";
    arvent::Tabela celulas = {{"TBS", "UR"}, {"25", "50"}, {"25", "1000"}, {"30", "-5"}};
    for (int i = 0; i < 5000; ++i) celulas.push_back({"25", "50"});
    arvent::SalvarStringGrid(xlsx, celulas);
    const Execucao r = Roda({"psicrometro", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto l = Linhas(r.saida);
    ASSERT_EQ(l.size(), 1 + 5003 + 1u);
    // Humidities outside 0 to 100 % get no wet bulb: their word widens the column.
    EXPECT_EQ(l[0], " Row  TBS (°C)   UR (%)      TBU (°C)");
    EXPECT_EQ(l[1], "   2     25,00    50,00         17,90");
    EXPECT_EQ(l[2], "   3     25,00  1000,00  out of range");
    EXPECT_EQ(l[3], "   4     30,00    -5,00  out of range");
    EXPECT_EQ(l[5003], "5004     25,00    50,00         17,90");
    EXPECT_NE(l.back().find(" 2 readings have no wet bulb, as their relative humidity is outside 0 to 100 %: rows 3, 4."),
              std::string::npos) << l.back();

    const Execucao j = Roda({"psicrometro", xlsx, "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    const Lista& v = d["leituras"].lista();
    ASSERT_EQ(v.size(), 5003u);
    EXPECT_EQ(v[1]["UR"].numero(), 1000);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(v[1]["TBU"].v));
    EXPECT_EQ(v[5002]["linha"].numero(), 5004);
    EXPECT_NEAR(v[5002]["TBU"].numero(), 17.9, 0.005);
}

TEST(PsicrometroCli, XlsGivesANewWorkbookBesideIt) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "leituras.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls", xls);
    const std::string original = LeArquivo(xls);

    const Execucao r = Roda({"psicrometro", xls, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json d = LeJson(r.saida);
    EXPECT_EQ(d["escrito"].texto(), pasta / "leituras.xlsx");
    EXPECT_EQ(d["leituras"].lista().size(), 3u);
    EXPECT_EQ(LeArquivo(xls), original);
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"leituras.xls", "leituras.xlsx"}));

    const Execucao t = Roda({"psicrometro", xls});
    ConfereErro(t, 2, "would replace an existing file");
    EXPECT_EQ(t.saida, "");
}

// An error in a reading's cell is no number: the readings end there, and
// the conversion goes on with those before it.
TEST(PsicrometroCli, XlsErrorInAReadingEndsTheReadings) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "f.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/formula_erro.xls", xls);
    const std::string original = LeArquivo(xls);
    const Execucao r = Roda({"psicrometro", xls});
    EXPECT_NE(r.erro.find("cell B3 (\"#DIV/0!\") is not a number"), std::string::npos) << r.erro;
    EXPECT_EQ(LeArquivo(xls), original);
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"f.xls", "f.xlsx"}));
}

// A LibreOffice .xls with errors, long texts, booleans, dates and a second
// sheet of formulas around the readings: the message names what the new
// workbook does not hold, and LibreOffice shows every stored value in it.
TEST(PsicrometroCli, XlsFromLibreOfficeKeepsItsValuesAndNamesWhatItCannot) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "lo.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/lo_completo.xls", xls);
    const Execucao r = Roda({"psicrometro", xls});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto l = Linhas(r.saida);
    ASSERT_EQ(l.size(), 5u) << r.saida;
    EXPECT_EQ(l[4], "Done: the readings with their wet bulbs are in " + pasta / "lo.xlsx" +
                        ". Not carried over from the .xls (its reader cannot read them, or the new workbook holds "
                        "values only): formulas (their results are kept), comments, charts, defined names. Computed at "
                        "101,325 kPa (altitude 0 m), model Arvent.");
    std::filesystem::remove(pasta / "lo.xlsx");
    const Execucao j = Roda({"psicrometro", xls, "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    std::vector<std::string> nao;
    for (const Json& n : d["naoCopiado"].lista()) nao.push_back(n.texto());
    EXPECT_EQ(nao, (std::vector<std::string>{"formulas", "comentarios", "graficos", "nomes"}));
    EXPECT_TRUE(d["naoFinitos"].lista().empty());

    // An encrypted one is refused as such.
    const std::string cifrada = pasta / "c.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/lo_cifrada.xls", cifrada);
    const std::string antes = LeArquivo(cifrada);
    ConfereErro(Roda({"psicrometro", cifrada}), 2, "is encrypted (protected by a password to open it)");
    EXPECT_EQ(LeArquivo(cifrada), antes);
    EXPECT_FALSE(std::filesystem::exists(pasta / "c.xlsx"));

    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not opened";
    // Every sheet as LibreOffice shows it, in a fixed locale.
    const std::string comando = "cd " + pasta.caminho() + " && HOME=" + pasta.caminho() +
                                " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
                                "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,true,false,false,-1' "
                                "lo.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    const auto folha = Linhas(LeArquivo(pasta / "lo-Leituras.csv"));
    ASSERT_GE(folha.size(), 20u) << LeArquivo(pasta / "lo-Leituras.csv");
    const auto campos = [](const std::string& linha) {
        std::vector<std::string> c(1);
        for (const char ch : linha) {
            if (ch == ';') c.emplace_back();
            else c.back() += ch;
        }
        return c;
    };
    const auto c2 = campos(folha[1]), c3 = campos(folha[2]), c4 = campos(folha[3]);
    EXPECT_EQ(folha[0], "TBS (ºC);UR (%);TBU (ºC);nota;;;;");
    ASSERT_EQ(c2.size(), 8u);
    ASSERT_EQ(c3.size(), 8u);
    ASSERT_EQ(c4.size(), 8u);
    EXPECT_NEAR(std::stod(c2[2]), 17.90, 0.005);
    EXPECT_NEAR(std::stod(c3[2]), 23.80, 0.005);
    EXPECT_NEAR(std::stod(c4[2]), 12.30, 0.005);
    EXPECT_EQ((std::vector<std::string>(c2.begin() + 3, c2.end())),
              (std::vector<std::string>{"#DIV/0!", "15/01/2024 12:00", "25.00%", "TRUE", ""}));
    EXPECT_TRUE(c3[3] == std::string(10000, 'a')) << c3[3].size() << " characters";
    EXPECT_EQ((std::vector<std::string>(c3.begin() + 4, c3.end())), (std::vector<std::string>{"15/01/2024", "", "#N/A", ""}));
    EXPECT_EQ(c4[3], "TRUE");
    EXPECT_EQ(folha[5], ";;;mesclada;;;;");
    EXPECT_EQ(folha[19], ";;;;;;;#N/A");
    EXPECT_EQ(Linhas(LeArquivo(pasta / "lo-Calculos.csv")), (std::vector<std::string>{"2", "42", "x2"}));
}

// Which conversion runs is read from the file's content, not its name.
TEST(PsicrometroCli, KindOfFileByContent) {
    PastaTemporaria pasta;
    pasta.Escreve("leituras.xlsx", "25,0 18,0\n");
    arvent::SalvarStringGrid(pasta / "planilha.txt", {{"TBS", "UR"}, {"25", "50"}});
    const Execucao texto = Roda({"psicrometro", pasta / "leituras.xlsx"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(Linhas(texto.saida).at(4), "    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71");
    const Execucao planilha = Roda({"psicrometro", pasta / "planilha.txt"});
    ASSERT_EQ(planilha.codigo, 0) << planilha.erro;
    EXPECT_EQ(Valor(planilha.saida, "  2", 2), "17,90");
}

// The user's own data in column C: exit 2 naming the cell, the workbook
// untouched; --sobrescrever converts. Refusals that leave nothing written.
TEST(PsicrometroCli, ColumnCIsOverwrittenOnlyWithSobrescrever) {
    PastaTemporaria pasta;
    const std::string xlsx = pasta / "notas.xlsx";
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"25", "50"}, {"30", "60", "chuva"}});
    const std::string antes = LeArquivo(xlsx);
    const Execucao r = Roda({"psicrometro", xlsx});
    ConfereErro(r, 2, "cell C3 holds \"chuva\"");
    EXPECT_NE(r.erro.find("--sobrescrever"), std::string::npos) << r.erro;
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(LeArquivo(xlsx), antes);

    const Execucao s = Roda({"psicrometro", xlsx, "--sobrescrever"});
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_EQ(Valor(s.saida, "  3", 2), "23,80");  // as 'estado --tbs 30 --ur 60'
    EXPECT_EQ(Roda({"psicrometro", xlsx}).codigo, 0);  // now the conversion's own column

    arvent::SalvarStringGrid(pasta / "vazia.xlsx", {{"TBS", "UR"}});
    const std::string vazia = LeArquivo(pasta / "vazia.xlsx");
    ConfereErro(Roda({"psicrometro", pasta / "vazia.xlsx"}), 2, "holds no reading");
    EXPECT_EQ(LeArquivo(pasta / "vazia.xlsx"), vazia);
}

// A cell that is not a number ends the readings, as in the window: the
// readings before it are written, and the batch run hears where, why, and
// by the exit status. An empty B ends them the same way.
TEST(PsicrometroCli, NonNumberCellEndsTheReadingsWithANoteAndExit2) {
    PastaTemporaria pasta;
    arvent::SalvarStringGrid(pasta / "l.xlsx",
                             {{"TBS", "UR"}, {"25", "50"}, {"abc", "40"}, {"30", "60"}, {"", ""}, {"31", "61"}});
    const std::string antes = LeArquivo(pasta / "l.xlsx");
    const Execucao r = Roda({"psicrometro", pasta / "l.xlsx"});
    EXPECT_EQ(r.codigo, 2);
    const auto l = Linhas(r.saida);
    ASSERT_EQ(l.size(), 3u) << r.saida;
    const std::string fim = "he readings end at row 3: cell A3 (\"abc\") is not a number; rows 4–6 hold data that was "
                            "not converted";
    EXPECT_EQ(r.erro, "arvent-cli: t" + fim + " (the readings before it were converted and written)\n");
    EXPECT_EQ(l[2], "Done: the wet bulbs are in column C of " + pasta / "l.xlsx" + ". T" + fim +
                        ". Computed at 101,325 kPa (altitude 0 m), model Arvent.");
    EXPECT_NE(LeArquivo(pasta / "l.xlsx"), antes);

    const Execucao j = Roda({"psicrometro", pasta / "l.xlsx", "--json"});
    EXPECT_EQ(j.codigo, 2);
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["leituras"].lista().size(), 1u);
    EXPECT_EQ(d["fim"]["linha"].numero(), 3);
    EXPECT_EQ(d["fim"]["celula"].texto(), "A3");
    EXPECT_EQ(d["fim"]["motivo"].texto(), "nao_numero");
    EXPECT_TRUE(d["fim"]["antecipado"].logico());
    EXPECT_EQ(d["dados_nao_convertidos"]["de"].numero(), 4);
    EXPECT_EQ(d["dados_nao_convertidos"]["ate"].numero(), 6);

    arvent::SalvarStringGrid(pasta / "b.xlsx", {{"TBS", "UR"}, {"25", "50"}, {"30", ""}});
    const Execucao b = Roda({"psicrometro", pasta / "b.xlsx"});
    EXPECT_EQ(b.codigo, 2);
    EXPECT_EQ(b.erro.rfind("arvent-cli: the readings end at row 3: cell B3 is empty (", 0), 0u) << b.erro;
}

// Workbooks as their clients make them. Percent-formatted humidities are read
// as they show, and the message says so; a gap, 0 °C rows and humidities out
// of range are told in the message; LibreOffice then shows in C the wet
// bulbs of the humidities as shown, and nothing where none was computed.
TEST(PsicrometroCli, ClientWorkbooksReadAsTheyShowAndLibreOfficeAgrees) {
    PastaTemporaria pasta;
    for (const char* f : {"libreoffice_percentual.xlsx", "xlsxwriter_percentual.xlsx", "libreoffice_intervalo.xlsx"})
        std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/" + f, pasta / f);
    const auto tbu = [](const char* tbs, const char* ur) {
        return LeJson(Roda({"estado", "--tbs", tbs, "--ur", ur, "--json"}).saida)["TBU"].numero();
    };

    for (const char* f : {"libreoffice_percentual.xlsx", "xlsxwriter_percentual.xlsx"}) {
        SCOPED_TRACE(f);
        const Execucao r = Roda({"psicrometro", pasta / f, "--json"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        const Json d = LeJson(r.saida);
        EXPECT_EQ(d["ur_percentual"].numero(), 2);
        const Lista& v = d["leituras"].lista();
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0]["UR"].numero(), 50);
        EXPECT_NEAR(v[1]["UR"].numero(), 65.5, 1e-12);
        EXPECT_EQ(v[2]["UR"].numero(), 40);
        const Execucao t = Roda({"psicrometro", pasta / f});
        EXPECT_NE(t.saida.find(". 2 relative humidities in column B are formatted as percentages (show 50 %, hold 0,5): "
                               "they were read as the percentages shown. Computed at"),
                  std::string::npos) << t.saida;
        const auto c = ColunaNoLibreOffice(pasta, f, 2);
        if (!c) continue;
        ASSERT_EQ(c->size(), 4u);
        EXPECT_NEAR(NumeroCsv((*c)[1]), tbu("25", "50"), 1e-9);
        EXPECT_NEAR(NumeroCsv((*c)[2]), tbu("30", "65,5"), 1e-9);
        EXPECT_NEAR(NumeroCsv((*c)[3]), tbu("20", "40"), 1e-9);
    }

    const std::string intervalo = pasta / "libreoffice_intervalo.xlsx";
    const Execucao r = Roda({"psicrometro", intervalo});
    ASSERT_EQ(r.codigo, 0) << r.erro;  // the gap ends the readings as it always has
    EXPECT_EQ(r.erro, "");
    const auto l = Linhas(r.saida);
    ASSERT_EQ(l.size(), 7u) << r.saida;
    EXPECT_EQ(Valor(r.saida, "  3", 2), "skipped");
    EXPECT_EQ(Valor(r.saida, "  4", 2) + Valor(r.saida, "  4", 3), "outof");
    EXPECT_EQ(Valor(r.saida, "  5", 1), "-5,00");
    EXPECT_EQ(Valor(r.saida, "  5", 2) + Valor(r.saida, "  5", 3), "outof");
    EXPECT_EQ(l.back(), "Done: the wet bulbs are in column C of " + intervalo +
                            ". 2 readings have no wet bulb, as their relative humidity is outside 0 to 100 %: rows 4, 5."
                            " 2 readings with a dry bulb of exactly 0 °C were skipped: rows 3, 6. The readings end at "
                            "row 7: cell A7 is empty; rows 8–11 hold data that was not converted."
                            " Computed at 101,325 kPa (altitude 0 m), model Arvent.");
    const Json d = LeJson(Roda({"psicrometro", intervalo, "--json"}).saida);
    EXPECT_EQ(d["fim"]["linha"].numero(), 7);
    EXPECT_EQ(d["fim"]["celula"].texto(), "A7");
    EXPECT_EQ(d["fim"]["motivo"].texto(), "a_vazia");
    EXPECT_FALSE(d["fim"]["antecipado"].logico());
    EXPECT_EQ(d["dados_nao_convertidos"]["de"].numero(), 8);
    EXPECT_EQ(d["dados_nao_convertidos"]["ate"].numero(), 11);
    const auto linhas = [](const Json& j) {
        std::vector<double> r;
        for (const Json& x : j.lista()) r.push_back(x.numero());
        return r;
    };
    EXPECT_EQ(linhas(d["ur_fora_da_faixa"]), (std::vector<double>{4, 5}));
    EXPECT_EQ(linhas(d["puladas"]), (std::vector<double>{3, 6}));
    EXPECT_EQ(linhas(d["sem_estado"]), std::vector<double>{});
    EXPECT_EQ(d["ur_percentual"].numero(), 0);
    const auto c = ColunaNoLibreOffice(pasta, "libreoffice_intervalo.xlsx", 2);
    if (!c) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbooks are not opened";
    ASSERT_EQ(c->size(), 11u);
    EXPECT_EQ((*c)[0], "TBU (ºC)");
    EXPECT_NEAR(NumeroCsv((*c)[1]), tbu("25", "50"), 1e-9);
    for (size_t i = 2; i < c->size(); ++i) EXPECT_EQ((*c)[i], "") << "row " << i + 1;
}

// Readings that cannot be used stop the conversion before anything is
// written, naming the cell: formulas whose stored value is a writer's 0, and
// numbers that are not finite.
TEST(PsicrometroCli, UnusableReadingsAreRefusedAndTheFileKept) {
    PastaTemporaria pasta;
    for (const char* f : {"xlsxwriter_formulas.xlsx", "pandas_formulas.xlsx"})
        std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/" + f, pasta / f);
    arvent::SalvarStringGrid(pasta / "nan.xlsx", {{"TBS", "UR"}, {"25", "50"}, {"30", "60"}});
    auto partes = ::teste::LePacote(pasta / "nan.xlsx");
    std::string& folha = partes.at("xl/worksheets/sheet1.xml");
    folha.replace(folha.find("<v>60</v>"), 9, "<v>NaN</v>");
    ::teste::GravaPacote(pasta / "nan.xlsx", {partes.begin(), partes.end()});
    const struct {
        const char* arquivo;
        std::string trecho;
    } casos[] = {
        {"xlsxwriter_formulas.xlsx", "cell B2 holds a formula whose value is not stored in the file"},
        {"pandas_formulas.xlsx", "cell B2 holds a formula whose value is not stored in the file"},
        {"nan.xlsx", "cell B3 holds \"NaN\", a number that is not finite"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const std::string antes = LeArquivo(pasta / c.arquivo);
        const Execucao r = Roda({"psicrometro", pasta / c.arquivo});
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, c.trecho);
        EXPECT_EQ(LeArquivo(pasta / c.arquivo), antes);
    }
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"nan.xlsx", "pandas_formulas.xlsx", "xlsxwriter_formulas.xlsx"}));
}

// Inputs with no line end, endless bytes or huge lines: refused at the
// first over-long line, with its number, in bounded memory, and a message
// that quotes only the start of the line. (Before, 100 MB of spaces took
// 2,1 GB and /dev/zero grew without end.)
TEST(PsicrometroCli, HostileTextIsRefusedInBoundedMemory) {
    PastaTemporaria pasta;
    // Written in pieces: the child's peak counts the test's own (the child
    // starts from this process's memory), which must stay small.
    const auto repete = [&](const std::string& nome, char c, size_t n) {
        std::ofstream f(pasta / nome, std::ios::binary);
        const std::string pedaco(1 << 20, c);
        for (size_t i = 0; i < n; i += pedaco.size())
            f.write(pedaco.data(), static_cast<std::streamsize>(std::min(pedaco.size(), n - i)));
    };
    repete("espacos.txt", ' ', 100'000'000);
    repete("sem_fim.txt", '7', size_t{256} << 20);
    pasta.Escreve("longa.txt", "25 20\n30 25\n" + std::string(300, 'x') + "\n25 20\n");
    pasta.Escreve("limite.txt", "25" + std::string(252, ' ') + "20\r\n");  // 256 and a CR
    struct Caso { std::string arquivo; int codigo; std::string trecho; size_t linhas; };
    const std::vector<Caso> casos = {
        {pasta / "espacos.txt", 2, "Line 1 is longer than 256 characters", 4},
        {pasta / "sem_fim.txt", 2, "Line 1 is longer than 256 characters", 4},
        {"/dev/zero", 2, "Line 1 is longer than 256 characters, more than any reading: \"\\x00\\x00", 4},
        {pasta / "longa.txt", 2, "Line 3 is longer than 256 characters, more than any reading: \"xxxx", 6},
        {pasta / "limite.txt", 0, "", 8},
    };
    constexpr long kLimiteKb = 100 * 1024;  // a generous bound: the program itself takes ~20 MB
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const Execucao r = Roda({"psicrometro", c.arquivo});
        if (c.codigo == 0) {
            EXPECT_EQ(r.codigo, 0) << r.erro;
        } else {
            ConfereErro(r, c.codigo, c.trecho);
            EXPECT_LT(r.erro.size(), 200 + 4 * 80u) << "the whole line quoted";
            EXPECT_NE(r.erro.find("...\""), std::string::npos) << r.erro;
        }
        EXPECT_EQ(Linhas(r.saida).size(), c.linhas);
        EXPECT_LT(r.picoKb, kLimiteKb);
    }
}

// The kind of file is told from the same stream the readings come from, so
// nothing is lost from a pipe, a FIFO or standard input ("-").
TEST(PsicrometroCli, ReadingsFromAPipeFifoOrStandardInput) {
    PastaTemporaria pasta;
    std::string mil;
    for (int i = 0; i < 1000; ++i) mil += std::to_string(20 + i % 10) + ",5 18,0\n";
    pasta.Escreve("mil.txt", mil);
    const Execucao doArquivo = Roda({"psicrometro", pasta / "mil.txt"});
    ASSERT_EQ(doArquivo.codigo, 0) << doArquivo.erro;
    ASSERT_EQ(Linhas(doArquivo.saida).size(), 4 + 1000 + 3u);

    for (const std::string nome : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(nome);
        Canais tubo;
        tubo.tubo = mil;
        const Execucao r = Roda({"psicrometro", nome}, {}, ARVENT_CLI, tubo);
        EXPECT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, doArquivo.saida);
        Canais arquivo;
        arquivo.entrada = pasta / "mil.txt";
        EXPECT_EQ(Roda({"psicrometro", nome}, {}, ARVENT_CLI, arquivo).saida, doArquivo.saida);
    }

    const std::string fifo = pasta / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread escritor([&] { std::ofstream(fifo, std::ios::binary) << mil; });
    const Execucao f = Roda({"psicrometro", fifo});
    escritor.join();
    EXPECT_EQ(f.codigo, 0) << f.erro;
    EXPECT_EQ(f.saida, doArquivo.saida);

    // A workbook is updated in place: from a pipe it is refused, untouched.
    const std::string xlsx = pasta / "l.xlsx";
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"25", "50"}});
    for (const std::string nome : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(nome);
        Canais tubo;
        tubo.tubo = LeArquivo(xlsx);
        const Execucao r = Roda({"psicrometro", nome}, {}, ARVENT_CLI, tubo);
        ConfereErro(r, 2, "holds a workbook, which is updated in place: it cannot come from a pipe");
        EXPECT_EQ(r.saida, "");
        // Redirected from the file itself: still a stream, the file untouched.
        const std::string antes = LeArquivo(xlsx);
        Canais arquivo;
        arquivo.entrada = xlsx;
        ConfereErro(Roda({"psicrometro", nome}, {}, ARVENT_CLI, arquivo), 2, "cannot come from a pipe");
        EXPECT_EQ(LeArquivo(xlsx), antes);
    }
}

// Converted by another member of the file's group, the workbook could not
// keep its owner: refused before anything is written, saying why.
TEST(PsicrometroCli, WorkbookOfAnotherUserInTheGroupIsRefused) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and /usr/bin/setpriv to act as two users of one group";
    PastaTemporaria pasta;
    std::filesystem::permissions(pasta.caminho(), std::filesystem::perms(0777));
    const std::string xlsx = pasta / "l.xlsx";
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"25", "50"}});
    ASSERT_EQ(chown(xlsx.c_str(), 2001, 3000), 0);
    ASSERT_EQ(chmod(xlsx.c_str(), 0664), 0);
    const std::string antes = LeArquivo(xlsx);
    const Execucao r = Roda({"--reuid=2002", "--regid=2002", "--groups=3000", ARVENT_CLI,
                             "psicrometro", xlsx},
                            {}, "/usr/bin/setpriv");
    ConfereErro(r, 2, "belongs to uid 2001: its converted copy would belong to you");
    EXPECT_EQ(LeArquivo(xlsx), antes);
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.xlsx"});
    // Its owner converts it, and it stays theirs and the group's.
    const Execucao dono = Roda({"--reuid=2001", "--regid=2001", "--groups=3000", ARVENT_CLI,
                                "psicrometro", xlsx},
                               {}, "/usr/bin/setpriv");
    ASSERT_EQ(dono.codigo, 0) << dono.erro;
    struct stat st {};
    ASSERT_EQ(stat(xlsx.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 2001u);
    EXPECT_EQ(st.st_gid, 3000u);
    EXPECT_NE(LeArquivo(xlsx), antes);
}

}  // namespace
