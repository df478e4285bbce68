// What every arvent-cli command shares: errors and exit codes, help, the
// helpers beside it, the results workbook, the model and the site, the
// scale file and the user's locale.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <QJsonDocument>
#include <QJsonParseError>

#include "pacote_teste.h"
#include "reports/planilha.h"

#include "apoio.h"

namespace {

// Bad input and faults: one "arvent-cli: " line on stderr, nothing on stdout.
TEST(ErrosCli, ExitCodeAndOneClearLine) {
    // One command line, the exit code it must end with and a piece of the message it must print.
    // The piece is enough to tell one refusal from another without tying the test to the whole
    // wording.
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
    // Code 2 marks input that is refused and code 3 a calculation that breaks down on input that
    // was accepted: 100.5 % humidity ends in 2, while 1000 °C at 50 % passes the checks and ends
    // in 3. Several rows sit just past a limit, such as a wet bulb of 20,01 over a dry bulb of 20.
    // An option name in the place of a value counts as no value ("--tbs --ur"), yet "-1" is still
    // taken as a number.
    const std::vector<Caso> casos = {
        {{"estado", "--tbs", "abc", "--ur", "50"}, 2, "'abc' is not a number"},
        {{"estado", "--tbs", "1,2,3", "--ur", "50"}, 2, "not a number"},
        {{"estado", "--tbs", "1.2,3", "--ur", "50"}, 2, "not a number"},
        {{"estado", "--tbs", "1e400", "--ur", "50"}, 2, "not a number"},
        {{"estado", "--tbs", "", "--ur", "50"}, 2, "not a number"},
        {{"estado", "--tbs", "25", "--ur", "50", "--foo", "1"}, 2, "unknown option '--foo'"},
        {{"estado", "--tbs", "25", "--ur", "50", "-x"}, 2, "unknown option '-x'"},
        {{"estado", "--tbs", "25", "--ur", "50", "extra"}, 2, "unexpected argument 'extra'"},
        {{"estado", "--ur", "50", "--tbs"}, 2, "option --tbs needs a value"},
        {{"estado", "--tbs", "--ur", "50"}, 2, "option --tbs needs a value"},
        {{"estado", "--ur", "50"}, 2, "missing option --tbs"},
        {{"estado", "--tbs", "25", "--tbs", "26", "--ur", "50"}, 2, "more than once"},
        {{"estado", "--tbs", "25", "--ur", "50", "--tbu", "20"}, 2, "only one of"},
        {{"estado", "--tbs", "25"}, 2, "one of --tbu, --tpo or --ur"},
        {{"estado", "--tbs", "20", "--tbu", "20,01"},
         2,
         "wet-bulb temperature cannot be above the dry-bulb"},
        {{"estado", "--tbs", "20", "--tpo", "20.01"},
         2,
         "dew-point temperature cannot be above the dry-bulb"},
        {{"estado", "--tbs", "20", "--ur", "100.5"}, 2, "between 0 and 100"},
        {{"estado", "--tbs", "20", "--ur", "-1"}, 2, "between 0 and 100"},
        {{"estado", "--tbs", "25", "--ur", "0"}, 2, "does not compute dry air"},
        {{"estado", "--tbs", "1000", "--ur", "50"}, 3, "Saturation vapour pressure overflows"},
        {{"estado", "--tbs", "25", "--ur", "50", "--alt", "9500"}, 2, "altitude too high"},
        {{"calcular"}, 2, "unknown command 'calcular'"},
        {{"ure", "--texto", "URE = C1*T", "--t", "25", "--u", "0,2"}, 3, "unknown name 'C1'"},
        {{"ure", "--texto", "URE = 1-exp(-0.5/U^2)", "--t", "25", "--u", "0,2"},
         3,
         "'.' as decimal mark"},
        {{"ure", "--texto", "(T+2", "--t", "25", "--u", "0,2"}, 3, "unbalanced parentheses"},
        {{"ure", "--texto", "1/(T-25)", "--t", "25", "--u", "0,2"}, 3, "Division by zero"},
        {{"ure", "--texto", "Ln(U-0,2)", "--t", "25", "--u", "0,2"}, 3, "Logarithm of zero"},
        {{"ure", "--t", "25", "--u", "0,2"}, 2, "missing option --texto"},
        {{"ure", "--texto", "T", "--u", "0,2"}, 2, "missing option --t"},
        {{"ure", "--texto", "T", "--t", "25", "--u", "x"}, 2, "option --u: 'x' is not a number"},
        {{"ure", "--texto", "T", "--t", "25", "--u", "1", "--alt", "0"}, 2, "unknown option '--alt'"},
        {{"processo"}, 2, "processo needs a kind"},
        {{"processo", "secagem", "--tbs", "25"}, 2, "unknown process kind 'secagem'"},
        {{"processo", "aquecimento", "--tbs", "25", "--ur", "50"}, 2, "missing option --tbs2"},
        {{"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "30", "--ur2", "1"},
         2,
         "unknown option '--ur2'"},
        {{"processo", "aquecimento", "--tbs", "25", "--ur", "120", "--tbs2", "30"},
         2,
         "relative humidity of point 1 must be between 0 and 100"},
        {{"processo", "umidificacao-ur", "--tbs", "25", "--ur", "50", "--ur2", "-1"},
         2,
         "between 0 and 100"},
        {{"processo", "umidificacao-rm", "--tbs", "25", "--rm", "0", "--rm2", "12"},
         2,
         "greater than zero"},
        {{"processo", "umidificacao-rm", "--tbs", "25", "--rm", "30", "--rm2", "12"},
         2,
         "point 1 is beyond saturation"},
        {{"processo", "umidificacao-rm", "--tbs", "25", "--rm", "8", "--rm2", "40"},
         2,
         "point 2 would take it beyond saturation"},
        {{"processo", "umidificacao-t", "--tbs", "25", "--ur", "50", "--tbs2", "17,8"},
         2,
         "the dry bulb of point 2 cannot be below 17,90 °C"},
        {{"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "0", "--tbs2", "30",
          "--ur2", "40", "--vazao2", "0"},
         3,
         "Division by zero"},
        // Relative humidity and air flows of every treatment's inputs.
        {{"processo", "umidificacao-t", "--tbs", "30", "--ur", "150", "--tbs2", "35"},
         2,
         "relative humidity of point 1 must be between 0 and 100"},
        {{"processo", "mistura", "--tbs", "32", "--ur", "150", "--vazao", "1000", "--tbs2", "24",
          "--ur2", "50", "--vazao2", "500"},
         2,
         "relative humidity must be between 0 and 100"},
        {{"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "1000", "--tbs2", "24",
          "--ur2", "-5", "--vazao2", "500"},
         2,
         "relative humidity must be between 0 and 100"},
        {{"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "-1000", "--tbs2", "24",
          "--ur2", "50", "--vazao2", "500"},
         2,
         "an air flow cannot be negative"},
    };
    // Each row is a process of its own, so the rows share no state and may be reordered or
    // extended freely.
    for (const Caso& c : casos) {
        std::string linha;
        // The quotes keep an empty argument visible in the trace: the row with an empty --tbs
        // shows as '--tbs' '' '--ur'.
        for (const auto& a : c.args) linha += "'" + a + "' ";
        SCOPED_TRACE(linha);
        const Execucao r = Roda(c.args);
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, c.codigo, c.trecho);
    }
}

// A huge argument is quoted by its start only, whichever message quotes it.
TEST(ErrosCli, HugeArgumentsAreQuotedByTheirStart) {
    // Linux refuses to start a program with a single argument of 128 KiB or more, so 100000
    // characters are huge for a message but still reach the program.
    const std::string x(100000, 'x');
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
    // The two number rows separate two checks. 100000 digits exceed the range of a double, so the
    // number itself is refused; 100 digits still fit in one (up to about 1.8e308), so there the
    // complaint is about the '.' after them.
    const std::vector<Caso> casos = {
        {{"estado", "--tbs", x, "--ur", "50"}, 2, "option --tbs: 'xxx"},
        {{"estado", "--tbs", "25", "--ur", "50", x}, 2, "unexpected argument 'xxx"},
        {{"estado", "--tbs", "25", "--ur", "50", "--" + x, "1"}, 2, "unknown option '--xxx"},
        {{x}, 2, "unknown command 'xxx"},
        {{"processo", x}, 2, "unknown process kind 'xxx"},
        {{"grafico", "-o", "a.png", "--largura", x}, 2, "option --largura: 'xxx"},
        {{"ure", "--texto", "T+" + x, "--t", "25", "--u", "0,2"}, 3, "unknown name 'xxx"},
        {{"ure", "--texto", "T+" + std::string(100000, '1') + ",5", "--t", "25", "--u", "0,2"}, 3, "Number out of range ('111"},
        {{"ure", "--texto", "T+" + std::string(100, '1') + ".5", "--t", "25", "--u", "0,2"}, 3, "'.' as decimal mark"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        const Execucao r = Roda(c.args);
        ConfereErro(r, c.codigo, c.trecho.substr(0, 400));
        // The limit holds for the whole of stderr, prefix and wording included, not for the quoted
        // part alone. The failure text is cut as well, so that a message quoting the full argument
        // does not flood the test log.
        EXPECT_LT(r.erro.size(), 400u) << r.erro.substr(0, 400);
    }
}

// Usage printed because nothing was asked for is an error and goes to stderr with code 2. The same
// kind of text asked for with --help goes to stdout with code 0, as the help test below checks.
TEST(ErrosCli, NoArgumentsPrintsUsageAndExits2) {
    const Execucao r = Roda({});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_NE(r.erro.find("Usage:"), std::string::npos);
    EXPECT_NE(r.erro.find("arvent-cli estado"), std::string::npos);
}

TEST(AjudaCli, EachLevelDocumentsItsOptions) {
    struct Caso { std::vector<std::string> args; std::vector<std::string> trechos; };
    // The mistura row asks for help after a bad value (--tbs x) and without the other inputs the
    // treatment needs: --help must win over those checks. Long and short forms are mixed on
    // purpose across the levels.
    const std::vector<Caso> casos = {
        {{"--help"}, {"estado", "processo", "aquecimento", "mistura", "ure", "--json", "Examples:"}},
        {{"ure", "--help"}, {"--texto", "--t", "--u", "Raiz", "Examples:"}},
        {{"-h"}, {"Exit status"}},
        {{"estado", "-h"}, {"--tbs", "--tbu", "--tpo", "--ur", "--alt", "Examples:"}},
        {{"processo", "--help"}, {"umidificacao-ur", "umidificacao-rm", "umidificacao-t", "vazao"}},
        {{"processo", "umidificacao-rm", "--help"}, {"--rm", "--rm2", "Example:"}},
        {{"processo", "mistura", "--tbs", "x", "--help"}, {"--vazao2", "--ur2"}},
        {{"--help"}, {"grafico", "psicrometro"}},
        {{"grafico", "--help"}, {"-o FILE", "--largura", "--altura", "escala.ini", "Examples:"}},
        {{"psicrometro", "-h"}, {"--alt", "--json", "TBU (ºC)", "skipped", "Examples:"}},
        {{"--help"}, {"equilibrio", "--produto", "--listar"}},
        {{"equilibrio", "--help"},
         {"--produto", "--equacao", "--ui", "--listar", "-o FILE", "read-only", "interrompida",
          ".config/Arvent", "Examples:"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0]);
        const Execucao r = Roda(c.args);
        EXPECT_EQ(r.codigo, 0);
        EXPECT_EQ(r.erro, "");
        for (const auto& t : c.trechos) EXPECT_NE(r.saida.find(t), std::string::npos) << t;
    }
}

// The first line is what help2man and package scripts read: name, version.
TEST(AjudaCli, VersionNamesTheProgramAndItsVersion) {
    const Execucao r = Roda({"--version"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.erro, "");
    // The whole output is compared, final newline included, so an additional line or a changed
    // version number shows here at once.
    EXPECT_EQ(r.saida, "arvent-cli (Arvent) 9.0\n");
    // --version stands alone: with a command after it nothing is printed on stdout, and the
    // message names the option.
    const Execucao extra = Roda({"--version", "estado"});
    EXPECT_EQ(extra.codigo, 2);
    EXPECT_EQ(extra.saida, "");
    EXPECT_NE(extra.erro.find("--version"), std::string::npos);
}

// What needs Qt, the workbook libraries or SQLite runs in the helpers beside
// arvent-cli; without them the rest still works and the others fail on one
// line, writing nothing.
TEST(AjudantesCli, WithoutThemOnlyWhatNeedsQtFails) {
    // A folder holding nothing but the main program. The messages expected below name helpers in
    // this same folder, so the copy must look beside itself and not where the build put them.
    PastaTemporaria pasta;
    const std::string programa = pasta / "arvent-cli";
    std::filesystem::copy_file(ARVENT_CLI, programa);
    const Execucao e = Roda({"estado", "--tbs", "25", "--ur", "50"}, {}, programa);
    ASSERT_EQ(e.codigo, 0) << e.erro;
    // The reference run uses the built program with its helpers beside it, so equal output shows
    // that a plain state calculation does not depend on them.
    EXPECT_EQ(e.saida, Roda({"estado", "--tbs", "25", "--ur", "50"}).saida);
    struct Caso { std::vector<std::string> args; std::string ajudante; };
    // The input workbook gets its own folder, because the listing at the end expects the program
    // folder to hold the program and nothing more.
    PastaTemporaria leituras;
    arvent::SalvarStringGrid(leituras / "l.xlsx", {{"TBS", "UR"}, {"25", "50"}});
    // The same estado command that just worked has to stop once --xlsx is added, and with no table
    // on stdout, so the helper's absence must be noticed before the result is printed. The clima
    // row shows that even its help text comes from a helper.
    const std::vector<Caso> casos = {
        {{"grafico", "-o", pasta / "c.png"}, "arvent-cli-grafico"},
        {{"equilibrio", "--listar"}, "arvent-cli-qt"},
        {{"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "t.xlsx"}, "arvent-cli-qt"},
        {{"psicrometro", leituras / "l.xlsx", "--unidades", "ip"}, "arvent-cli-planilha"},
        {{"ue", "--produto", "Milho", "--tbs", "25", "--ur", "70"}, "arvent-cli-planilha"},
        {{"clima", "--help"}, "arvent-cli-planilha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0]);
        const Execucao r = Roda(c.args, {}, programa);
        EXPECT_EQ(r.saida, "");
        // Code 1 is kept apart from 2 and 3: neither the user's input nor the calculation is at
        // fault, the installation is. The full path in the message tells the user which file to
        // put back.
        ConfereErro(r, 1, "cannot start " + pasta / c.ajudante);
    }
    // Neither c.png nor t.xlsx may be left behind, not even empty.
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"arvent-cli"});
}

// The results workbook goes where a symbolic link points, the link staying;
// "-" is no file name for it.
TEST(PlanilhaCli, XlsxThroughALinkAndNotToStandardOutput) {
    PastaTemporaria pasta;
    std::filesystem::create_directory(pasta / "real");
    // The target is relative, so it counts from the folder of the link and not from the working
    // directory. It does not exist yet: the first run has to create the file through a dangling
    // link, the second one replaces it.
    std::filesystem::create_symlink("real/r.xlsx", pasta / "atalho.xlsx");
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "atalho.xlsx"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(std::filesystem::is_symlink(pasta / "atalho.xlsx"));
    // A workbook is a zip archive and starts with "PK". rfind with position 0 looks at the start
    // of the text only, so the result 0 means "begins with".
    EXPECT_EQ(LeArquivo(pasta / "real/r.xlsx").rfind("PK", 0), 0u);
    // Now the target exists. A writer that renamed a new file over the given path would replace
    // the link itself, which the check after this run would show.
    const Execucao outra = Roda({"estado", "--tbs", "30", "--ur", "50", "--xlsx", pasta / "atalho.xlsx"});
    ASSERT_EQ(outra.codigo, 0) << outra.erro;
    EXPECT_TRUE(std::filesystem::is_symlink(pasta / "atalho.xlsx"));
    // One entry after two runs: the second result took the place of the first, and no temporary
    // file stayed beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta / "real"), {}), 1);

    const Execucao traco = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", "-"});
    ConfereErro(traco, 2, "--xlsx needs a file name");
    EXPECT_EQ(traco.saida, "");
    // The relative name refers to the directory the tests run in, where a program that took "-"
    // literally would have created a file.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

// A full standard output or a workbook that cannot be written: exit 2 and
// one line, libxlsxwriter's own "[ERROR]" lines kept out.
TEST(ErrosCli, OutputThatCannotBeWrittenIsOneLineAndExit2) {
    PastaTemporaria pasta;
    pasta.Escreve("l.txt", "25 20\n");
    Canais cheio;
    // On Linux /dev/full opens normally and then fails each write as if the disk were full. The
    // program can notice it only by checking its writes or the final flush, since opening the
    // stream gives no sign.
    cheio.saidaEm = "/dev/full";
    // Text and JSON, a state, a treatment and a table of readings: each of these outputs must
    // check that its text really arrived.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"estado", "--tbs", "25", "--ur", "50"},
          {"estado", "--tbs", "25", "--ur", "50", "--json"},
          {"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "35"},
          {"psicrometro", pasta / "l.txt"}}) {
        SCOPED_TRACE(args[0]);
        ConfereErro(Roda(args, {}, ARVENT_CLI, cheio), 2,
                    "cannot write the result to the standard output");
    }
    // A file-size limit makes libxlsxwriter's write fail (SIGXFSZ ignored,
    // as the child inherits it).
    const auto anterior = signal(SIGXFSZ, SIG_IGN);
    // With sh -c the first word after the script becomes $0 and the rest become $@, so exec runs
    // the program with its own arguments. The limit set by ulimit survives the exec, and so do the
    // limits of any helper started from there. Two blocks are too little for a workbook, so the
    // write breaks off partway.
    const Execucao r = Roda({"-c", "ulimit -f 2; exec \"$0\" \"$@\"", ARVENT_CLI, "estado", "--tbs",
                             "25", "--ur", "50", "--xlsx", pasta / "r.xlsx"},
                            {}, "/bin/sh");
    // The ignored signal is needed for the child alone. It is put back before the checks so that
    // later tests in this process run with the usual behaviour.
    signal(SIGXFSZ, anterior);
    ConfereErro(r, 2, "Cannot write " + pasta / "r.xlsx");
    EXPECT_EQ(r.erro.find("[ERROR]"), std::string::npos) << r.erro;
    // The listing holds just the input, so a half-written r.xlsx must have been removed or never
    // put in place under that name.
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.txt"});
}

// The table estado and processo write with --xlsx: the window's layout,
// texts as texts, the values as numbers shown with the table's decimals.
TEST(PlanilhaCli, XlsxOfEstadoAndProcesso) {
    PastaTemporaria pasta;
    const Execucao e = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "e.xlsx"});
    ASSERT_EQ(e.codigo, 0) << e.erro;
    EXPECT_EQ(e.saida, Roda({"estado", "--tbs", "25", "--ur", "50"}).saida);  // output as without it
    const Execucao m = Roda({"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "1000",
                             "--tbs2", "24", "--ur2", "60", "--vazao2", "3000", "--xlsx",
                             pasta / "m.xlsx"});
    ASSERT_EQ(m.codigo, 0) << m.erro;

    const std::string folha = LeArquivo(pasta / "m.xlsx");
    // This much is checked on every machine. What follows needs LibreOffice and is skipped without
    // it, so new checks that do not depend on it belong above the skip.
    ASSERT_EQ(folha.rfind("PK", 0), 0u);
    // Through LibreOffice as a user opens it: values shown as the table shows them.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not opened";
    // HOME points into the temporary folder, so LibreOffice builds its profile there and leaves
    // the user's alone. The timeout turns a hang into a non-zero status for the assertion below.
    // Both workbooks are converted in one start, and 59 is the code of the ';' that separates the
    // columns expected below.
    const std::string comando =
        "cd " + pasta.caminho() + " && HOME=" + pasta.caminho() +
        // LibreOffice shows the numbers in its own locale: a fixed one, whatever the suite's.
        " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
        "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,true' m.xlsx e.xlsx "
        ">/dev/null 2>&1";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    // Shown in the en-US locale: the decimal point, the table's decimals.
    const auto ponto = [](std::string t) {
        std::replace(t.begin(), t.end(), ',', '.');
        return t;
    };
    const auto l = Linhas(LeArquivo(pasta / "m.csv"));
    // One heading and eleven rows. The state's table further down has eleven lines in all, since a
    // single point has no air flow row. The exact count lets the fixed indexes below be used
    // without running past the end.
    ASSERT_EQ(l.size(), 12u) << LeArquivo(pasta / "m.csv");
    EXPECT_EQ(l[0], ";Ponto 01;Ponto 02;Ponto 03");
    // The mixed point's temperature is read from the program's own printed table, third column
    // (index 2, counted from zero), and not written here as a number. The test therefore checks
    // that workbook and screen agree, not the mixing formula.
    EXPECT_EQ(l[1], "Temperatura de bulbo seco (ºC);32.00;24.00;" +
                        ponto(Valor(m.saida, "Dry-bulb temperature (°C)", 2)));
    EXPECT_EQ(l[6], "Pressão atmosférica (kPa);101.325;101.325;101.325");
    // The flow belongs to the result alone, so the first two columns are empty and the third holds
    // 1000 + 3000 = 4000.
    EXPECT_EQ(l[11], "Vazão de ar (m³/h);;;4000.0");
    const auto le = Linhas(LeArquivo(pasta / "e.csv"));
    ASSERT_EQ(le.size(), 11u);
    EXPECT_EQ(le[0], ";Ponto 01");  // a state point is headed as the window heads it
    EXPECT_EQ(le[2], "Temperatura de bulbo molhado (ºC);" + ponto(Valor(e.saida, "Wet-bulb temperature (°C)")));
}

TEST(PlanilhaCli, XlsxRefusals) {
    PastaTemporaria pasta;
    struct Caso { std::vector<std::string> args; std::string trecho; };
    // The first three are refused for the file name: a folder that does not exist, a folder given
    // as the file, no name at all. The last shows that ure, which prints no table of points, does
    // not know the option.
    const std::vector<Caso> casos = {
        {{"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "nao/existe.xlsx"}, "does not accept new files"},
        {{"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta.caminho()}, "is a folder"},
        {{"estado", "--tbs", "25", "--ur", "50", "--xlsx"}, "option --xlsx needs a value"},
        {{"ure", "--texto", "T", "--t", "1", "--u", "1", "--xlsx", pasta / "u.xlsx"}, "unknown option '--xlsx'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        const Execucao r = Roda(c.args);
        ConfereErro(r, 2, c.trecho);
        EXPECT_EQ(r.saida, "");
    }
    // No refusal may leave a file, nor create the folder "nao" in order to satisfy the request.
    EXPECT_TRUE(pasta.Arquivos().empty());
}

// A program folder the running user cannot write to: as root the program
// runs as nobody (root writes anywhere), otherwise the folder is made
// read-only for the test.
class PastaSemEscrita {
public:
    // Mode 0555 leaves reading and entering to everyone and takes writing from everyone, the owner
    // included. The program in the folder can still be started and its files read.
    explicit PastaSemEscrita(const ProgramaComBanco& p) : p_(p) {
        std::filesystem::permissions(p.caminho(), std::filesystem::perms(0555));
    }
    // Writing comes back when the object goes out of scope, also when an assertion leaves the test
    // early. Without it the owner could not delete files in the folder, which the tests do between
    // scopes and which cleaning it up requires.
    ~PastaSemEscrita() { std::filesystem::permissions(p_.caminho(), std::filesystem::perms(0755)); }
    // An ordinary user is held back by the folder's mode. Root is not, so as root the test needs
    // setpriv to step down. Ask this first and skip the test when it answers false.
    static bool Possivel() { return geteuid() != 0 || access(kSetpriv, X_OK) == 0; }
    // The leading :: is required: inside the class the plain name Roda means this member, and the
    // call would not reach the free function.
    Execucao Roda(std::vector<std::string> args, const Ambiente& ambiente) const {
        if (geteuid() != 0) return ::Roda(args, ambiente, p_.programa());
        // setpriv takes its own options first and then the command to run, so they go in front of
        // the program and its arguments: "--reuid=65534 --regid=65534 --clear-groups arvent-cli
        // equilibrio ...". Clearing the groups matters because root's additional groups could
        // otherwise still grant write access.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                   p_.programa()});
        return ::Roda(args, ambiente, kSetpriv);
    }

private:
    static constexpr const char* kSetpriv = "/usr/bin/setpriv";
    // A reference and not a copy: the program folder must outlive this object, whose destructor
    // still changes its mode. The inner scopes of the tests guarantee that order.
    const ProgramaComBanco& p_;
};

// The user's escala.ini is read only when the program folder takes no files,
// as the window keeps its settings there only then; nothing is written.
TEST(EscalaCli, UserFolderWhenTheProgramFolderIsNotWritable) {
    if (!PastaSemEscrita::Possivel()) GTEST_SKIP() << "needs /usr/bin/setpriv to run as nobody";
    ProgramaComBanco p;  // its escala.ini: 0 to 50 °C, 11 points
    PastaTemporaria xdg;
    const std::string usuario = xdg / "Arvent";
    std::filesystem::create_directory(usuario);
    // When the program runs as nobody, it has to enter both folders to reach escala.ini. If either
    // were closed to others, the file would seem absent and the test would measure the wrong case.
    for (const std::string& d : {xdg.caminho(), usuario})
        std::filesystem::permissions(d, std::filesystem::perms(0755));
    // The number of points tells which scale was read, as they lie 5 °C apart: 0 to 30 gives 30/5
    // + 1 = 7, 0 to 50 gives 11 and 10 to 100 gives 19.
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);  // 7 points
    const Ambiente ambiente = {{"XDG_CONFIG_HOME", xdg.caminho()}};
    const std::vector<std::string> curva = {"equilibrio", "--produto", "Trigo", "--ui", "15",
                                            "--json"};
    // EXPECT is used because ASSERT returns without a value and cannot stand in a lambda that
    // returns one. A failed run yields 0 points, which matches none of the expected counts, and
    // its output is not parsed.
    const auto pontos = [](const Execucao& r) {
        EXPECT_EQ(r.codigo, 0) << r.erro;
        return r.codigo == 0 ? LeJson(r.saida)["pontos"].lista().size() : 0u;
    };

    // Both files exist and the program folder is writable: the one beside the program wins.
    EXPECT_EQ(pontos(Roda(curva, ambiente, p.programa())), 11u);
    {
        // The folder is read-only just until the closing brace. The steps after it change files in
        // the program folder and need the permission back.
        const PastaSemEscrita so(p);
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 7u);
        // grafico reads it too: a scale there that the window would refuse.
        std::ofstream(usuario + "/escala.ini") << "[Escala]\nTEMPMIN=60\n";
        // The path in the message shows that grafico looked in the user's folder. An unusable
        // scale there is reported and not passed over in favour of the valid one beside the
        // program.
        ConfereErro(so.Roda({"grafico", "-o", xdg / "c.png"}, ambiente), 2,
                    "the chart scale in " + usuario + "/escala.ini is not usable");
        // Without the user's file, the one beside the program.
        std::filesystem::remove(usuario + "/escala.ini");
        // A read-only program folder does not rule out its own scale; the user's file merely comes
        // first when there is one.
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 11u);
    }
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);
    std::filesystem::remove(p / "escala.ini");
    {
        const PastaSemEscrita so(p);
        // With no file beside the program the user's scale still applies, so it does not depend on
        // another one being there to override.
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 7u);
    }
    // A writable program folder without its own file: the defaults, 10 to 100 °C.
    EXPECT_EQ(pontos(Roda(curva, ambiente, p.programa())), 19u);
    // The escala.ini removed above has not come back: running on the defaults must not save them.
    EXPECT_EQ(p.Arquivos(), (std::vector<std::string>{"Brasil.xml", "arvent-cli",
                                                      "arvent-cli-grafico", "arvent-cli-qt", "data",
                                                      "portatil"}));
    EXPECT_EQ(xdg.Arquivos(), std::vector<std::string>{"Arvent"});
    // The listing above stops at the folder Arvent itself, so its contents are gathered separately
    // to show that nothing was added next to the user's scale.
    std::vector<std::string> doUsuario;
    for (const auto& e : std::filesystem::directory_iterator(usuario))
        doUsuario.push_back(e.path().filename().string());
    EXPECT_EQ(doUsuario, std::vector<std::string>{"escala.ini"});
}

// An installed program's folder (no marker) is every user's: only the user's
// own escala.ini counts, never one left beside the program (by root, with an
// older version; a folder of someone else's holding one is an old portable
// folder, so that case needs root to make it).
TEST(EscalaCli, InstalledProgramReadsOnlyTheUsersFile) {
    ProgramaComBanco p;
    // Without this marker the program counts as installed. The folder stays writable to the user
    // here, so it is the marker and not the permission that decides which file is read.
    std::filesystem::remove(p / "portatil");
    if (geteuid() != 0) std::filesystem::remove(p / "escala.ini");  // else 0 to 50 °C, 11 points
    PastaTemporaria xdg;
    // The folder is not created yet: the first run below covers a user who has no settings folder
    // at all.
    const std::string usuario = xdg / "Arvent";
    const Ambiente ambiente = {{"XDG_CONFIG_HOME", xdg.caminho()}};
    const auto pontos = [&] {
        const Execucao r = p.Equilibrio({"--produto", "Trigo", "--ui", "15", "--json"}, ambiente);
        EXPECT_EQ(r.codigo, 0) << r.erro;
        return r.codigo == 0 ? LeJson(r.saida)["pontos"].lista().size() : 0u;
    };
    // Taken after the removals above, so that the comparison at the end reflects what the program
    // did and not the test's own preparation.
    const std::vector<std::string> antes = p.Arquivos();
    // Run as root, a scale giving 11 points still lies beside the program, and 19 proves that it
    // was ignored. For other users the file has been removed, and 19 shows that the defaults are
    // used.
    EXPECT_EQ(pontos(), 19u);  // the defaults, 10 to 100 °C
    std::filesystem::create_directory(usuario);
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);
    EXPECT_EQ(pontos(), 7u);
    std::ofstream(usuario + "/escala.ini") << "[Escala]\nTEMPMIN=60\n";
    ConfereErro(Roda({"grafico", "-o", xdg / "c.png"}, ambiente, p.programa()), 2,
                "the chart scale in " + usuario + "/escala.ini is not usable");
    EXPECT_EQ(p.Arquivos(), antes);
}

// Air whose vapour pressure reaches the atmosphere's is a fault of the
// calculation (exit 3) wherever it arises; any altitude with a pressure the
// program computes with is accepted, and -5e18 m, which used to hang every
// command, is bad input.
TEST(ErrosCli, AirThatCannotExistAndPressuresOutOfRange) {
    PastaTemporaria pasta;
    pasta.Escreve("leituras.txt", "25,0 18,0\n");
    const std::string leituras = pasta / "leituras.txt", png = pasta / "c.png";
    // Saturated air at 25 °C holds about 3,17 kPa of vapour, so 50 % is 1,59 kPa. The pressure
    // falls by 0,01064 kPa per metre between 1000 m (90,325 kPa) and 1500 m (85,005 kPa); carried
    // on to 9400 m this gives 0,949 kPa, less than the vapour alone. At 9500 m it would be
    // negative, which is why that altitude is refused as input in the first test.
    const std::string ar = "The vapour pressure (1,59 kPa) reaches the atmospheric pressure "
                           "(0,949 kPa): such air does not exist";
    const std::string baixa = "altitude too low: the atmospheric pressure would be 5,32000E+016 kPa";
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
    // The psicrometro row expects the reading's line number and its text ahead of the fault, so
    // the user can find it in the file. The chart row without a state shows that the altitude is
    // checked even when no air is computed. At the low end -84496 m comes to just over 1000 kPa
    // and is refused, while -84000 m, about 995 kPa, is computed further down.
    const std::vector<Caso> casos = {
        {{"estado", "--tbs", "100", "--ur", "100"}, 3,
         "arvent-cli: The vapour pressure (101,42 kPa) reaches the atmospheric pressure "
         "(101,325 kPa): such air does not exist\n"},
        {{"estado", "--tbs", "25", "--ur", "50", "--alt", "9400"}, 3, ar},
        {{"estado", "--tbs", "25", "--tpo", "13,89", "--alt", "9400"}, 3, "reaches the atmospheric"},
        {{"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "35", "--alt", "9400"},
         3, ar},
        {{"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "1000", "--tbs2", "30",
          "--ur2", "60", "--vazao2", "1000", "--alt", "9300"},
         3, "The vapour pressure (2,55 kPa) reaches the atmospheric pressure (2,013 kPa)"},
        {{"grafico", "--tbs", "25", "--ur", "50", "--alt", "9400", "-o", png}, 3, ar},
        {{"psicrometro", leituras, "--alt", "9400"}, 3, "Line 1 (\"25,0 18,0\"): The vapour pressure"},
        {{"estado", "--tbs", "25", "--ur", "50", "--alt", "-5e18"}, 2, baixa},
        {{"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "35", "--alt", "-5e18"},
         2, baixa},
        {{"grafico", "--tbs", "25", "--ur", "50", "--alt", "-5e18", "-o", png}, 2, baixa},
        {{"grafico", "--alt", "-5e18", "-o", png}, 2, baixa},
        {{"psicrometro", leituras, "--alt", "-5e18"}, 2, baixa},
        {{"estado", "--tbs", "25", "--ur", "50", "--alt", "-84496"}, 2, "altitude too low"},
    };
    for (const Caso& c : casos) {
        std::string linha;
        for (const auto& a : c.args) linha += "'" + a + "' ";
        SCOPED_TRACE(linha);
        ConfereErro(Roda(c.args), c.codigo, c.trecho);
    }
    // The three grafico rows name this same file, so a single check after the loop covers them.
    EXPECT_FALSE(std::filesystem::exists(png));
    // Thin or dense, air that exists computes.
    for (const char* alt : {"9300", "-430", "-84000"}) {
        SCOPED_TRACE(alt);
        const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", alt, "--json"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_GT(LeJson(r.saida)["UA"].numero(), 0);
    }
    // At 9300 m the pressure is 2,013 kPa and the vapour takes 1,59 of it, leaving about 0,43 kPa
    // for the dry air. Dividing by so small a remainder gives a very large value, in which the
    // slightest change to either pressure would show.
    EXPECT_EQ(LeJson(Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "9300", "--json"}).saida)
                  ["textos"]["UA"].texto(),
              "2314,07");
}

// The altitude under ASHRAE follows the standard atmosphere: 1500 m is
// 84,556 kPa, and typing that pressure gives the same state. The keys stay
// those of the program's own model.
TEST(ModeloCli, PressureTypedOrFromTheStandardAtmosphereGiveTheSameState) {
    const Execucao alt = Roda({"estado", "--modelo", "ashrae", "--tbs", "25", "--ur", "50",
                               "--alt", "1500", "--json"});
    const Execucao patm = Roda({"estado", "--modelo", "ashrae", "--tbs", "25", "--ur", "50",
                                "--patm", "84.556", "--json"});
    ASSERT_EQ(alt.codigo, 0) << alt.erro;
    ASSERT_EQ(patm.codigo, 0) << patm.erro;
    const Json a = LeJson(alt.saida), p = LeJson(patm.saida);
    ConfereEstado(a);
    ConfereEstado(p);
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        // The shown texts must be identical, since that is what the user compares. The numbers
        // behind them are held to a tolerance.
        EXPECT_EQ(a["textos"][k].texto(), p["textos"][k].texto());
        // 84.556 is the pressure rounded to three decimals, off by up to 0.0005 kPa or about 6e-6
        // of its value. A relative tolerance of 1e-5 covers that and little more. fabs keeps it
        // positive for values below zero.
        EXPECT_NEAR(a[k].numero(), p[k].numero(), 1e-5 * std::fabs(p[k].numero()));
    }
    EXPECT_EQ(p["textos"]["Patm"].texto(), "84,556");
    // The program's own rule puts 1500 m elsewhere.
    const Execucao proprio = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "1500", "--json"});
    EXPECT_EQ(LeJson(proprio.saida)["textos"]["Patm"].texto(), "85,005");
}

// What sets the two models apart, as the command line shows it.
TEST(ModeloCli, TheModelsDifferWhereTheyShould) {
    struct Caso { std::vector<std::string> args; std::string rotulo, arvent, ashrae; };
    // The second row types 85.005 kPa, the pressure the arvent model itself gives at 1500 m. Both
    // models then work at the same pressure, and 21,00 against 21,12 comes from their equations
    // alone; in the first row the altitude rule differs as well. The third row lies below
    // freezing, where the dew points part by more than a degree.
    const std::vector<Caso> casos = {
        {{"--tbs", "40", "--ur", "20", "--alt", "1500"}, "Wet-bulb temperature (°C)", "21,00", "21,10"},
        {{"--tbs", "40", "--ur", "20", "--patm", "85.005"}, "Wet-bulb temperature (°C)", "21,00", "21,12"},
        {{"--tbs", "5", "--ur", "30"}, "Dew-point temperature (°C)", "-11,08", "-9,92"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"estado"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[1] + " " + c.args[3] + " " + c.args.back());
        const Execucao arvent = Roda(args);
        // The arguments are extended after the first run, so that one goes without --modelo and
        // relies on the default. Moving this line up would compare ashrae with itself.
        args.insert(args.end(), {"--modelo", "ashrae"});
        const Execucao ashrae = Roda(args);
        ASSERT_EQ(arvent.codigo, 0) << arvent.erro;
        ASSERT_EQ(ashrae.codigo, 0) << ashrae.erro;
        EXPECT_EQ(Valor(arvent.saida, c.rotulo), c.arvent);
        EXPECT_EQ(Valor(ashrae.saida, c.rotulo), c.ashrae);
    }
}

// "--modelo arvent" is the default: every command prints exactly what it
// prints without it, --patm included where the pressure is the rule's own.
TEST(ModeloCli, TheProgramsOwnModelIsTheDefault) {
    PastaTemporaria pasta;
    pasta.Escreve("leituras.txt", "25,0 18,0\n-5,0 -6,0\n");
    // The inputs reach for places where the models could part: a dew point and a reading below
    // zero, a mixture of cold and hot moist air, several altitudes. A default that had slipped to
    // ashrae would show in the output.
    const std::vector<std::vector<std::string>> comandos = {
        {"estado", "--tbs", "25", "--tpo", "-3", "--alt", "800", "--json"},
        {"processo", "mistura", "--tbs", "2", "--ur", "90", "--vazao", "1000", "--tbs2", "40",
         "--ur2", "95", "--vazao2", "1000", "--json"},
        {"processo", "umidificacao-t", "--tbs", "30", "--ur", "30", "--tbs2", "22", "--json"},
        {"psicrometro", pasta / "leituras.txt", "--alt", "650"},
    };
    for (const auto& c : comandos) {
        SCOPED_TRACE(c[0] + " " + c[1]);
        const Execucao padrao = Roda(c);
        std::vector<std::string> comModelo = c;
        comModelo.insert(comModelo.end(), {"--modelo", "arvent"});
        const Execucao proprio = Roda(comModelo);
        ASSERT_EQ(padrao.codigo, 0) << padrao.erro;
        EXPECT_EQ(proprio.codigo, 0) << proprio.erro;
        EXPECT_EQ(proprio.saida, padrao.saida);
    }
    const Execucao rotulo = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "1000"});
    const Execucao pressao = Roda({"estado", "--tbs", "25", "--ur", "50", "--patm", "90,325"});
    // 1000 m is 90,325 kPa by the program's own rule, so typing that pressure must print the same
    // output to the last character. It also shows that --patm accepts the decimal comma.
    EXPECT_EQ(pressao.saida, rotulo.saida);
}

TEST(ModeloCli, BadModelOrSiteIsBadInput) {
    // Each fragment is appended to a command that is otherwise complete, so it is the one thing to
    // complain about. Model names are case-sensitive, and 0 and 1000 kPa are both outside the
    // accepted pressures.
    const std::vector<std::pair<std::vector<std::string>, std::string>> casos = {
        {{"--alt", "100", "--patm", "99"}, "either --alt or --patm"},
        {{"--modelo", "ASHRAE"}, "neither arvent nor ashrae"},
        {{"--patm", "0"}, "--patm"},
        {{"--patm", "1000"}, "--patm"},
        {{"--patm", "x"}, "not a number"},
        {{"--modelo", "ashrae", "--alt", "50000"}, "standard atmosphere"},
    };
    for (const auto& [extra, trecho] : casos) {
        // The loop variable is a std::string so that == below compares the text; with the
        // literals' own type it would compare addresses.
        for (const std::string comando : {"estado", "processo", "psicrometro", "grafico"}) {
            std::vector<std::string> args = {comando};
            // The readings and the picture lie under a folder that does not exist. The expected
            // message is still the one about the model or the site, so those must be checked
            // before any file is touched.
            if (comando == "processo")
                args.insert(args.end(), {"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "30"});
            else if (comando == "psicrometro")
                args.push_back("/nonexistent/leituras.txt");
            else if (comando == "grafico")
                args.insert(args.end(), {"-o", "/nonexistent/carta.png"});
            else
                args.insert(args.end(), {"--tbs", "25", "--ur", "50"});
            args.insert(args.end(), extra.begin(), extra.end());
            SCOPED_TRACE(comando + " " + extra[0] + " " + extra[1]);
            ConfereErro(Roda(args), 2, trecho);
        }
    }
}

// Every command computes under the model asked for: the treatments' first
// point, the readings and the picture's state are the state command's.
TEST(ModeloCli, EveryCommandFollowsTheModel) {
    // Callers give just the state's inputs; the command goes in front and the model with the
    // altitude behind. The reference states are thus always computed under the same conditions as
    // the commands they are compared with.
    const auto estado = [](std::vector<std::string> args) {
        args.insert(args.begin(), "estado");
        args.insert(args.end(), {"--modelo", "ashrae", "--alt", "900", "--json"});
        const Execucao r = Roda(args);
        EXPECT_EQ(r.codigo, 0) << r.erro;
        return LeJson(r.saida);
    };
    // Air at 25 °C and 50 % has its dew point near 13,9 °C, so bringing it to 5 °C condenses water
    // and point 2 ends saturated. That is why it is compared with a state of 5 °C at 100 %.
    const Execucao p = Roda({"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "5",
                             "--modelo", "ashrae", "--alt", "900", "--json"});
    ASSERT_EQ(p.codigo, 0) << p.erro;
    const Json pj = LeJson(p.saida);
    EXPECT_TRUE(pj["condensa"].logico());
    const Json e1 = estado({"--tbs", "25", "--ur", "50"});
    const Json e2 = estado({"--tbs", "5", "--ur", "100"});
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pj["pontos"].lista().at(0)["textos"][k].texto(), e1["textos"][k].texto());
        EXPECT_EQ(pj["pontos"].lista().at(1)["textos"][k].texto(), e2["textos"][k].texto());
    }

    PastaTemporaria pasta;
    pasta.Escreve("leituras.txt", "25,0 18,0\n");
    const Execucao l = Roda({"psicrometro", pasta / "leituras.txt", "--modelo", "ashrae", "--alt", "900"});
    ASSERT_EQ(l.codigo, 0) << l.erro;
    const std::string ur = estado({"--tbs", "25", "--tbu", "18"})["textos"]["UR"].texto();
    // The first four lines are headings, so index 4 is the first reading. The whole line is
    // compared, which fixes the column widths as well as the value.
    EXPECT_EQ(Linhas(l.saida).at(4), "    25,0" + Sp(14) + "18,0" + Sp(11) + ur);
    // The equality above would prove nothing if both models gave the same humidity for this
    // reading. This check makes sure that they do not.
    EXPECT_NE(ur, Valor(Roda({"estado", "--tbs", "25", "--tbu", "18", "--alt", "900"}).saida,
                        "Relative humidity (%)"));

    const Execucao g = Roda({"grafico", "--tbs", "25", "--ur", "50", "--modelo", "ashrae", "--alt",
                             "900", "-o", pasta / "a.png", "--json"});
    const Execucao gp = Roda({"grafico", "--tbs", "25", "--ur", "50", "--alt", "900", "-o",
                              pasta / "p.png"});
    ASSERT_EQ(g.codigo, 0) << g.erro;
    ASSERT_EQ(gp.codigo, 0) << gp.erro;
    EXPECT_EQ(LeJson(g.saida)["estado"]["textos"]["TBU"].texto(), e1["textos"]["TBU"].texto());
    // Both pictures have the same state and altitude, so a difference can only come from the
    // model. Without it the chart could be drawn under the default while the JSON reports the
    // right numbers.
    EXPECT_NE(LeArquivo(pasta / "a.png"), LeArquivo(pasta / "p.png"));
}

// The equilibrium curve's mixing ratios are the model's own.
TEST(ModeloCli, EquilibriumCurveUnderTheModel) {
    ProgramaComBanco p;
    const Execucao j = p.Equilibrio({"--produto", "Milho", "--ui", "21", "--modelo", "ashrae",
                                     "--patm", "95", "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["Patm"].numero(), 95);
    const Lista& pontos = d["pontos"].lista();
    ASSERT_FALSE(pontos.empty());
    // The two ends of the curve are checked, since that is where the temperatures lie furthest
    // apart.
    for (const Json& q : {pontos.front(), pontos.back()}) {
        char ur[32];
        // Seventeen significant digits bring a double back exactly when it is read again; a
        // shorter text would shift the humidity and exceed the tolerance below. The factor 100
        // turns the curve's fraction into the percentage that --ur expects. At most 24 characters
        // are needed, so the buffer is large enough.
        std::snprintf(ur, sizeof ur, "%.17g", q["URE"].numero() * 100);
        const Execucao e = Roda({"estado", "--tbs", q["textos"]["TBS"].texto(), "--ur", ur,
                                 "--modelo", "ashrae", "--patm", "95", "--json"});
        ASSERT_EQ(e.codigo, 0) << e.erro;
        // The tolerance is relative and allows just for rounding in the multiplication by 100 and
        // its way back.
        EXPECT_NEAR(q["UA"].numero(), LeJson(e.saida)["UA"].numero(), 1e-12 * q["UA"].numero());
    }
}

// What each command writes, read back with the creation times blanked: the
// only bytes that may differ between two runs.
std::map<std::string, std::string> Escrito(const Execucao& r, const std::string& pasta,
                                           const std::vector<std::string>& arquivos) {
    // The output streams and the exit code go into the same map as the files, so one comparison
    // covers everything a command produced and a difference is reported under its own name.
    std::map<std::string, std::string> m = {{"saida", r.saida}, {"erro", r.erro},
                                            {"codigo", std::to_string(r.codigo)}};
    for (const std::string& a : arquivos) {
        const std::string caminho = pasta + "/" + a;
        if (a.ends_with(".xlsx")) {
            // A workbook is split into its parts and stored as "e.xlsx:" plus the part's name. A
            // difference then points to one sheet or style part, and times or compression in the
            // archive around them do not count. The pair is copied, as the text may be changed
            // below.
            for (auto [parte, texto] : teste::LePacote(caminho)) {
                if (parte == "docProps/core.xml")
                    texto = std::regex_replace(texto, std::regex("\\d{4}-\\d\\d-\\d\\dT[\\d:]+Z"), "T");
                m[a + ":" + parte] = texto;
            }
        } else {
            // The pattern matches the creation date of a PDF. Pictures in other formats contain no
            // such text and are kept byte for byte.
            m[a] = std::regex_replace(LeArquivo(caminho), std::regex("/CreationDate \\(D:\\d+Z\\)"), "");
        }
    }
    return m;
}

// Under the comma-decimal locales of our users, every output is the one
// written under "C": no "17,9" in a workbook, JSON, picture or report.
TEST(LocaleCli, OutputsDoNotFollowTheDecimalMarkOfTheLocale) {
    struct Caso {
        std::vector<std::string> args;  // "@" starts a file of the work folder
        std::vector<std::string> arquivos;
    };
    // Both decimal marks appear in the inputs, even within one command (25,5 and 10.25), so
    // reading is tested along with writing. The last case lists its own input workbook, which must
    // therefore look the same after the command under each locale. It is deleted afterwards, so a
    // new case that reads l.xlsx has to come before it.
    const std::vector<Caso> casos = {
        {{"estado", "--tbs", "25", "--ur", "50", "--json", "--xlsx", "@e.xlsx"}, {"e.xlsx"}},
        {{"estado", "--tbs", "25,5", "--tpo", "10.25", "--alt", "900"}, {}},
        {{"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "1000", "--tbs2", "24",
          "--ur2", "60", "--vazao2", "3000", "--xlsx", "@m.xlsx", "--json"},
         {"m.xlsx"}},
        {{"grafico", "--tbs", "25", "--ur", "50", "-o", "@g.svg", "--json"}, {"g.svg"}},
        {{"grafico", "-o", "@g.pdf"}, {"g.pdf"}},
        {{"grafico", "--estilo", "legivel", "-o", "@g.png"}, {"g.png"}},
        {{"equilibrio", "--produto", "Milho", "--ui", "21", "--json", "-o", "@q.svg"}, {"q.svg"}},
        {{"psicrometro", "@l.txt"}, {}},
        {{"psicrometro", "@l.xlsx", "--json"}, {"l.xlsx"}},
    };
    PastaTemporaria pasta;
    // Runs all the cases under one locale. The inputs are written anew on each call, because
    // l.xlsx is removed together with the outputs.
    const auto roda = [&](const std::string& local) {
        std::map<std::string, std::string> tudo;
        pasta.Escreve("l.txt", "25,0 18,0\n30.5 21,25\n");
        arvent::SalvarStringGrid(pasta / "l.xlsx", {{"TBS", "UR"}, {"25", "50"}, {"30,5", "71,25"}});
        for (size_t i = 0; i < casos.size(); ++i) {
            std::vector<std::string> args = casos[i].args;
            for (std::string& a : args)
                if (a.starts_with('@')) a = pasta / a.substr(1);
            // A fixed hash seed: Qt orders a PDF's fonts by a per-process hash.
            const Execucao r = Roda(args, {{"LC_ALL", local}, {"LANG", local}, {"QT_HASH_SEED", "0"}});
            // The number of the case goes in front of the name, as in "0 codigo", since names such
            // as "saida" repeat from case to case and would overwrite each other.
            for (auto& [nome, texto] : Escrito(r, pasta.caminho(), casos[i].arquivos))
                tudo[std::to_string(i) + " " + nome] = texto;
            // Were the files left in place, a command that wrote nothing under the next locale
            // could be judged by the previous one's file and pass.
            for (const std::string& a : casos[i].arquivos) std::filesystem::remove(pasta / a);
        }
        return tudo;
    };
    const auto emC = roda("C");
    // Two runs that fail alike also compare equal, so the reference must be seen to have worked
    // before it is trusted.
    EXPECT_EQ(emC.at("0 codigo"), "0") << emC.at("0 erro");
    for (const char* local : {"pt_BR.UTF-8", "de_DE.UTF-8"}) {
        // A program started under a locale that is not installed stays in "C", and the comparison
        // would pass without testing anything. newlocale returns null in that case, and the test
        // fails here instead. The object serves as a probe and is freed at once.
        locale_t l = newlocale(LC_ALL_MASK, local, nullptr);
        if (!l) {
            ADD_FAILURE() << local << " is not generated here (scripts/install-deps.sh generates it)";
            continue;
        }
        freelocale(l);
        const auto aqui = roda(local);
        // The loop below walks the entries of the "C" run alone and would not notice additional
        // ones. Equal sizes are required first.
        ASSERT_EQ(aqui.size(), emC.size()) << local;
        for (const auto& [nome, texto] : emC) EXPECT_EQ(aqui.at(nome), texto) << local << ": " << nome;
    }
}

// A file name that is not UTF-8 still leaves valid JSON.
TEST(LocaleCli, FileNameThatIsNotUtf8InJson) {
    PastaTemporaria pasta;
    // A hex escape runs on for as long as hex digits follow. The one for 0xE3 ends because 'o' is
    // not one; a letter from a to f there would need the string to be split.
    const std::string nome = pasta / "leituras\xe7\xe3o.xlsx";  // Latin-1 "ção"
    arvent::SalvarStringGrid(nome, {{"TBS", "UR"}, {"25", "50"}});
    const Execucao r = Roda({"psicrometro", nome, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    QJsonParseError erro{};
    QJsonDocument::fromJson(QByteArray::fromStdString(r.saida), &erro);
    // The parser has to accept the whole output. Raw bytes that are not UTF-8 inside a string
    // would make it report an error.
    EXPECT_EQ(erro.error, QJsonParseError::NoError) << r.saida;
    // Each of the two invalid bytes becomes its own replacement character, written as the six
    // ASCII characters of a JSON escape. The rest of the name stays readable.
    EXPECT_NE(r.saida.find("leituras\\ufffd\\ufffdo.xlsx"), std::string::npos) << r.saida;
}

}  // namespace
