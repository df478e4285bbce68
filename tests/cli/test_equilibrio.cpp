// arvent-cli equilibrio: equilibrium curves from the shipped database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "apoio.h"

namespace {

// The shipped models as published, the moisture content M in % dry basis.
double ChungPfost(double T, double M) {
    // T is in °C and the result is a fraction, not a percentage. At T = 20 and M = 26.58 the inner
    // exponential is about 0.00701, 374.34/51.696 is about 7.241, and exp(-0.0507) gives about
    // 0.951.
    return std::exp(-374.34 / (T + 31.696) * std::exp(-0.18662 * M));
}

// The base of the power turns negative above about 150 °C (15.303/0.10184), where pow with this
// fractional exponent returns NaN. The curves here run from 0 to 50 °C, well inside the usable
// range.
double Oswin(double T, double M) {
    return 1 / (std::pow((15.303 - 0.10184 * T) / M, 3.0358) + 1);
}

// With M = 0 the exponent is zero and the result is 0; it rises towards 1 as M grows, so this
// model cannot itself pass saturation.
double Henderson(double T, double M) {
    return 1 - std::exp(-8.6541e-5 * (T + 49.81) * std::pow(M, 1.8634));
}

// The rows as stored, in the listing's order: equations as in the table,
// products in equation order.
TEST(EquilibrioCli, ListsTheShippedRows) {
    ProgramaComBanco p;
    const Execucao j = p.Equilibrio({"--listar", "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    const Lista& eq = d["equacoes"].lista();
    // The size is asserted, not just expected, because the loop below indexes the four expected
    // pairs by the same k; a fifth row would read past their end.
    ASSERT_EQ(eq.size(), 4u);
    const std::vector<std::pair<std::string, double>> equacoes = {
        {"Henderson modificada", 5}, {"Chung-Pfost modificada", 4},
        {"Halsey modificada", 4},    {"Oswin modificada", 6}};
    for (size_t k = 0; k < eq.size(); ++k) {
        EXPECT_EQ(eq[k]["equacao"].texto(), equacoes[k].first);
        EXPECT_EQ(eq[k]["ncoefs"].numero(), equacoes[k].second);
    }
    EXPECT_EQ(eq[1]["eq"].texto(), "URE = exp(-C1/(T+C2)*exp(-C3*C4*U))");
    const Lista& prod = d["produtos"].lista();
    ASSERT_EQ(prod.size(), 12u);
    EXPECT_EQ(prod[0]["produto"].texto(), "Milho");
    EXPECT_EQ(prod[0]["equacao"].texto(), "Chung-Pfost modificada");
    // The factor 100 in the stored text turns the dry basis fraction U into percent, which is why
    // the models above take M in percent.
    EXPECT_EQ(prod[0]["coeficientes"].texto(),
              "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))");
    // Neighbours are compared with "less or equal" because several products share an equation. The
    // order is that of the equation names (Chung-Pfost, Halsey, Henderson, Oswin), not that of the
    // equations list, which starts with Henderson. The order inside one equation is left open
    // here.
    for (size_t k = 1; k < prod.size(); ++k)
        EXPECT_LE(prod[k - 1]["equacao"].texto(), prod[k]["equacao"].texto());
    EXPECT_EQ(prod[11]["produto"].texto(), "Trigo duro");

    // The text is the same rows in aligned columns: names left, counts right.
    const Execucao t = p.Equilibrio({"--listar"});
    ASSERT_EQ(t.codigo, 0) << t.erro;
    const std::vector<std::string> l = Linhas(t.saida);
    // Title, one line under it, four equations, one line between the blocks, then title, one line
    // and twelve products: 21 lines, so the last product is l[20]. An added line shifts every
    // fixed index below.
    ASSERT_EQ(l.size(), 1u + 1 + 4 + 1 + 1 + 1 + 12) << t.saida;
    EXPECT_EQ(l[0], "Equations (4):");
    EXPECT_EQ(l[2], "Henderson modificada             5  URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)");
    EXPECT_EQ(l[5], "Oswin modificada                 6  URE = C1/(((C2+C3*T)/(C4*U))^C5+C6)");
    EXPECT_EQ(l[7], "Products (12):");
    EXPECT_EQ(l[9], "Milho           Chung-Pfost modificada  "
                    "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))");
    EXPECT_NE(std::find(l.begin(), l.end(),
                        "Feijão preto    Halsey modificada       "
                        "URE = exp(-exp(5,2003+-0,022685*T)/(100*U)^1,9856)"),
              l.end());
    EXPECT_EQ(l[20], "Trigo duro      Oswin modificada        "
                     "URE = 1/(((13,101+-0,052626*T)/(100*U))^2,9987+1)");
}

// Eleven points 0 … 50 °C of a shipped product: URE as the published model
// gives it, the mixing ratio that of `estado` at that relative humidity, and
// the text table showing the same values.
TEST(EquilibrioCli, CurveOfAShippedProduct) {
    ProgramaComBanco p;
    // Without --equacao: the first Milho in equation order.
    const Execucao j = p.Equilibrio({"--produto", "Milho", "--ui", "21", "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    EXPECT_EQ(j.erro, "");
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["produto"].texto(), "Milho");
    EXPECT_EQ(d["equacao"].texto(), "Chung-Pfost modificada");
    EXPECT_EQ(d["ui"].numero(), 21);
    EXPECT_EQ(d["textos"]["ui1"].texto(), "0,265822784810127");
    EXPECT_EQ(d["Patm"].numero(), 101.325);
    // Null in both fields: the curve ran to its last point and no picture was asked for. A missing
    // key would be a different answer.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["interrompida"].v));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["arquivo"].v));
    const Lista& pontos = d["pontos"].lista();
    ASSERT_EQ(pontos.size(), 11u);
    // Wet basis to dry basis: 21 parts of water go with 79 of dry matter, so M is about 26.58 %.
    // The text of ui1 is the same ratio as a fraction.
    const double M = 100 * 21.0 / 79.0;
    for (size_t k = 0; k < pontos.size(); ++k) {
        const Json& q = pontos[k];
        const double T = 5.0 * static_cast<double>(k);
        SCOPED_TRACE(T);
        EXPECT_EQ(q["TBS"].numero(), T);
        // The tolerance is scaled by the expected value, so it means the same relative error all
        // along the curve.
        EXPECT_NEAR(q["URE"].numero(), ChungPfost(T, M), 1e-9 * ChungPfost(T, M));
        char ur[32];
        // URE is a fraction while --ur takes percent, hence the factor 100. Seventeen significant
        // digits carry a double over without loss; the two decimals of the displayed text would
        // move UA far beyond the 1e-12 allowed below.
        std::snprintf(ur, sizeof ur, "%.17g", q["URE"].numero() * 100);
        // The displayed temperature is good enough here, since the points lie on whole multiples
        // of 5 °C and rounding takes nothing from them.
        const Execucao e = Roda({"estado", "--tbs", q["textos"]["TBS"].texto(), "--ur", ur, "--json"});
        ASSERT_EQ(e.codigo, 0) << e.erro;
        EXPECT_NEAR(q["UA"].numero(), LeJson(e.saida)["UA"].numero(), 1e-12 * q["UA"].numero());
        EXPECT_EQ(q["textos"]["UA"].texto(), LeJson(e.saida)["textos"]["UA"].texto());
    }

    const Execucao t = p.Equilibrio({"--produto", "Milho", "--ui", "21"});
    ASSERT_EQ(t.codigo, 0) << t.erro;
    const std::vector<std::string> l = Linhas(t.saida);
    // Seven lines come before the first point, so the rows start at l[7] in the loop below.
    ASSERT_EQ(l.size(), 5u + 1 + 1 + 11) << t.saida;
    EXPECT_EQ(l[1], "Equation:              Chung-Pfost modificada");
    EXPECT_EQ(l[3], "Moisture content:      21 % w.b. = 0,265822784810127 d.b.");
    EXPECT_EQ(l[4], "Atmospheric pressure:  101,325 kPa");
    EXPECT_EQ(l[6], "TBS (°C)  URE (%)  UA (g/kg)");
    for (size_t k = 0; k < pontos.size(); ++k) {
        const Json& q = pontos[k]["textos"];
        // TBS is padded on the left to 8 characters and UA to 9. The four spaces before UR are
        // fixed, which fits only while its text has the same width in every row, so 9,50 or 100,00
        // would need other padding. size() counts bytes, which equals characters for these digits
        // and commas.
        EXPECT_EQ(l[7 + k], Sp(static_cast<int>(8 - q["TBS"].texto().size())) +
                                q["TBS"].texto() + "    " + q["UR"].texto() + Sp(2) +
                                Sp(static_cast<int>(9 - q["UA"].texto().size())) +
                                q["UA"].texto());
    }
    // The altitude lowers the pressure and raises every mixing ratio.
    const Json alto = LeJson(p.Equilibrio({"--produto", "Milho", "--ui", "21", "--alt", "800",
                                           "--json"}).saida);
    // The altitude rule gives 100.9652 - 8.512 = 92.4532 kPa at 800 m. URE does not depend on
    // pressure, so the same vapour pressure in thinner air means more water per kg of dry air;
    // point 5 is 25 °C.
    EXPECT_NEAR(alto["Patm"].numero(), 100.9652 - 0.01064 * 800, 1e-12);
    EXPECT_GT(alto["pontos"].lista()[5]["UA"].numero(), pontos[5]["UA"].numero());
}

// --equacao picks the product's row under that equation; a product the
// equation has no row for is taken as the window takes it, with a note.
TEST(EquilibrioCli, ProductUnderAChosenEquation) {
    ProgramaComBanco p;
    struct Caso {
        std::vector<std::string> args;
        // The note is compared with the whole of the error output, so an empty one demands that
        // the run says nothing there.
        std::string produto, equacao, nota;
        // Null where only the names, the note and the number of points are checked.
        std::function<double(double, double)> modelo;
    };
    const std::vector<Caso> casos = {
        {{"--produto", "Milho", "--equacao", "Oswin modificada"}, "Milho", "Oswin modificada", "",
         Oswin},
        {{"--equacao", "Henderson modificada", "--produto", "Milho"}, "Milho",
         "Henderson modificada", "", Henderson},
        {{"--produto", "Milho", "--equacao", "Halsey modificada"}, "Milho",
         "Chung-Pfost modificada",
         "arvent-cli: note: Milho has no row under Halsey modificada; its row under "
         "Chung-Pfost modificada is used\n",
         ChungPfost},
        {{"--produto", "Arroz"}, "Arroz em casca", "Henderson modificada",
         "arvent-cli: note: no product is named 'Arroz'; 'Arroz em casca', the first whose name "
         "begins with it, is used\n",
         nullptr},
    };
    // 18 parts of water to 82 of dry matter, about 21.95 % dry basis; it must match the --ui 18
    // added to each case.
    const double M = 100 * 18.0 / 82.0;
    for (const Caso& c : casos) {
        // Reads the first two arguments, so each case needs at least an option and its value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--ui", "18", "--json"});
        const Execucao r = p.Equilibrio(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.erro, c.nota);
        const Json d = LeJson(r.saida);
        EXPECT_EQ(d["produto"].texto(), c.produto);
        EXPECT_EQ(d["equacao"].texto(), c.equacao);
        ASSERT_EQ(d["pontos"].lista().size(), 11u);
        if (!c.modelo) continue;
        for (const Json& q : d["pontos"].lista()) {
            const double esperado = c.modelo(q["TBS"].numero(), M);
            EXPECT_NEAR(q["URE"].numero(), esperado, 1e-9 * esperado);
        }
    }
}

TEST(EquilibrioCli, RefusalsSayHowToSeeTheNames) {
    ProgramaComBanco p;
    struct Caso { std::vector<std::string> args; std::string trecho; };
    // Names are matched with their case: 'milho' is refused though 'Milho' exists. A product may
    // be given by the beginning of its name, but an equation may not, so 'Oswin' fails. The
    // moisture range leaves out 100 % because the dry basis divides by 100 - ui.
    const std::vector<Caso> casos = {
        {{"--produto", "Cevada", "--ui", "21"},
         "no product named 'Cevada' in " + p.banco() +
             " (see 'arvent-cli equilibrio --listar' for the names)"},
        {{"--produto", "milho", "--ui", "21"}, "no product named 'milho'"},
        {{"--produto", "Milho", "--equacao", "Oswin", "--ui", "21"},
         "no equation named 'Oswin' in " + p.banco() + " (see 'arvent-cli equilibrio --listar'"},
        {{"--ui", "21"}, "equilibrio needs --produto NAME and --ui MC"},
        {{"--produto", "Milho"}, "missing option --ui"},
        {{"--produto", "Milho", "--ui", "100"}, "must be from 0 to below 100 % wet basis"},
        {{"--produto", "Milho", "--ui", "-1"}, "must be from 0 to below 100 % wet basis"},
        {{"--produto", "Milho", "--ui", "vinte"}, "'vinte' is not a number"},
        {{"--produto", "Milho", "--ui", "21", "--alt", "9500"}, "altitude too high"},
        {{"--produto", "Milho", "--ui", "21", "-o", p / "c.jpg"}, "must end in .png, .bmp, .svg or .pdf"},
        {{"--produto", "Milho", "--ui", "21", "--altura", "300"}, "--altura needs -o FILE"},
        {{"--listar", "--produto", "Milho"}, "--listar takes no option but --json"},
        {{"--listar=sim"}, "option --listar takes no value"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        const Execucao r = p.Equilibrio(c.args);
        // A refusal leaves the standard output empty, so a caller that pipes it never gets half a
        // table.
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, c.trecho);
    }
    EXPECT_FALSE(std::filesystem::exists(p / "c.jpg"));
    // Removed only after the loop, since the cases above expect refusals that name a database
    // still in place.
    std::filesystem::remove(p.banco());
    ConfereErro(p.Equilibrio({"--listar"}), 2, "Database file not found: " + p.banco());
}

// Another program holding the database with an exclusive lock: said so after
// the wait, never as a missing table.
TEST(EquilibrioCli, ALockedDatabaseIsReportedAsBusy) {
    ProgramaComBanco p;
    sqlite3* trava = nullptr;
    ASSERT_EQ(sqlite3_open(p.banco().c_str(), &trava), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, without waiting for a first write, and with SQLite's
    // rollback journal it keeps other connections from reading too. A plain BEGIN would lock
    // nothing yet and the runs below would succeed.
    ASSERT_EQ(sqlite3_exec(trava, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both ways into the database are tried, the listing and the curve, each with a short wait so
    // that the test does not sit through the default one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listar", "--espera-banco", "50"},
          std::vector<std::string>{"--produto", "Milho", "--ui", "21", "--espera-banco", "50"}}) {
        const Execucao r = p.Equilibrio(args);
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, "the database is locked by another program");
        EXPECT_EQ(r.erro.find("not found"), std::string::npos) << r.erro;
    }
    // The lock has to go before the next run: the same listing then succeeds, which shows that the
    // lock alone made it fail.
    sqlite3_exec(trava, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(trava);
    EXPECT_EQ(p.Equilibrio({"--listar", "--espera-banco", "50"}).codigo, 0);
    ConfereErro(p.Equilibrio({"--listar", "--espera-banco", "-1"}), 2, "--espera-banco");
}

// A curve that passes saturation keeps the points below it and says where it
// stopped; an equation that cannot be evaluated prints nothing and exits 3.
TEST(EquilibrioCli, AboveSaturationAndFaultyEquations) {
    ProgramaComBanco p;
    // Acima gives 0.90 at 30 °C and 1.05 at 35 °C, so it crosses saturation between two points.
    // Ponto has a decimal point where the stored equations use a comma, and fails at the first
    // point. Zero divides by zero at 20 °C, after four points that could be evaluated.
    p.Inclui("INSERT INTO Equacao VALUES ('E', 'URE = C1*T', 1);"
             "INSERT INTO Produto VALUES ('E', 'Acima', 'URE = 0,03*T');"
             "INSERT INTO Produto VALUES ('E', 'Ponto', 'URE = 0.5*T');"
             "INSERT INTO Produto VALUES ('E', 'Zero', 'URE = 0,5/(T-20)');");
    const Execucao a = p.Equilibrio({"--produto", "Acima", "--ui", "21", "--json",
                                     "-o", p / "a.bmp"});
    ASSERT_EQ(a.codigo, 0) << a.erro;
    EXPECT_EQ(a.erro, "arvent-cli: note: at 35 °C the equilibrium relative humidity is 105,00 %, "
                      "above saturation: the curve stops there\n");
    const Json d = LeJson(a.saida);
    const Lista& pontos = d["pontos"].lista();
    // 0 to 30 °C in steps of 5; the point at 35 °C is reported under interrompida and is not among
    // the points.
    ASSERT_EQ(pontos.size(), 7u);
    EXPECT_EQ(pontos.back()["TBS"].numero(), 30);
    EXPECT_EQ(d["interrompida"]["TBS"].numero(), 35);
    EXPECT_NEAR(d["interrompida"]["URE"].numero(), 1.05, 1e-12);
    // The points below saturation are drawn.
    EXPECT_GT(Bmp(LeArquivo(p / "a.bmp")).Conta(255, 0, 0), 200);
    // Seven lines of heading and seven points. The note goes to the error output and adds no line
    // here.
    EXPECT_EQ(Linhas(p.Equilibrio({"--produto", "Acima", "--ui", "21"}).saida).size(), 7u + 7);

    struct Caso { std::string produto, trecho; };
    const std::vector<Caso> falhas = {
        {"Ponto", "cannot evaluate the equation of Ponto (E) at 0 °C: "},
        {"Zero", "cannot evaluate the equation of Zero (E) at 20 °C: "},
    };
    for (const Caso& c : falhas) {
        SCOPED_TRACE(c.produto);
        // A picture is asked for as well, to show that a failed evaluation writes none, even for
        // Zero, whose first four points had values.
        const Execucao r = p.Equilibrio({"--produto", c.produto, "--ui", "21", "-o", p / "f.png"});
        EXPECT_EQ(r.saida, "");
        // Code 3 sets an equation that fails while being evaluated apart from the refused options,
        // which exit with 2.
        ConfereErro(r, 3, c.trecho);
        EXPECT_FALSE(std::filesystem::exists(p / "f.png"));
    }
}

// Where the air in equilibrium would not exist the curve stops as above
// saturation: the points below, a note, exit 0.
TEST(EquilibrioCli, StopsWhereTheAirWouldNotExist) {
    ProgramaComBanco p;
    // The equation is a constant below 1, so saturation can never stop this curve and only the
    // pressure can.
    p.Inclui("INSERT INTO Equacao VALUES ('E', 'URE = C1*T', 1);"
             "INSERT INTO Produto VALUES ('E', 'Cheio', 'URE = 0,9');");
    // The altitude rule leaves 100.9652 - 0.01064 * 9300 = 2.0132 kPa. At 90 % the vapour pressure
    // is about 1.5 kPa at 15 °C, still below that, and 2.11 kPa at 20 °C, above it.
    const Execucao r = p.Equilibrio({"--produto", "Cheio", "--ui", "21", "--alt", "9300",
                                     "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "arvent-cli: note: at 20 °C the equilibrium relative humidity is 90,00 % and "
                      "the vapour pressure (2,11 kPa) reaches the atmospheric pressure (2,013 kPa): "
                      "such air does not exist, the curve stops there\n"
                      "arvent-cli: note: at 9300 m the program's altitude rule gives 2,013 kPa "
                      "where the standard atmosphere has 29,395 kPa; for this site use "
                      "--modelo ashrae or give the pressure with --patm\n");
    const Json d = LeJson(r.saida);
    const Lista& pontos = d["pontos"].lista();
    ASSERT_EQ(pontos.size(), 4u);  // 0 … 15 °C
    EXPECT_EQ(pontos.back()["TBS"].numero(), 15);
    // The mixing ratio divides by the atmospheric pressure less the vapour pressure; a point kept
    // past the limit would show up here as a negative ratio.
    for (const Json& q : pontos) EXPECT_GT(q["UA"].numero(), 0);
    EXPECT_EQ(d["interrompida"]["TBS"].numero(), 20);
    // The stopping point has a temperature but no mixing ratio, so the field is null and not a
    // number without meaning.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["interrompida"]["UA"].v));
}

// The picture is the window's chart: its grid and the curve in the first
// curve colour; the points are printed as without it.
TEST(EquilibrioCli, PictureOfTheCurve) {
    ProgramaComBanco p;
    const std::vector<std::string> curva = {"--produto", "Soja", "--equacao", "Halsey modificada",
                                            "--ui", "13"};
    std::vector<std::string> args = curva;
    args.insert(args.end(), {"-o", p / "soja.png", "--largura", "640", "--altura", "400"});
    const Execucao png = p.Equilibrio(args);
    ASSERT_EQ(png.codigo, 0) << png.erro;
    // The same arguments without -o must print the same text, byte for byte.
    EXPECT_EQ(png.saida, p.Equilibrio(curva).saida);
    EXPECT_EQ(TamanhoPng(LeArquivo(p / "soja.png")), std::pair(640u, 400u));

    args = curva;
    args.insert(args.end(), {"--json", "-o", p / "soja.bmp"});
    // Run without values for the display variables: drawing to a file must not depend on a screen
    // or on a Qt platform chosen outside.
    const Execucao bmp = p.Equilibrio(args, {{"DISPLAY", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"QT_QPA_PLATFORM", std::nullopt}});
    ASSERT_EQ(bmp.codigo, 0) << bmp.erro;
    EXPECT_EQ(LeJson(bmp.saida)["arquivo"].texto(), p / "soja.bmp");
    const Bmp b(LeArquivo(p / "soja.bmp"));
    // The size when neither --largura nor --altura is given.
    EXPECT_EQ(std::pair(b.largura, b.altura), std::pair(1000, 560));
    EXPECT_GT(b.Conta(255, 0, 0), 500);
    EXPECT_GT(CoresDe(b).grade, 1000);
    // The grid must be there, but no pixel in the marker colour: the chart shows a curve and marks
    // no state.
    EXPECT_EQ(CoresDe(b).marcador, 0);
}

// No run, whatever it does, changes the database or leaves a file beside it.
TEST(EquilibrioCli, DatabaseIsLeftAsShipped) {
    ProgramaComBanco p;
    const std::string antes = LeArquivo(p.banco());
    // Guards the comparison below, which would also hold between two empty reads.
    ASSERT_FALSE(antes.empty());
    // Listings, curves, a picture and a refused product; the exit codes are not checked here, only
    // what is left on disk.
    const std::vector<std::vector<std::string>> corridas = {
        {"--listar"},
        {"--listar", "--json"},
        {"--produto", "Milho", "--ui", "21"},
        {"--produto", "Feijão", "--equacao", "Henderson modificada", "--ui", "16", "--json"},
        {"--produto", "Trigo", "--ui", "15", "-o", p / "t.png"},
        {"--produto", "Cevada", "--ui", "21"},
    };
    for (const auto& c : corridas) p.Equilibrio(c);
    EXPECT_EQ(LeArquivo(p.banco()), antes);
    std::vector<std::string> dados;
    for (const auto& e : std::filesystem::directory_iterator(p / "data"))
        dados.push_back(e.path().filename().string());
    // A journal or other side file left by SQLite would be a second name in this directory.
    EXPECT_EQ(dados, std::vector<std::string>{"arvent.sqlite"});
    // t.png is the one file the runs add, which also shows that the run with -o did draw.
    EXPECT_EQ(p.Arquivos(), (std::vector<std::string>{"Brasil.xml", "arvent-cli",
                                                      "arvent-cli-grafico", "arvent-cli-qt", "data",
                                                      "escala.ini", "portatil", "t.png"}));
}

}  // namespace
