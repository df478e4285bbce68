// Conversions watched from another thread: what they report as they go, and
// a cancel that leaves every file as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/erro_arquivo.h"
#include "reports/leituras.h"
#include "pacote_teste.h"
#include "reports/planilha.h"

using namespace arvent;
using namespace teste;

namespace {

constexpr double P0 = 101.325;

// Progress reports; the cancel flag is raised at the report `pararEm` (0: never).
struct Observador {
    std::vector<std::pair<std::int64_t, std::int64_t>> passos;
    std::atomic<bool> parar{false};
    size_t pararEm = 0;
    Andamento andamento;
    Observador() {
        andamento.cancelar = &parar;
        andamento.progresso = [this](std::int64_t f, std::int64_t t) {
            passos.emplace_back(f, t);
            if (pararEm && passos.size() == pararEm) parar = true;
        };
    }
};

// A workbook of `n` readings (25 °C, 50 %), heading in row 1.
void Planilha(const std::string& arquivo, int n) {
    Tabela t{{"TBS", "UR"}};
    for (int i = 0; i < n; ++i) t.push_back({"25", "50"});
    SalvarStringGrid(arquivo, t);
}

}  // namespace

TEST(Andamento, TextReportsBytesAndCancelsWithTheSameResult) {
    PastaTemporaria pasta;
    const std::string txt = pasta / "leituras.txt";
    const int n = 3 * static_cast<int>(kPassoAndamento) + 7;
    {
        std::ofstream f(txt);
        for (int i = 0; i < n; ++i) f << "25,0 18,0\n";
    }
    const auto tamanho = static_cast<std::int64_t>(std::filesystem::file_size(txt));
    std::vector<std::string> sem, com;
    ConverteLeiturasTexto(txt, P0, [&](std::string_view l) { sem.emplace_back(l); });
    Observador o;
    ConverteLeiturasTexto(txt, P0, [&](std::string_view l) { com.emplace_back(l); }, ModeloAr::Arvent, &o.andamento);
    EXPECT_EQ(com, sem);
    ASSERT_EQ(o.passos.size(), 3u);
    for (size_t i = 0; i < o.passos.size(); ++i) {
        EXPECT_EQ(o.passos[i].first, static_cast<std::int64_t>((i + 1) * kPassoAndamento * 10));
        EXPECT_EQ(o.passos[i].second, tamanho);
    }
    // Cancelled at the second report: no more lines handed out after it.
    Observador c;
    c.pararEm = 2;
    std::vector<std::string> parcial;
    EXPECT_THROW(ConverteLeiturasTexto(txt, P0, [&](std::string_view l) { parcial.emplace_back(l); }, ModeloAr::Arvent, &c.andamento),
                 ConversaoCancelada);
    EXPECT_EQ(c.passos.size(), 2u);
    EXPECT_LT(parcial.size(), sem.size());
}

TEST(Andamento, WorkbookCountsBothStepsAndACancelInEitherLeavesTheFile) {
    PastaTemporaria pasta;
    const int n = 2 * static_cast<int>(kPassoAndamento) + 10;
    const std::string a = pasta / "a.xlsx", b = pasta / "b.xlsx";
    Planilha(a, n);
    std::filesystem::copy_file(a, b);
    const std::string original = LeBytes(a);

    // Cancelled while computing, then while writing: byte for byte as it
    // was, and no other file left in the folder.
    for (size_t pararEm : {1u, 4u}) {
        SCOPED_TRACE(pararEm);
        Leituras l = Lerarquivo(a);
        Observador c;
        c.pararEm = pararEm;
        EXPECT_THROW(ProcessarLeitura(a, P0, l, false, ModeloAr::Arvent, &c.andamento), ConversaoCancelada);
        ASSERT_EQ(c.passos.size(), pararEm);
        // Report 4 lies in the writing step: past the readings computed.
        if (pararEm == 4) EXPECT_GT(c.passos.back().first, n);
        EXPECT_EQ(LeBytes(a), original);
        EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"a.xlsx", "b.xlsx"}));
    }

    // Watched to the end: the same wet bulbs as a conversion nobody watched,
    // and a count that rises to at most twice the readings.
    Leituras la = Lerarquivo(a), lb = Lerarquivo(b);
    Observador o;
    ProcessarLeitura(a, P0, la, false, ModeloAr::Arvent, &o.andamento);
    ProcessarLeitura(b, P0, lb);
    EXPECT_EQ(la.mattbu, lb.mattbu);
    EXPECT_EQ(Lerarquivo(a).mattbs, Lerarquivo(b).mattbs);
    ASSERT_GE(o.passos.size(), 4u);
    for (size_t i = 0; i < o.passos.size(); ++i) {
        EXPECT_EQ(o.passos[i].second, 2 * n);
        EXPECT_LE(o.passos[i].first, 2 * n);
        if (i) EXPECT_GE(o.passos[i].first, o.passos[i - 1].first);
    }
}

TEST(Andamento, XlsCancelledBeforeItsNewWorkbookGetsAName) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "leituras.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls", xls);
    Leituras l = Lerarquivo(xls);
    // Report 2 comes once the new workbook is complete, still unnamed.
    Observador c;
    c.pararEm = 2;
    EXPECT_THROW(ProcessarLeitura(xls, P0, l, false, ModeloAr::Arvent, &c.andamento), ConversaoCancelada);
    ASSERT_EQ(c.passos.size(), 2u);
    EXPECT_EQ(c.passos.back(), std::make_pair(std::int64_t{6}, std::int64_t{6}));
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"leituras.xls"});
}
