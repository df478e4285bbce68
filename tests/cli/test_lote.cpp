// arvent-cli estado --lote and processo KIND --lote: a CSV of inputs, one
// answer per row, each the same numbers as the command run on that row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apoio.h"

namespace {

// The cells of a CSV line (no quoted separators in what the tool writes
// but in the erro cell, which is last).
std::vector<std::string> Celulas(const std::string& linha) {
    std::vector<std::string> c;
    size_t i = 0;
    while (true) {
        if (i < linha.size() && linha[i] == '"') {
            std::string t;
            for (++i; i < linha.size(); ++i) {
                if (linha[i] == '"' && (i + 1 >= linha.size() || linha[i + 1] != '"')) break;
                if (linha[i] == '"') ++i;
                t += linha[i];
            }
            c.push_back(t);
            return c;
        }
        const size_t fim = linha.find(',', i);
        c.push_back(linha.substr(i, fim == std::string::npos ? std::string::npos : fim - i));
        if (fim == std::string::npos) return c;
        i = fim + 1;
    }
}

Execucao Lote(const std::vector<std::string>& args, const std::string& entrada) {
    Canais c;
    c.tubo = entrada;
    return Roda(args, {}, ARVENT_CLI, c);
}

// The number of a CSV cell, read back exactly ("." as decimal mark).
double Exato(const std::string& t) {
    char* fim = nullptr;
    const double v = std::strtod(t.c_str(), &fim);
    EXPECT_TRUE(!t.empty() && *fim == '\0') << t;
    return v;
}

// Each CSV state of `linha` from cell `primeira` on equals the JSON state
// `e`, bit for bit.
void ConfereCelulas(const std::vector<std::string>& linha, size_t primeira, const Json& e) {
    ASSERT_GE(linha.size(), primeira + kChaves.size());
    for (size_t k = 0; k < kChaves.size(); ++k)
        EXPECT_EQ(Exato(linha[primeira + k]), e[kChaves[k]].numero()) << kChaves[k];
}

TEST(LoteCli, TheIssuesPipeGivesTheNumbersOfEstadoJson) {
    const Execucao r = Lote({"estado", "--lote", "-"}, "tbs,ur\n25,50\n30,40\n");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const auto linhas = Linhas(r.saida);
    ASSERT_EQ(linhas.size(), 3u) << r.saida;
    EXPECT_EQ(linhas[0], "TBS,TBU,TPO,UR,UA,Patm,PVS,PV,E,VE,erro");
    const std::vector<std::vector<std::string>> pedidos = {{"--tbs", "25", "--ur", "50"},
                                                           {"--tbs", "30", "--ur", "40"}};
    for (size_t i = 0; i < pedidos.size(); ++i) {
        std::vector<std::string> args = {"estado", "--json"};
        args.insert(args.end(), pedidos[i].begin(), pedidos[i].end());
        const Execucao um = Roda(args);
        ASSERT_EQ(um.codigo, 0) << um.erro;
        const auto c = Celulas(linhas[i + 1]);
        ASSERT_EQ(c.size(), 11u) << linhas[i + 1];
        ConfereCelulas(c, 0, LeJson(um.saida));
        EXPECT_EQ(c[10], "");
    }
    EXPECT_NEAR(Exato(Celulas(linhas[1])[1]), 17.9, 1e-9);
}

// Each row against the single command given the same inputs: every pair,
// the site per row or for the whole batch, empty cells leaving an option
// out, and the model and units of the whole batch.
TEST(LoteCli, EachRowIsTheCommandLineOfItsCells) {
    struct Caso {
        std::vector<std::string> comuns;  // for the batch and for each single run
        std::string arquivo;
        std::vector<std::vector<std::string>> linhas;  // the single runs' own options
    };
    const std::vector<Caso> casos = {
        {{},
         "tbs,tbu,tpo,ur,alt,patm\n25,18,,,,\n25,,10,,1200,\n-5,,,80,,84.5\n40,,,5,-300,\n",
         {{"--tbs", "25", "--tbu", "18"},
          {"--tbs", "25", "--tpo", "10", "--alt", "1200"},
          {"--tbs", "-5", "--ur", "80", "--patm", "84.5"},
          {"--tbs", "40", "--ur", "5", "--alt", "-300"}}},
        // The command line's site holds for a row without its own.
        {{"--alt", "800"},
         "ur,tbs,patm\n50,25,\n60,20,95\n",
         {{"--tbs", "25", "--ur", "50"}, {"--tbs", "20", "--ur", "60", "--patm", "95"}}},
        {{"--modelo", "ashrae", "--patm", "90"},
         "tbs,ur,alt\n25,50,\n30,20,2000\n",
         {{"--tbs", "25", "--ur", "50"}, {"--tbs", "30", "--ur", "20", "--alt", "2000"}}},
        {{"--unidades", "ip"},
         "tbs,tbu,alt\n77,64.4,\n95,70,5000\n",
         {{"--tbs", "77", "--tbu", "64.4"}, {"--tbs", "95", "--tbu", "70", "--alt", "5000"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        std::vector<std::string> args = {"estado", "--lote", "-"};
        args.insert(args.end(), caso.comuns.begin(), caso.comuns.end());
        const Execucao r = Lote(args, caso.arquivo);
        ASSERT_EQ(r.codigo, 0) << r.erro << r.saida;
        const auto linhas = Linhas(r.saida);
        ASSERT_EQ(linhas.size(), caso.linhas.size() + 1);
        for (size_t i = 0; i < caso.linhas.size(); ++i) {
            std::vector<std::string> um = {"estado", "--json"};
            um.insert(um.end(), caso.comuns.begin(), caso.comuns.end());
            for (size_t k = 0; k < caso.linhas[i].size(); k += 2) {
                // The row's own site replaces the command line's.
                const std::string& o = caso.linhas[i][k];
                if (o == "--alt" || o == "--patm")
                    for (size_t m = 0; m + 1 < um.size(); ++m)
                        if (um[m] == "--alt" || um[m] == "--patm") um.erase(um.begin() + m, um.begin() + m + 2);
            }
            um.insert(um.end(), caso.linhas[i].begin(), caso.linhas[i].end());
            const Execucao esperado = Roda(um);
            ASSERT_EQ(esperado.codigo, 0) << esperado.erro;
            ConfereCelulas(Celulas(linhas[i + 1]), 0, LeJson(esperado.saida));
        }
    }
}

// Spreadsheets in comma-decimal locales write ";" and "25,5"; others quote
// a decimal comma. A byte-order mark, CRLF line ends, blanks around cells,
// capitals in the header and blank lines change nothing.
TEST(LoteCli, SeparatorAndDecimalMarkOfTheFileAreEitherKind) {
    const Execucao ponto = Lote({"estado", "--lote", "-"}, "tbs,ur\n25.5,50.25\n-3.5,90\n");
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    for (const std::string& entrada :
         {std::string("tbs;ur\n25,5;50,25\n-3,5;90\n"), std::string("tbs,ur\n\"25,5\",\"50,25\"\n\"-3,5\",90\n"),
          std::string("\xEF\xBB\xBFTBS ; UR\r\n 25,5 ;50.25\r\n\r\n-3.5; 90\r\n\r\n"),
          std::string("tbs;ur\n25.5;50,25\n-3,5;90")}) {
        SCOPED_TRACE(entrada);
        const Execucao r = Lote({"estado", "--lote", "-"}, entrada);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, ponto.saida);
    }
}

TEST(LoteCli, ARefusedRowGetsTheCommandsMessageAndTheRunGoesOn) {
    struct Caso {
        std::string celulas;
        std::vector<std::string> args;  // the same as a single command, or none
        std::string trecho;
    };
    const std::vector<Caso> casos = {
        {"30,140,,", {"--tbs", "30", "--ur", "140"}, "between 0 and 100"},
        {"20,,25,", {"--tbs", "20", "--tbu", "25"}, "wet-bulb"},
        {"x,50,,", {"--tbs", "x", "--ur", "50"}, "not a number"},
        {"25,50,,20000", {"--tbs", "25", "--ur", "50", "--alt", "20000"}, "altitude"},
        {"25,,,", {"--tbs", "25"}, "needs one of"},
        {"25,50,18,", {"--tbs", "25", "--ur", "50", "--tbu", "18"}, "only one of"},
        {"25,0,,", {"--tbs", "25", "--ur", "0"}, "does not compute dry air"},
        // An arithmetic fault of the model is a row's refusal too.
        {"1000,50,,", {"--tbs", "1000", "--ur", "50"}, "overflows"},
        {"25,50", {}, "2 cells where the header has 4"},
        {"\"25,50,,", {}, "quote"},
    };
    std::string arquivo = "tbs,ur,tbu,alt\n";
    for (const Caso& c : casos) arquivo += c.celulas + "\n25,50,,\n";
    const Execucao r = Lote({"estado", "--lote", "-"}, arquivo);
    EXPECT_EQ(r.codigo, 3);
    EXPECT_EQ(r.erro, "");
    const auto linhas = Linhas(r.saida);
    ASSERT_EQ(linhas.size(), 2 * casos.size() + 1) << r.saida;
    const Execucao bom = Roda({"estado", "--json", "--tbs", "25", "--ur", "50"});
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].celulas);
        const auto c = Celulas(linhas[1 + 2 * i]);
        ASSERT_EQ(c.size(), 11u) << linhas[1 + 2 * i];
        for (size_t k = 0; k < 10; ++k) EXPECT_EQ(c[k], "");
        EXPECT_NE(c[10].find(casos[i].trecho), std::string::npos) << c[10];
        if (!casos[i].args.empty()) {
            std::vector<std::string> args = {"estado"};
            args.insert(args.end(), casos[i].args.begin(), casos[i].args.end());
            const Execucao um = Roda(args);
            EXPECT_EQ(um.erro, "arvent-cli: " + c[10] + "\n");
        }
        // The row after a refused one is computed.
        ConfereCelulas(Celulas(linhas[2 + 2 * i]), 0, LeJson(bom.saida));
    }
}

// The note on a site the altitude rule strays at is printed once, for the
// first row computed there; a refused row leaves none, as one command does.
TEST(LoteCli, TheSiteNoteComesOnceFromAComputedRow) {
    const Execucao r = Lote({"estado", "--lote", "-"}, "tbs,ur,alt\n25,50,0\n25,150,7000\n25,50,6000\n25,50,8000\n");
    EXPECT_EQ(r.codigo, 3);
    EXPECT_EQ(r.erro, Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "6000"}).erro);
    EXPECT_NE(r.erro.find("at 6000 m"), std::string::npos) << r.erro;
    EXPECT_EQ(Lote({"estado", "--lote", "-"}, "tbs,ur,alt\n25,150,7000\n").erro, "");
}

TEST(LoteCli, JsonLinesAreTheObjectsOfJsonOneALine) {
    const Execucao r = Lote({"estado", "--lote", "-", "--jsonl", "--unidades", "ip"},
                            "tbs;tpo\n77;50\n60;70\n68,5;40\n");
    EXPECT_EQ(r.codigo, 3);
    const auto linhas = Linhas(r.saida);
    ASSERT_EQ(linhas.size(), 3u) << r.saida;
    for (const auto& [i, args] : std::vector<std::pair<size_t, std::vector<std::string>>>{
             {0, {"--tbs", "77", "--tpo", "50"}}, {2, {"--tbs", "68,5", "--tpo", "40"}}}) {
        std::vector<std::string> um = {"estado", "--json", "--unidades", "ip"};
        um.insert(um.end(), args.begin(), args.end());
        const Execucao e = Roda(um);
        ASSERT_EQ(e.codigo, 0) << e.erro;
        const Json esperado = LeJson(e.saida), lido = LeJson(linhas[i]);
        for (const std::string& k : kChaves) {
            EXPECT_EQ(lido[k].numero(), esperado[k].numero()) << k;
            EXPECT_EQ(lido["textos"][k].texto(), esperado["textos"][k].texto()) << k;
        }
        EXPECT_EQ(lido["unidades"].texto(), "ip");
        EXPECT_EQ(lido.objeto().size(), esperado.objeto().size());
    }
    const Json recusa = LeJson(linhas[1]);
    EXPECT_EQ(recusa.objeto().size(), 1u);
    EXPECT_NE(recusa["erro"].texto().find("dew-point"), std::string::npos);
}

TEST(LoteCli, ProcessBatchesGiveEachPointAndTheFlags) {
    // Aquecimento with the target for the whole batch but where a row gives
    // its own; the second row condenses.
    const Execucao a = Lote({"processo", "aquecimento", "--lote", "-", "--tbs2", "35"},
                            "tbs,ur,tbs2\n25,50,\n30,80,10\n30,120,\n");
    EXPECT_EQ(a.codigo, 3);
    const auto linhas = Linhas(a.saida);
    ASSERT_EQ(linhas.size(), 4u) << a.saida;
    const auto cabecalho = Celulas(linhas[0]);
    ASSERT_EQ(cabecalho.size(), 23u);
    EXPECT_EQ(cabecalho[0], "TBS1");
    EXPECT_EQ(cabecalho[10], "TBS2");
    EXPECT_EQ(cabecalho[20], "condensa");
    EXPECT_EQ(cabecalho[21], "neblina");
    EXPECT_EQ(cabecalho[22], "erro");
    const std::vector<std::vector<std::string>> pedidos = {{"--tbs", "25", "--ur", "50", "--tbs2", "35"},
                                                           {"--tbs", "30", "--ur", "80", "--tbs2", "10"}};
    for (size_t i = 0; i < pedidos.size(); ++i) {
        std::vector<std::string> args = {"processo", "aquecimento", "--json"};
        args.insert(args.end(), pedidos[i].begin(), pedidos[i].end());
        const Execucao um = Roda(args);
        ASSERT_EQ(um.codigo, 0) << um.erro;
        const Json j = LeJson(um.saida);
        const auto c = Celulas(linhas[i + 1]);
        ASSERT_EQ(c.size(), 23u);
        ConfereCelulas(c, 0, j["pontos"].lista()[0]);
        ConfereCelulas(c, 10, j["pontos"].lista()[1]);
        EXPECT_EQ(c[20], j["condensa"].logico() ? "true" : "false");
        EXPECT_EQ(c[21], "false");
        EXPECT_EQ(c[22], "");
    }
    EXPECT_EQ(Celulas(linhas[2])[20], "true");
    EXPECT_NE(Celulas(linhas[3])[22].find("relative humidity of point 1"), std::string::npos);

    // The mixing: three points and the mixture's flow, in CSV and JSON Lines.
    const std::string mistura = "tbs,ur,vazao,tbs2,ur2,vazao2\n32,40,1000,24,60,3000\n";
    const Execucao um = Roda({"processo", "mistura", "--json", "--tbs", "32", "--ur", "40", "--vazao", "1000",
                              "--tbs2", "24", "--ur2", "60", "--vazao2", "3000"});
    ASSERT_EQ(um.codigo, 0) << um.erro;
    const Json j = LeJson(um.saida);
    const Execucao m = Lote({"processo", "mistura", "--lote", "-"}, mistura);
    ASSERT_EQ(m.codigo, 0) << m.erro;
    const auto cm = Celulas(Linhas(m.saida).at(1));
    ASSERT_EQ(Celulas(Linhas(m.saida)[0]).size(), 34u);
    EXPECT_EQ(Celulas(Linhas(m.saida)[0])[32], "vazao");
    for (size_t p = 0; p < 3; ++p) ConfereCelulas(cm, 10 * p, j["pontos"].lista()[p]);
    EXPECT_EQ(Exato(cm[32]), j["vazao"].numero());
    const Execucao ml = Lote({"processo", "mistura", "--lote", "-", "--jsonl"}, mistura);
    ASSERT_EQ(ml.codigo, 0) << ml.erro;
    const Json l = LeJson(ml.saida);
    EXPECT_EQ(l["vazao"].numero(), j["vazao"].numero());
    EXPECT_EQ(l["pontos"].lista()[2]["textos"]["TBS"].texto(), j["pontos"].lista()[2]["textos"]["TBS"].texto());
}

// What the batch cannot run at all stops it before any row, with status 2.
TEST(LoteCli, ABatchThatCannotRunIsABadInputError) {
    PastaTemporaria pasta;
    pasta.Escreve("ok.csv", "tbs,ur\n25,50\n");
    pasta.Escreve("vazio.csv", "\n\n");
    pasta.Escreve("pasta.xlsx", std::string("PK\x03\x04", 4) + std::string(40, '\0'));
    struct Caso {
        std::vector<std::string> args;
        std::string entrada, trecho;
    };
    const std::vector<Caso> casos = {
        {{"estado", "--lote", "-"}, "tbs,umidade\n25,50\n", "'umidade' is none of tbs, tbu"},
        {{"estado", "--lote", "-"}, "tbs,modelo\n25,ashrae\n", "'modelo' is none of"},
        {{"estado", "--lote", "-"}, "tbs,ur,TBS\n25,50,25\n", "'tbs' is named twice"},
        {{"estado", "--lote", "-"}, "tbs,,ur\n25,,50\n", "column 2 has no name"},
        {{"estado", "--lote", "-"}, "", "is empty"},
        {{"estado", "--lote", pasta / "vazio.csv"}, "", "is empty"},
        {{"estado", "--lote", pasta / "nada.csv"}, "", "nada.csv"},
        {{"estado", "--lote", pasta / "pasta.xlsx"}, "", "is a workbook"},
        {{"estado", "--lote", pasta / "ok.csv", "--json"}, "", "--jsonl"},
        {{"estado", "--lote", pasta / "ok.csv", "--xlsx", pasta / "a.xlsx"}, "", "--xlsx"},
        {{"estado", "--lote", pasta / "ok.csv", "--modelo", "x"}, "", "--modelo"},
        {{"estado", "--lote", pasta / "ok.csv", "--alt", "1", "--patm", "90"}, "", "not both"},
        {{"estado", "--tbs", "25", "--ur", "50", "--jsonl"}, "", "--jsonl goes with --lote"},
        {{"estado", "--lote", pasta / "ok.csv", "--alt", "20000"}, "", "altitude too high"},
        {{"processo", "aquecimento", "--lote", "-"}, "tbs,ur,tpo\n25,50,10\n", "'tpo' is none of tbs, ur, tbs2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.back() + " " + c.entrada);
        const Execucao r = Lote(c.args, c.entrada);
        ConfereErro(r, 2, c.trecho);
        EXPECT_EQ(r.saida, "");
    }
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"ok.csv", "pasta.xlsx", "vazio.csv"}));
}

// After "--" an argument is what it is, never an option: a file named like
// one, or a refused extra argument.
TEST(LoteCli, DoubleDashEndsTheOptions) {
    PastaTemporaria pasta;
    pasta.Escreve("-h", "25,0 18,0\n");
    const Execucao comum = Roda({"psicrometro", pasta / "-h"});
    ASSERT_EQ(comum.codigo, 0) << comum.erro;
    // Run from the folder so that the name really starts with a dash.
    const Execucao r = Roda({"-c", std::string("cd '") + pasta.caminho() + "' && exec '" + ARVENT_CLI +
                                       "' psicrometro --alt 0 -- -h"},
                            {}, "/bin/sh");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.saida, comum.saida);
    ConfereErro(Roda({"estado", "--tbs", "25", "--ur", "50", "--", "--json"}), 2, "unexpected argument '--json'");
    ConfereErro(Roda({"estado", "--tbs", "25", "--", "--ur", "50"}), 2, "unexpected argument '--ur'");
}

}  // namespace
