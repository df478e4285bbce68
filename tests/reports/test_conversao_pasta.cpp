// The one-call workbook conversion against the window's two calls: the same
// files, the same summary and errors, and every reading heard in row order
// with the wet bulb the two calls compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/erro_arquivo.h"
#include "pacote_teste.h"
#include "reports/leituras.h"
#include "reports/planilha.h"

using namespace arvent;
using namespace teste;
namespace fs = std::filesystem;

namespace {

constexpr double P0 = 101.325;

// What one run leaves behind for the comparison. The lambda passed to Roda fills l and, for the
// one call, the two lists of readings. The two-call run has no listeners, so its lists stay empty
// and DosValores rebuilds them from l.
struct Desfecho {
    std::string erro;  // the exception's message; empty: none
    std::string escrito;
    Leituras l;
    std::vector<LeituraPasta> lidas, escritas;
    std::map<std::string, std::string> partes;  // of the workbook written
};

// Gives a reading as one line of text, so that whole lists can be compared and a mismatch is
// legible. std::to_string keeps six decimals, which is why the wet bulbs are also compared bit by
// bit.
std::string Descreve(const LeituraPasta& l) {
    return std::to_string(l.linha) + " " + std::to_string(l.TBS) + " " + std::to_string(l.UR) + " " +
           std::to_string(l.TBU) + " " + std::to_string(static_cast<int>(l.desfecho));
}

// What the two calls heard of the readings, as the one call hands them out.
std::vector<LeituraPasta> DosValores(const Leituras& l) {
    using D = LeituraPasta::Desfecho;
    std::vector<LeituraPasta> r;
    const auto em = [](const std::vector<int>& v, int linha) { return std::find(v.begin(), v.end(), linha) != v.end(); };
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        // Readings start under the heading row and follow one another without gaps, so index 0 is
        // row 2.
        const int linha = static_cast<int>(i) + 2;
        LeituraPasta p{linha, l.mattbs[i], l.matur[i], l.mattbu.size() > i ? l.mattbu[i] : 0, D::Convertida};
        // The order of these tests matters: a dry bulb of 0 counts as skipped before its humidity
        // or wet bulb is looked at. In `mista`, rows 3 and 8 are skipped, while row 5 (12 / 120 %)
        // and row 7 (20 / -3 %) are out of range.
        if (p.TBS == 0) p.desfecho = D::Pulada;
        else if (em(l.linhasURForaDaFaixa, linha)) p.desfecho = D::URForaDaFaixa;
        else if (em(l.linhasSemTBU, linha)) p.desfecho = D::SemEstado;
        r.push_back(p);
    }
    return r;
}

// Runs a conversion and turns an exception into text, so that a refusal can be compared like any
// other result. The conversion gets d by reference: what it stored before throwing is kept, while
// escrito stays empty. A package that LePacote cannot read also ends up in erro.
template <class F>
Desfecho Roda(F conversao) {
    Desfecho d;
    try {
        d.escrito = conversao(d);
        if (!d.escrito.empty()) d.partes = LePacote(d.escrito);
    } catch (const std::exception& e) {
        d.erro = e.what();
    }
    return d;
}

}  // namespace

// Each case runs twice, without and with permission to overwrite column C. Each time the two calls
// work on one copy of the workbook and the one call on another, in separate folders, and the
// outcomes, files and summaries are then compared.
TEST(ConverteLeiturasPasta, SameFilesSummaryAndReadingsAsTheTwoCalls) {
    const auto dados = [](const std::string& n) { return std::string(ARVENT_DADOS_TESTE) + "/" + n; };
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> faz;  // writes the workbook
        ModeloAr modelo = ModeloAr::Arvent;
        double Patm = P0;
        SistemaUnidades unidades = SistemaUnidades::SI;
    };
    // n is captured by value because the function returned outlives this call; the references
    // reach only locals of the test, which last as long as the cases.
    const auto copia = [&](const char* n) { return [&, n](const std::string& a) { fs::copy_file(dados(n), a); }; };
    const auto grade = [](Tabela t) { return [t](const std::string& a) { SalvarStringGrid(a, t); }; };
    // The text "abc" in row 10 ends the list, so the readings are rows 2 to 9 and the one in row
    // 12 is left as data after the end.
    const Tabela mista = {{"TBS", "UR", "", "nota"},   {"25", "50"},  {"0", "40"},   {"30,5", "71,25"},
                          {"12", "120"},               {"-5", "80"},  {"20", "-3"},  {"0", "60", "", "x"},
                          {"45", "10"},                {"abc", "50"}, {"", ""},      {"22", "40"}};
    const Caso casos[] = {
        {"mixed readings", grade(mista)},
        {"mixed readings, ASHRAE at 1500 m", grade(mista), ModeloAr::Ashrae2017, 84.556},
        // At this pressure the air of 40 °C / 90 % cannot exist: no state.
        {"a reading without a state", grade({{"TBS", "UR"}, {"25", "50"}, {"40", "90"}, {"20", "60"}}), ModeloAr::Arvent, 6},
        {"column C of the user's", grade({{"TBS", "UR", "TBU"}, {"25", "50", "chuva"}})},
        {"an earlier conversion's column C", grade({{"TBS", "UR", "TBU (ºC)"}, {"25", "50", "17,9"}, {"30", "60"}})},
        {"no reading", grade({{"TBS", "UR"}, {"x", "50"}})},
        {"LibreOffice percentages", copia("libreoffice_percentual.xlsx")},
        {"xlsxwriter percentages", copia("xlsxwriter_percentual.xlsx")},
        {"LibreOffice formulas", copia("libreoffice_formulas.xlsx")},
        {"LibreOffice formulas reading column C", copia("formulas_libreoffice.xlsx")},
        {"LibreOffice range", copia("libreoffice_intervalo.xlsx")},
        {"pandas formulas", copia("pandas_formulas.xlsx")},
        {"xlsxwriter formulas", copia("xlsxwriter_formulas.xlsx")},
        {".xls", copia("leituras.xls")},
        {".xls of LibreOffice", copia("lo_completo.xls")},
        // Inch-pound units: column A read and column C written in °F, under
        // "TBU (ºF)"; either heading is an earlier conversion's.
        {"mixed readings in °F", grade(mista), ModeloAr::Arvent, P0, SistemaUnidades::IP},
        {"mixed readings in °F, ASHRAE at 1500 m", grade(mista), ModeloAr::Ashrae2017, 84.556, SistemaUnidades::IP},
        {"an earlier conversion's column C in °F",
         grade({{"TBS", "UR", "TBU (ºF)"}, {"77", "50", "64,22"}, {"86", "60"}})},
        {"an earlier conversion's column C in °C, in °F",
         grade({{"TBS", "UR", "TBU (ºC)"}, {"77", "50", "17,9"}, {"86", "60"}}), ModeloAr::Arvent, P0,
         SistemaUnidades::IP},
        {".xls in °F", copia("leituras.xls"), ModeloAr::Arvent, P0, SistemaUnidades::IP},
    };
    for (const auto& c : casos) {
        for (const bool sobrescrever : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (sobrescrever ? ", overwriting" : ""));
            PastaTemporaria pa, pb;
            // The case's name picks the extension: a case that copies an .xls must have a name
            // beginning with ".xls", or its file would be given the wrong one.
            const std::string ext = std::string(c.nome).find(".xls") == 0 ? ".xls" : ".xlsx";
            const std::string a = pa / ("l" + ext), b = pb / ("l" + ext);
            // One workbook copied, so that both start from the same bytes (a
            // workbook written twice could be dated a second apart).
            c.faz(a);
            fs::copy_file(a, b);
            // Lerarquivo has to come first: it fills d.l with the readings, and ProcessarLeitura
            // adds the wet bulbs and the lists of rows without one. The units are given only to
            // the second call.
            const Desfecho duas = Roda([&](Desfecho& d) {
                d.l = Lerarquivo(a);
                return ProcessarLeitura(a, c.Patm, d.l, sobrescrever, c.modelo, nullptr, c.unidades);
            });
            const Desfecho uma = Roda([&](Desfecho& d) {
                OuvintesPasta o;
                o.lida = [&](const LeituraPasta& l) { d.lidas.push_back(l); };
                o.escrita = [&](const LeituraPasta& l) { d.escritas.push_back(l); };
                return ConverteLeiturasPasta(b, c.Patm, d.l, o, sobrescrever, c.modelo, nullptr, c.unidades);
            });
            // The same outcome, named after its own file.
            std::string erro = duas.erro;
            // Replaces every mention of the path. The loop ends only because b, in another folder,
            // does not contain a.
            for (size_t i; (i = erro.find(a)) != std::string::npos;) erro.replace(i, a.size(), b);
            std::string escrito = duas.escrito;
            // For an .xls the path returned is that of the new .xlsx and not a itself, so only the
            // folder is exchanged. An empty path, after a refusal, stays empty.
            if (escrito.find(pa / "") == 0) escrito = pb / escrito.substr((pa / "").size());
            EXPECT_EQ(uma.erro, erro);
            EXPECT_EQ(uma.escrito, escrito);
            EXPECT_EQ(LeBytes(b), LeBytes(a)) << "the workbook converted (or left as it was)";
            EXPECT_EQ(pb.Arquivos(), pa.Arquivos());
            // After a refusal only the written readings are checked, as some may already have been
            // heard as read.
            if (!duas.erro.empty()) {
                EXPECT_TRUE(uma.escritas.empty()) << "a refusal is seen before any row is written";
                continue;
            }
            // The written parts alike (an .xls's new workbook is dated when made).
            auto pu = uma.partes, pd = duas.partes;
            pu.erase("docProps/core.xml");
            pd.erase("docProps/core.xml");
            EXPECT_EQ(pu, pd);
            const Leituras& l = uma.l;
            EXPECT_TRUE(l.mattbs.empty() && l.matur.empty() && l.mattbu.empty()) << "no values held";
            // The one call hands its values to the listeners and keeps just their count, which is
            // compared with the length of the other run's vector.
            EXPECT_EQ(l.quantas, static_cast<std::int64_t>(duas.l.mattbs.size()));
            EXPECT_EQ(l.linhaFinal, duas.l.linhaFinal);
            EXPECT_EQ(l.motivo, duas.l.motivo);
            EXPECT_EQ(l.fim.tipo, duas.l.fim.tipo);
            EXPECT_EQ(l.fim.celula, duas.l.fim.celula);
            EXPECT_EQ(l.linhasSemTBU, duas.l.linhasSemTBU);
            EXPECT_EQ(l.linhasURForaDaFaixa, duas.l.linhasURForaDaFaixa);
            EXPECT_EQ(l.LinhasPuladas(), duas.l.LinhasPuladas());
            EXPECT_EQ(l.dadosDe, duas.l.dadosDe);
            EXPECT_EQ(l.dadosAte, duas.l.dadosAte);
            EXPECT_EQ(l.urPercentual, duas.l.urPercentual);
            EXPECT_EQ(l.xlsNaoCopiado, duas.l.xlsNaoCopiado);
            EXPECT_EQ(l.xlsNaoFinitos, duas.l.xlsNaoFinitos);
            std::vector<std::string> esperadas, lidas, escritas;
            for (const auto& p : DosValores(duas.l)) esperadas.push_back(Descreve(p));
            for (const auto& p : uma.lidas) lidas.push_back(Descreve(p));
            for (const auto& p : uma.escritas) escritas.push_back(Descreve(p));
            // Both listeners are held to the same text, wet bulb and outcome included, so a
            // reading must already be computed when lida hears it.
            EXPECT_EQ(lidas, esperadas);
            EXPECT_EQ(escritas, esperadas);
            // The wet bulbs to the bit, not only as printed above.
            const auto valores = DosValores(duas.l);
            // The size check on escritas is needed because a failed EXPECT_EQ above does not stop
            // the test. Comparing bits also tells 0 from -0.
            for (size_t i = 0; i < valores.size() && i < uma.escritas.size(); ++i)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(uma.escritas[i].TBU), std::bit_cast<std::uint64_t>(valores[i].TBU));
        }
    }
}

// In inch-pound units the one call reads °F and writes °F under its own
// heading: 77 °F / 50 % is 25 °C / 50 %, whose wet bulb is 17,9 °C.
TEST(ConverteLeiturasPasta, InchPoundReadingsInFahrenheit) {
    PastaTemporaria pasta;
    const std::string a = pasta / "l.xlsx";
    // The second reading shows that the skip goes by the number in the sheet: 0 °F is about -17.8
    // °C, yet it is skipped just as 0 °C is.
    SalvarStringGrid(a, {{"TBS", "UR"}, {"77", "50"}, {"0", "50"}});
    std::vector<LeituraPasta> escritas;
    OuvintesPasta o;
    // Only escrita is set here, so the conversion has to work with lida left empty.
    o.escrita = [&](const LeituraPasta& l) { escritas.push_back(l); };
    Leituras l;
    ConverteLeiturasPasta(a, P0, l, o, false, ModeloAr::Arvent, nullptr, SistemaUnidades::IP);
    // An ASSERT, since the lines below index both readings.
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(escritas[0].TBS, 77);
    // 17.9 × 1.8 + 32 = 64.22 °F; the tolerance covers only floating-point rounding.
    EXPECT_NEAR(escritas[0].TBU, 17.9 * 1.8 + 32, 1e-9);
    EXPECT_EQ(escritas[1].desfecho, LeituraPasta::Desfecho::Pulada);  // 0 °F
    const auto celulas = Celulas(LePacote(a), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(celulas.at("C1").texto, "TBU (ºF)");
    // Exact equality: the cell must hold the full value the listener heard, not a rounded text.
    EXPECT_EQ(Numero(celulas.at("C2")), escritas[0].TBU);
    // A skipped reading gets no cell in column C, not even an empty one.
    EXPECT_FALSE(celulas.count("C3"));
}
