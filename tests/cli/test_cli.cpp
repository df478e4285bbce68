// End-to-end runs of the real arvent-cli executable: stdout, stderr and exit
// codes as a script would see them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <png.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <sqlite3.h>

#include "pacote_teste.h"
#include "reports/planilha.h"

// POSIX leaves the declaration of this variable to the program. Roda walks it to build the child's
// environment from the test's own.
extern char** environ;

namespace {

// The -1 stays when the child could not be started, and it cannot be mistaken for a real exit
// status, which runs from 0 to 255.
struct Execucao {
    int codigo = -1;
    std::string saida, erro;
    long picoKb = 0;  // peak resident memory of the child (ru_maxrss)
};

// Where the child's standard input comes from and its output goes.
struct Canais {
    // The empty device makes a child that reads its standard input meet end of file at once,
    // instead of waiting on the terminal of whoever runs the tests.
    std::string entrada = "/dev/null";   // a file opened as standard input
    // When this is set, `entrada` is not used. An empty string still counts as set: the child then
    // gets a pipe that ends at once.
    std::optional<std::string> tubo;     // or these bytes through a pipe
    // Roda opens this path for writing without creating it, so the file or device has to exist
    // before the run. Execucao::saida stays empty then.
    std::optional<std::string> saidaEm;  // standard output into this file, not captured
};

// Reads in binary mode, so the byte comparisons of pictures and workbooks see what is on the disk.
// A missing file gives an empty string; tests that compare two files therefore check first that
// one of them is not empty.
std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Environment changes for one run: a value sets the variable, nothing
// removes it.
using Ambiente = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs arvent-cli (or a copy of it) with `args`; stdout and stderr go to
// temporary files so neither pipe can fill up and block the child.
Execucao Roda(const std::vector<std::string>& args, const Ambiente& ambiente = {},
              const std::string& programa = ARVENT_CLI, const Canais& canais = {}) {
    // mkstemp writes the final name into the array, so it has to be a writable array and not a
    // pointer to a literal. The names are used again below to read and remove the files.
    char saidaNome[] = "/tmp/arvent-cli-out-XXXXXX";
    char erroNome[] = "/tmp/arvent-cli-err-XXXXXX";
    const int fdSaida = mkstemp(saidaNome);
    const int fdErro = mkstemp(erroNome);
    if (fdSaida < 0 || fdErro < 0) ADD_FAILURE() << "mkstemp failed";

    // The actions are run in the child, in the order they were added, between the fork and the
    // exec. The test's own standard streams are not touched.
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // Either a file named by the caller or the temporary one becomes descriptor 1. The flags hold
    // no O_CREAT, which is why a test writes an empty file first when it wants the output on disk.
    if (canais.saidaEm)
        posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, canais.saidaEm->c_str(), O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&acoes, fdSaida, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, fdErro, STDERR_FILENO);
    int tubo[2] = {-1, -1};
    if (canais.tubo) {
        // Both ends close on exec. The dup2 below gives the child its copy of the read end as
        // descriptor 0, without the flag. The write end stays with the test alone, so closing it
        // later is what ends the child's input.
        if (pipe2(tubo, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe failed";
        posix_spawn_file_actions_adddup2(&acoes, tubo[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, canais.entrada.c_str(), O_RDONLY, 0);
    }

    // The program's path doubles as argv[0], as a shell would pass it. The arguments follow
    // untouched by any shell, so blanks, quotes and empty strings in them reach the program as
    // they are.
    std::vector<std::string> todos = {programa};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> variaveis;
    // Copies the test's environment except for the names that `ambiente` mentions. With
    // {"DISPLAY", nullopt} the inherited DISPLAY is left out here and not put back below, which is
    // how a variable is removed.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string nome = v.substr(0, v.find('='));
        if (std::none_of(ambiente.begin(), ambiente.end(),
                         [&](const auto& m) { return m.first == nome; }))
            variaveis.push_back(v);
    }
    // Adds the changed variables after the inherited ones. No name occurs twice through this, as
    // the loop above has taken out the old entry.
    for (const auto& [nome, valor] : ambiente)
        if (valor) variaveis.push_back(nome + "=" + *valor);
    std::vector<char*> envp;
    for (auto& v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);

    Execucao r;
    pid_t pid = 0;
    // The path is used as given, with no search through PATH. A return of 0 means the child exists
    // and must be waited for; the other branch has no child and just closes the pipe.
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), envp.data()) == 0) {
        if (canais.tubo) {
            // The child may stop reading early: a closed pipe is no failure here.
            close(tubo[0]);
            // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the test
            // program. Ignored, it turns into a failed write that stops the loop. It is set after
            // the spawn, so the child does not inherit it, and the old handler is put back.
            const auto anterior = signal(SIGPIPE, SIG_IGN);
            // A pipe takes a limited number of bytes at a time, so `i` moves on by what each write
            // accepted. The child is already running and empties the pipe meanwhile; its own
            // output goes to files, so neither side waits for the other.
            for (size_t i = 0; i < canais.tubo->size();) {
                const ssize_t n = write(tubo[1], canais.tubo->data() + i, canais.tubo->size() - i);
                if (n <= 0) break;
                i += static_cast<size_t>(n);
            }
            // Closing the last write end is the child's end of file. Waiting for the child before
            // this would hang with a program that reads to the end.
            close(tubo[1]);
            signal(SIGPIPE, anterior);
        }
        int status = 0;
        struct rusage uso {};
        // wait4 gives the exit status and the resource use of this one child. getrusage would give
        // the largest value over all children waited for so far, which is no use for a limit on a
        // single run.
        wait4(pid, &status, 0, &uso);
        // The low status byte is the program's exit code. A child ended by a signal gets 128 plus
        // the signal number, as in a shell, so an abort (signal 6) reads as 134 and fails a check
        // for 0, 1, 2 or 3.
        r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.picoKb = uso.ru_maxrss;
    } else {
        ADD_FAILURE() << "cannot start " << programa;
        for (const int fd : tubo)
            if (fd >= 0) close(fd);
    }
    posix_spawn_file_actions_destroy(&acoes);
    close(fdSaida);
    close(fdErro);
    // The child has ended by now, so the files are complete. They are opened again by name, which
    // reads from the start, whatever position the child left on the shared descriptor.
    r.saida = LeArquivo(saidaNome);
    r.erro = LeArquivo(erroNome);
    unlink(saidaNome);
    unlink(erroNome);
    return r;
}

// An error as the tool reports it: one "arvent-cli: " line naming the fault.
void ConfereErro(const Execucao& r, int codigo, const std::string& trecho) {
    // These are EXPECT checks, so a wrong exit code still shows the message that came with it.
    EXPECT_EQ(r.codigo, codigo);
    // rfind with position 0 looks at the start of the text and nowhere else, which makes it a
    // prefix test that does not scan the rest.
    EXPECT_EQ(r.erro.rfind("arvent-cli: ", 0), 0u) << r.erro;
    // One line break and at the very end: this refuses a second line as well as a missing line
    // end. With an empty text both sides are npos and agree, but the prefix check above has failed
    // by then.
    EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << r.erro;
    EXPECT_NE(r.erro.find(trecho), std::string::npos) << r.erro;
}

// The JSON the tool writes, read by Qt (any syntax fault fails) into a tree
// the tests walk; a wrong type or a missing key throws.
struct Json;
using Objeto = std::map<std::string, Json>;
using Lista = std::vector<Json>;
// The objects and lists are held by shared pointers because Json is still incomplete where the
// variant is declared. Copying a Json therefore copies a pointer, and the copies share one
// subtree.
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Objeto>,
                 std::shared_ptr<Lista>> v;
    // Works on objects; on any other kind std::get throws bad_variant_access. GoogleTest turns an
    // exception into a failure of the test, so the callers need no check of their own before going
    // down several levels.
    const Json& operator[](const std::string& k) const {
        const auto& o = *std::get<std::shared_ptr<Objeto>>(v);
        const auto it = o.find(k);
        if (it == o.end()) throw std::runtime_error("no key " + k);
        return it->second;
    }
    const Objeto& objeto() const { return *std::get<std::shared_ptr<Objeto>>(v); }
    const Lista& lista() const { return *std::get<std::shared_ptr<Lista>>(v); }
    // The getters are exact about the type: a number written as a JSON string throws here. That is
    // how the tests tell the numeric keys from the formatted ones under "textos".
    double numero() const { return std::get<double>(v); }
    const std::string& texto() const { return std::get<std::string>(v); }
    bool logico() const { return std::get<bool>(v); }
};

// Walks the value depth first and builds the matching tree. Qt's own types end here, so the tests
// work with standard strings in UTF-8 and with doubles. The switch has no default, which lets the
// compiler point out a kind that was added and not handled.
Json DoQt(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null: return Json{nullptr};
    case QJsonValue::Bool: return Json{v.toBool()};
    case QJsonValue::Double: return Json{v.toDouble()};
    case QJsonValue::String: return Json{v.toString().toStdString()};
    case QJsonValue::Array: {
        // The list is filled before it is wrapped, in the order of the array. The tests rely on
        // that order when they take a point or a reading by its index.
        auto l = std::make_shared<Lista>();
        for (const QJsonValue& e : v.toArray()) l->push_back(DoQt(e));
        return Json{l};
    }
    case QJsonValue::Object: {
        auto o = std::make_shared<Objeto>();
        const QJsonObject objeto = v.toObject();
        for (auto it = objeto.begin(); it != objeto.end(); ++it)
            o->emplace(it.key().toStdString(), DoQt(it.value()));
        return Json{o};
    }
    case QJsonValue::Undefined: break;
    }
    throw std::runtime_error("undefined JSON value");
}

// Parses the whole text strictly: words after the closing bracket or a comma decimal mark are
// errors, reported with their offset. It throws rather than returning an empty tree, so an empty
// output from a failed run cannot pass for a result.
Json LeJson(const std::string& t) {
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(t), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw std::runtime_error("bad JSON: " + erro.errorString().toStdString() + " at " +
                                 std::to_string(erro.offset));
    return d.isObject() ? DoQt(d.object()) : DoQt(d.array());
}

// These are also the keys of "textos", and they decide what ConfereEstado looks at. A key added to
// the program's state objects has to be added here too, or the size check fails.
const std::vector<std::string> kChaves = {"TBS", "TBU", "TPO", "UR", "UA",
                                          "Patm", "PVS", "PV", "E", "VE"};

// Every state object carries the ten numbers and their ten texts, and each
// text is the number written with the program's decimals and comma.
void ConfereEstado(const Json& e) {
    // Counts the keys so that an unexpected one is noticed: ten numbers plus "textos" make 11, and
    // an object with the optional "bulbo" has 12. The ASSERT leaves this function, not the test
    // that called it.
    ASSERT_EQ(e.objeto().size(), kChaves.size() + 1 + e.objeto().count("bulbo"));
    ASSERT_EQ(e["textos"].objeto().size(), kChaves.size());
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        // Pressure and specific volume are written with three decimals, as in "101,325" and
        // "0,858"; the other eight have two.
        const int decimais = (k == "Patm" || k == "VE") ? 3 : 2;
        std::string texto = e["textos"][k].texto();
        const auto virgula = texto.find(',');
        ASSERT_NE(virgula, std::string::npos);
        // Counts the characters after the comma. In "17,90" the comma is at 2 and the size is 5,
        // so 5 - 2 - 1 gives 2, and a dropped final zero would be noticed.
        EXPECT_EQ(texto.size() - virgula - 1, static_cast<size_t>(decimais));
        // strtod expects a point under the "C" locale, so the comma is replaced before the text is
        // read back as a number.
        texto[virgula] = '.';
        // The number has full precision and the text is rounded, so they may differ by half the
        // last decimal: 0.005 for two decimals and 0.0005 for three. The extra 1e-9 covers binary
        // rounding at the exact half.
        EXPECT_NEAR(std::strtod(texto.c_str(), nullptr), e[k].numero(),
                    0.5 * std::pow(10, -decimais) + 1e-9);
    }
}

// The value column of the text line that starts with `rotulo`.
std::string Valor(const std::string& saida, const std::string& rotulo, int coluna = 0) {
    // Takes the first line that begins with the label and splits what follows at blanks, so the
    // alignment of the table does not matter. A value made of several words counts as several
    // columns.
    std::istringstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        // The match is on the start of the line, leading blanks included. For a numbered table the
        // label is the padded row number, as "  2" for row 2 in a column three wide.
        if (linha.rfind(rotulo, 0) != 0) continue;
        std::istringstream campos(linha.substr(rotulo.size()));
        std::vector<std::string> v;
        for (std::string c; campos >> c;) v.push_back(c);
        return coluna < static_cast<int>(v.size()) ? v[coluna] : "";
    }
    // The label is put into the returned text, so the comparison in the test fails with a message
    // that tells which line was looked for.
    return "<no line " + rotulo + ">";
}

TEST(EstadoCli, JsonOfTheReferenceState) {
    // Air at 25 °C and 50 % is used again by many tests below, which expect the same wet bulb of
    // 17,90 from other commands.
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const Json j = LeJson(r.saida);
    ConfereEstado(j);
    // The wet bulb as a number is the rounded 17.9 to within 1e-9, while the mixing ratio next to
    // it is compared with a wider 0.005 because 9.89 is its two-decimal form.
    EXPECT_NEAR(j["TBU"].numero(), 17.9, 1e-9);
    EXPECT_EQ(j["UR"].numero(), 50);
    EXPECT_NEAR(j["UA"].numero(), 9.89, 0.005);
    EXPECT_EQ(j["Patm"].numero(), 101.325);
    const Json& t = j["textos"];
    EXPECT_EQ(t["TBU"].texto(), "17,90");
    EXPECT_EQ(t["UA"].texto(), "9,89");
    EXPECT_EQ(t["E"].texto(), "50,34");
    EXPECT_EQ(t["VE"].texto(), "0,858");
    EXPECT_EQ(t["Patm"].texto(), "101,325");
    EXPECT_EQ(t["UR"].texto(), "50,00");
}

// Feeds the second property as a dew point, a wet bulb or a relative humidity and reads back a
// different one. Reading the given wet bulb back as "18,00" shows that the input itself is kept.
TEST(EstadoCli, TextOutputOfEachSecondProperty) {
    struct Caso { std::vector<std::string> args; std::string rotulo, esperado; };
    const std::vector<Caso> casos = {
        {{"--tpo", "10"}, "Relative humidity (%)", "38,76"},
        {{"--tpo", "10"}, "Wet-bulb temperature (°C)", "16,00"},
        {{"--tpo", "10"}, "Mixing ratio (g/kg)", "7,64"},
        {{"--tbu", "18"}, "Relative humidity (%)", "50,71"},
        {{"--tbu", "18"}, "Wet-bulb temperature (°C)", "18,00"},
        {{"--ur", "50"}, "Dew-point temperature (°C)", "13,89"},
        {{"--ur", "50", "--alt", "1000"}, "Atmospheric pressure (kPa)", "90,325"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"estado", "--tbs", "25"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[0] + " " + c.rotulo);
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(Valor(r.saida, c.rotulo), c.esperado) << r.saida;
    }
}

TEST(EstadoCli, TextOutputIsAlignedOneLinePerProperty) {
    // Ten lines are expected, one for each key of the JSON state. The labels hold "°", so the
    // width is counted in characters and not in bytes.
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50"});
    ASSERT_EQ(r.codigo, 0);
    std::istringstream linhas(r.saida);
    std::vector<std::string> v;
    for (std::string l; std::getline(linhas, l);) v.push_back(l);
    ASSERT_EQ(v.size(), 10u);
    // Right-aligned values: every line ends in the same terminal column.
    auto colunas = [](const std::string& s) {
        // Counts the UTF-8 characters by leaving out continuation bytes, whose top two bits are
        // 10. "°" is the bytes C2 B0: C2 counts, B0 does not, so it takes one column as on a
        // terminal.
        size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    for (const auto& l : v) EXPECT_EQ(colunas(l), colunas(v[0])) << l;
}

TEST(EstadoCli, PointAndCommaAreTheSameDecimalMark) {
    // Both runs use the same numbers, once with points and once with commas. They also use the two
    // ways to give a value, "--alt=12.5" and "--alt" followed by "12,5", so equal output covers
    // that as well.
    const Execucao ponto =
        Roda({"estado", "--tbs", "25.5", "--ur", "50.25", "--alt=12.5", "--json"});
    const Execucao virgula =
        Roda({"estado", "--tbs", "25,5", "--ur", "50,25", "--alt", "12,5", "--json"});
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    ASSERT_EQ(virgula.codigo, 0) << virgula.erro;
    EXPECT_EQ(ponto.saida, virgula.saida);
    // 25.5 has an exact binary form, so an exact comparison is right. The humidity is compared
    // within a few units in the last place.
    EXPECT_EQ(LeJson(ponto.saida)["TBS"].numero(), 25.5);
    EXPECT_DOUBLE_EQ(LeJson(ponto.saida)["UR"].numero(), 50.25);
}

TEST(EstadoCli, NegativeValuesAreValuesNotOptions) {
    // A value that starts with a minus sign looks like an option. "-5" after --tbs has to be taken
    // as the temperature, whereas the error table below expects "--tbs --ur" to be a missing
    // value.
    const Execucao r = Roda({"estado", "--tbs", "-5", "--tpo", "-10", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeJson(r.saida)["textos"]["TPO"].texto(), "-10,00");
}

// Bad input and faults: one "arvent-cli: " line on stderr, nothing on stdout.
TEST(ErrosCli, ExitCodeAndOneClearLine) {
    // `trecho` is a piece of the message and not the whole line, so wording around it can change
    // without touching the table. Exit code 2 stands for bad input in these rows and 3 for a
    // calculation that cannot be done.
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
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
    // The arguments are put in quotes for the trace, so that an empty one, as in the row with
    // --tbs "", still shows in a failure report.
    for (const Caso& c : casos) {
        std::string linha;
        for (const auto& a : c.args) linha += "'" + a + "' ";
        SCOPED_TRACE(linha);
        const Execucao r = Roda(c.args);
        // Standard output has to stay empty on an error: a script that sends it to a file must not
        // find half a result there.
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, c.codigo, c.trecho);
    }
}

// A huge argument is quoted by its start only, whichever message quotes it.
TEST(ErrosCli, HugeArgumentsAreQuotedByTheirStart) {
    // At 100000 characters an argument quoted in full would fill the terminal. The messages must
    // still show its first characters, which is what the "'xxx" pieces look for.
    const std::string x(100000, 'x');
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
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
        // The limit of 400 covers prefix, wording and quoted start together. If it is passed, the
        // report prints just the first 400 characters, for the same reason.
        EXPECT_LT(r.erro.size(), 400u) << r.erro.substr(0, 400);
    }
}

TEST(ErrosCli, NoArgumentsPrintsUsageAndExits2) {
    // Without arguments the usage goes to standard error and the exit code is 2. With --help,
    // tested next, the text goes to standard output with 0, so that it can be piped.
    const Execucao r = Roda({});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_NE(r.erro.find("Usage:"), std::string::npos);
    EXPECT_NE(r.erro.find("arvent-cli estado"), std::string::npos);
}

TEST(AjudaCli, EachLevelDocumentsItsOptions) {
    // The pieces are looked for one by one in any order, so a help text can be laid out anew as
    // long as it still names its options.
    struct Caso { std::vector<std::string> args; std::vector<std::string> trechos; };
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
        // One row asks for help after "--tbs x". Help comes before the checks on values there:
        // exit 0 and an empty error stream are expected although "x" is not a number.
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
    EXPECT_EQ(r.saida, "arvent-cli (Arvent) 9.0\n");
    // An argument after --version is refused, not ignored, and the message has to name the option.
    // Nothing is printed on standard output in that case.
    const Execucao extra = Roda({"--version", "estado"});
    EXPECT_EQ(extra.codigo, 2);
    EXPECT_EQ(extra.saida, "");
    EXPECT_NE(extra.erro.find("--version"), std::string::npos);
}

// Each treatment through JSON: the physics that ties its points together
// shows whether the inputs reached the right arguments.
TEST(ProcessoCli, EachTreatmentInJson) {
    // Each row carries a function that compares point 1 with point 2, because what must hold
    // differs by treatment: heating keeps the mixing ratio, adiabatic humidifying keeps the
    // enthalpy.
    struct Caso {
        std::vector<std::string> args;
        size_t pontos;
        bool condensa, neblina;
        std::function<void(const Json& p1, const Json& p2)> confere;
    };
    const std::vector<Caso> casos = {
        {{"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "35"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // Warming adds no water: the mixing ratio stays equal to the last few bits, and the
             // same water in warmer air means a lower relative humidity than 50.
             EXPECT_EQ(b["TBS"].numero(), 35);
             EXPECT_DOUBLE_EQ(b["UA"].numero(), a["UA"].numero());
             EXPECT_LT(b["UR"].numero(), 50);
         }},
        {{"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"},
         2,
         true,
         false,
         [](const Json& a, const Json& b) {
             // Cooling to 10 °C passes the dew point of this air, 13,89 °C. Point 2 is then
             // saturated, its dew point equals its dry bulb, and the lost mixing ratio is the
             // water that condensed.
             EXPECT_EQ(b["UR"].numero(), 100);
             EXPECT_EQ(b["TPO"].numero(), 10);
             EXPECT_LT(b["UA"].numero(), a["UA"].numero());
         }},
        {{"umidificacao-ur", "--tbs", "25", "--ur", "50", "--ur2", "90"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // The enthalpies are compared for exact equality: point 2 has to carry point 1's
             // value over, not one computed anew from its own temperature and humidity.
             EXPECT_EQ(b["UR"].numero(), 90);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_LT(b["TBS"].numero(), 25);
         }},
        {{"umidificacao-rm", "--tbs", "25", "--rm", "8", "--rm2", "11", "--alt", "500"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             // Here the input is the mixing ratio itself, so it must come back within 1e-9. The
             // pressure text shows that --alt arrived: 100.9652 - 0.01064 * 500 = 95.6452, written
             // "95,645".
             EXPECT_NEAR(a["UA"].numero(), 8, 1e-9);
             EXPECT_NEAR(b["UA"].numero(), 11, 1e-9);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_EQ(a["textos"]["Patm"].texto(), "95,645");
         }},
        {{"umidificacao-t", "--tbs", "25", "--ur", "50", "--tbs2", "20"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             EXPECT_EQ(b["TBS"].numero(), 20);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             // Cooling along constant enthalpy takes water up, so the mixing ratio rises although
             // the air gets colder.
             EXPECT_GT(b["UA"].numero(), a["UA"].numero());
         }},
        {{"mistura", "--tbs", "40", "--ur", "90", "--vazao", "1000", "--tbs2", "5", "--ur2", "100",
          "--vazao2", "1000"},
         3,
         false,
         true,
         [](const Json&, const Json&) {}},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"processo"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--json");
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        const Json j = LeJson(r.saida);
        const Lista& p = j["pontos"].lista();
        ASSERT_EQ(p.size(), c.pontos);
        for (const Json& e : p) ConfereEstado(e);
        EXPECT_EQ(j["condensa"].logico(), c.condensa);
        EXPECT_EQ(j["neblina"].logico(), c.neblina);
        // The air flow of the result exists for a mixture alone, and a mixture is the one
        // treatment with three points. The key must be absent for the others, not null or 0.
        EXPECT_EQ(j.objeto().count("vazao"), c.pontos == 3 ? 1u : 0u);
        // In each row args[0] is the kind, args[1] is "--tbs" and args[2] its value. A new row has
        // to keep this order, since the first point's dry bulb is checked against it.
        EXPECT_EQ(p[0]["TBS"].numero(), std::strtod(c.args[2].c_str(), nullptr));
        c.confere(p[0], p[1]);
    }
}

TEST(ProcessoCli, MixingWithFogPutsTheMixtureOnTheSaturationCurve) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "40", "--ur", "90", "--vazao", "1000",
                             "--tbs2", "5", "--ur2", "100", "--vazao2", "1000", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    // Index 2 is the mixture; the two streams come before it at 0 and 1. Warm humid air meeting
    // cold saturated air is the classic case where the mean of the two lies beyond saturation.
    const Json& m = j["pontos"].lista()[2];
    EXPECT_TRUE(j["neblina"].logico());
    EXPECT_EQ(m["UR"].numero(), 100);
    // Between the two streams, and warmer than the plain mean (condensing
    // releases heat).
    EXPECT_GT(m["TBS"].numero(), 22.5);
    EXPECT_LT(m["TBS"].numero(), 40);
}

TEST(ProcessoCli, MixingIsWeightedByEachStreamsFlow) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "30", "--ur", "40", "--vazao", "3000",
                             "--tbs2", "10", "--ur2", "80", "--vazao2", "1000", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    // The streams are 30 °C at 3000 and 10 °C at 1000, so the weighted mean is (3 * 30 + 1 * 10) /
    // 4 = 25. Had the flows been swapped the result would be near 15, far outside the tolerance of
    // 0.3.
    const Json& m = j["pontos"].lista()[2];
    EXPECT_FALSE(j["neblina"].logico());
    // Three parts of the warm stream to one of the cold one (by volume).
    EXPECT_NEAR(m["TBS"].numero(), 25, 0.3);
    // The mixture's volume flow stays near the 4000 m³/h that went in.
    EXPECT_NEAR(j["vazao"].numero(), 4000, 20);
}

TEST(ProcessoCli, MixingOfTwoEqualStreamsInText) {
    // The two streams are the same air, written once as "25" and "50" and once as "25.0" and
    // "50,0". Mixing them must change nothing, so the three columns of the table are equal.
    const Execucao r = Roda({"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "1000",
                             "--tbs2", "25.0", "--ur2", "50,0", "--vazao2", "1500"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_NE(r.saida.find("Point 1"), std::string::npos);
    EXPECT_NE(r.saida.find("Point 3 (mixture)"), std::string::npos);
    // Columns 0, 1 and 2 are point 1, point 2 and the mixture. The flow line has a single value,
    // the sum 1000 + 1500 with one decimal.
    for (int coluna = 0; coluna < 3; ++coluna) {
        EXPECT_EQ(Valor(r.saida, "Dry-bulb temperature (°C)", coluna), "25,00");
        EXPECT_EQ(Valor(r.saida, "Enthalpy (kJ/kg)", coluna), "50,34");
    }
    EXPECT_EQ(Valor(r.saida, "Mixture air flow (m³/h):"), "2500,0");
    EXPECT_EQ(Valor(r.saida, "Fog:"), "no");
    EXPECT_EQ(Valor(r.saida, "Condensation:"), "no");
}

TEST(ProcessoCli, CoolingBelowTheDewPointReportsCondensationInText) {
    // The text form of the condensation case: column 1 is point 2, saturated. No flow line may
    // appear, as this treatment has no air flows.
    const Execucao r =
        Roda({"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(Valor(r.saida, "Relative humidity (%)", 1), "100,00");
    EXPECT_EQ(Valor(r.saida, "Condensation:"), "yes");
    EXPECT_EQ(r.saida.find("Mixture air flow"), std::string::npos);
}

// The equation evaluator: the value as its 15-digit text, or in JSON with the
// full-precision number beside it.
TEST(UreCli, WorkedExampleInTextAndJson) {
    // The same equation is given with "URE = " in front and without it, and with a comma and a
    // point in the numbers. The two runs must agree on the value.
    const Execucao texto =
        Roda({"ure", "--texto", "URE = 1-exp(-30/(T+273)/U^2)", "--t", "25", "--u", "0,25"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(texto.saida, "0,80025989950407\n");
    EXPECT_EQ(texto.erro, "");

    const Execucao json = Roda(
        {"ure", "--texto", "1-exp(-30/(T+273)/U^2)", "--t", "25.0", "--u", "0.25", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erro;
    const Json j = LeJson(json.saida);
    // The object holds "valor" and "texto" and no third key. A new key in the output makes this
    // count fail, which is a reminder to cover it here.
    EXPECT_EQ(j.objeto().size(), 2u);
    EXPECT_EQ(j["valor"].numero(), 0.80025989950407);
    EXPECT_EQ(j["texto"].texto(), "0,80025989950407");
}

TEST(UreCli, NegativeValuesAndExponentForm) {
    struct Caso { std::vector<std::string> args; std::string saida; };
    // T - 40 at 25 gives -15, without decimals. In the second row 15,303 + -0,10184 * -5 is 15,303
    // + 0,5092 = 15,8122, which also covers a minus sign right after a plus.
    const std::vector<Caso> casos = {
        {{"--texto", "URE = T-40", "--t", "25", "--u", "0,1"}, "-15\n"},
        {{"--texto", "URE = 15,303+-0,10184*T", "--t", "-5", "--u", "0,1"}, "15,8122\n"},
        {{"--texto", "URE = 1-0,999999", "--t", "0", "--u", "0"}, "1,00000000002876E-6\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"ure"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[1]);
        // The third row leaves a difference of about one millionth. It has to come out in exponent
        // form with a comma, and its last digits show the rounding of the subtraction in binary,
        // so the expected text is exact to the digit.
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, c.saida);
    }
}

// ---- grafico and psicrometro: files in a folder of their own ----

class PastaTemporaria {
public:
    // Makes a new folder with a random name, so tests that run at the same time do not meet.
    // mkdtemp gives it to the current user alone (mode 0700); tests that act as another user have
    // to open it up first.
    PastaTemporaria() {
        char modelo[] = "/tmp/arvent-cli-teste-XXXXXX";
        if (!mkdtemp(modelo)) ADD_FAILURE() << "mkdtemp failed";
        caminho_ = modelo;
    }
    // The form of remove_all with an error code is used because an exception thrown from a
    // destructor would end the whole test program. A folder that cannot be removed is left behind
    // without a message.
    ~PastaTemporaria() {
        std::error_code e;
        std::filesystem::remove_all(caminho_, e);
    }
    // Joins with one slash and checks nothing, so the name may hold further folders, as
    // "real/r.xlsx". The result is a plain string that can go straight into an argument list.
    std::string operator/(const std::string& nome) const { return caminho_ + "/" + nome; }
    const std::string& caminho() const { return caminho_; }
    // Replaces the file's whole content. The stream is a temporary object that is closed at the
    // end of the statement, so a program started on the next line sees the complete file.
    void Escreve(const std::string& nome, const std::string& conteudo) const {
        std::ofstream(*this / nome, std::ios::binary) << conteudo;
    }
    // Lists the names directly in the folder, subfolders included but not what is in them.
    std::vector<std::string> Arquivos() const {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(caminho_))
            r.push_back(e.path().filename().string());
        // The directory iterator gives no fixed order. Sorting lets the tests compare with a
        // literal list, which has to be written in byte order: "Brasil.xml" comes before
        // "arvent-cli".
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    std::string caminho_;
};

// A portable program folder of its own: a copy of the executable, of its
// helpers and of the build folder's marker, so that the files beside it
// (escala.ini, Brasil.xml) are the test's.
struct ProgramaCopiado : PastaTemporaria {
    // The base class has made the folder before this body runs, and its destructor removes the
    // copies. copy_file throws if a source is missing, so a build without the helpers or the
    // marker shows up at once.
    ProgramaCopiado() {
        for (const char* programa : {ARVENT_CLI, ARVENT_CLI_QT, ARVENT_CLI_GRAFICO})
            std::filesystem::copy_file(programa,
                                       *this / std::filesystem::path(programa).filename());
        std::filesystem::copy_file(PastaDoBuild() + "/portatil", *this / "portatil");
    }
    // The name is fixed, so the executable that ARVENT_CLI points to has to be called arvent-cli
    // for this path to exist.
    std::string programa() const { return *this / "arvent-cli"; }
    static std::string PastaDoBuild() { return std::filesystem::path(ARVENT_CLI).parent_path(); }
};

// Puts four bytes together, the most significant first. Big-endian input is read from `i` upwards
// and little-endian input from `i + 3` down: the bytes 00 00 03 E8 in PNG order and E8 03 00 00 in
// BMP order both give 1000.
uint32_t Le32(const std::string& b, size_t i, bool grande) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        // at() throws when the file is shorter than its header says. The cast to unsigned char
        // matters: a byte such as E8 in a signed char would be negative and set the upper bits of
        // the result.
        const auto byte = static_cast<unsigned char>(b.at(i + (grande ? k : 3 - k)));
        v = v << 8 | byte;
    }
    return v;
}

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> TamanhoPng(const std::string& b) {
    // The signature takes 8 bytes, then come the length and the name of the first chunk, which has
    // to be IHDR. Width and height follow at 16 and 20, so 24 bytes are enough. Anything else
    // gives {0, 0}, a size no valid PNG has.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {Le32(b, 16, true), Le32(b, 20, true)};
}

// An uncompressed 24- or 32-bit BMP, enough to look at its pixels.
struct Bmp {
    int largura = 0, altura = 0;
    std::vector<std::array<int, 3>> rgb;  // rows top to bottom

    // Reads the header fields at their fixed offsets and then copies the pixels from the top row
    // down. A text that is no such picture, the empty one included, leaves an object with no size
    // and no pixels.
    explicit Bmp(const std::string& b) {
        if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return;
        const uint32_t inicio = Le32(b, 10, false);
        largura = static_cast<int>(Le32(b, 18, false));
        // The height is signed: a negative one says that the rows are stored from the top down.
        // The absolute value becomes `altura`.
        const auto h = static_cast<int32_t>(Le32(b, 22, false));
        const int bits = static_cast<unsigned char>(b[28]) | static_cast<unsigned char>(b[29]) << 8;
        // A compression field other than 0, or another colour depth, would make the offsets below
        // wrong. The width was already set, so it goes back to 0 to keep the object consistently
        // empty.
        if (Le32(b, 30, false) != 0 || (bits != 24 && bits != 32)) {
            largura = 0;
            return;
        }
        altura = std::abs(h);
        // Each stored row is filled up to a multiple of four bytes. At 24 bits, 333 pixels take
        // 999 bytes: (999 + 3) / 4 * 4 = 1000. At 32 bits nothing is added.
        const size_t passo = (static_cast<size_t>(largura) * (bits / 8) + 3) / 4 * 4;
        for (int y = 0; y < altura; ++y) {
            // With a positive height the bottom row comes first in the file, so picture row 0 is
            // stored row altura - 1. This is what makes `rgb` comparable with the pixels of a PNG.
            const size_t linha = inicio + passo * static_cast<size_t>(h > 0 ? altura - 1 - y : y);
            for (int x = 0; x < largura; ++x) {
                const size_t p = linha + static_cast<size_t>(x) * (bits / 8);
                // The file holds blue, green, red; they are stored here as red, green, blue. A
                // fourth byte at 32 bits is skipped by the step between pixels.
                rgb.push_back({static_cast<unsigned char>(b.at(p + 2)),
                               static_cast<unsigned char>(b.at(p + 1)),
                               static_cast<unsigned char>(b.at(p))});
            }
        }
    }
    // Pixels of a colour, within a few levels (antialiased edges differ more).
    int Conta(int r, int g, int b) const {
        // The three channels are tested one by one with a tolerance of 6, so (4, 125, 130) counts
        // as (0, 128, 128), while a half-blended edge pixel does not.
        return static_cast<int>(std::count_if(rgb.begin(), rgb.end(), [&](const auto& p) {
            return std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
        }));
    }
};

struct Cores {
    int marcador, curvaUR, orvalho, grade;  // teal point, red curve, aqua dew-point guide, grid
};

Cores CoresDe(const Bmp& b) {
    // The order must match the fields of Cores, since the braces fill them by position. Tests use
    // the counts as "clearly there" or "not there at all" and not as exact areas.
    return {b.Conta(0, 128, 128), b.Conta(255, 0, 0), b.Conta(0, 255, 255), b.Conta(235, 236, 201)};
}

TEST(GraficoCli, PngOfTheAskedSize) {
    struct Caso { std::vector<std::string> args; uint32_t largura, altura; };
    // The first row shows the default size of 1000 by 560. The third has no state point, so a
    // chart is drawn without one, and it gives one size with "=" and one without.
    const std::vector<Caso> casos = {
        {{"--tbs", "25", "--ur", "50"}, 1000, 560},
        {{"--tbs", "25", "--tbu", "18", "--largura", "640", "--altura", "400"}, 640, 400},
        {{"--largura=320", "--altura", "1200", "--alt", "800"}, 320, 1200},
    };
    PastaTemporaria pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // An existing file is replaced by the picture.
        pasta.Escreve("carta.PNG", "old");
        // The extension is in capitals here, so the choice of format must not depend on case.
        std::vector<std::string> args = {"grafico", "-o", pasta / "carta.PNG"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, "");
        EXPECT_EQ(r.erro, "");
        EXPECT_EQ(TamanhoPng(LeArquivo(pasta / "carta.PNG")), std::pair(c.largura, c.altura));
        // The folder holds the picture and nothing else afterwards, which also shows that no
        // temporary file stays behind after a write that went well.
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"carta.PNG"});
    }
}

// BMP by extension; its pixels show what was drawn: the point with its
// relative-humidity curve and guide lines over the grid, or the grid alone.
TEST(GraficoCli, BmpShowsThePointAndItsGuidesOrTheEmptyGrid) {
    PastaTemporaria pasta;
    // The second run sets the width alone and keeps the default height of 560. It has no point, so
    // it serves as the counter-check: a colour that the grid itself contained would make the first
    // counts meaningless.
    const Execucao ponto = Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", pasta / "p.bmp"});
    const Execucao grade = Roda({"grafico", "-o", pasta / "g.bmp", "--largura", "800"});
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    ASSERT_EQ(grade.codigo, 0) << grade.erro;
    const Bmp p(LeArquivo(pasta / "p.bmp")), g(LeArquivo(pasta / "g.bmp"));
    EXPECT_EQ(std::pair(p.largura, p.altura), std::pair(1000, 560));
    EXPECT_EQ(std::pair(g.largura, g.altura), std::pair(800, 560));
    const Cores cp = CoresDe(p), cg = CoresDe(g);
    // The lower limits are far below what is drawn, so a small change in line width or smoothing
    // does not break the test. For the empty chart the counts must be exactly 0.
    EXPECT_GT(cp.marcador, 20);
    EXPECT_GT(cp.curvaUR, 500);
    EXPECT_GT(cp.orvalho, 50);
    EXPECT_GT(cg.grade, 1000);
    EXPECT_EQ(cg.marcador, 0);
    EXPECT_EQ(cg.curvaUR, 0);
    EXPECT_EQ(cg.orvalho, 0);
}

// The pixels of a PNG, decoded by libpng, in the layout of Bmp.
Bmp PixelsPng(const std::string& b) {
    // The constructor returns at once for a text shorter than a header, so this gives an object
    // with no size that can be filled by hand.
    Bmp r("");
    png_image imagem{};
    imagem.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&imagem, b.data(), b.size())) return r;
    // The format has to be set between the two calls: libpng converts to it while reading, and the
    // buffer size depends on it. Three bytes per pixel in the order red, green, blue is the layout
    // of Bmp::rgb.
    imagem.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(imagem));
    if (!png_image_finish_read(&imagem, nullptr, rgb.data(), 0, nullptr)) return r;
    r.largura = static_cast<int>(imagem.width);
    r.altura = static_cast<int>(imagem.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) r.rgb.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return r;
}

// The fast PNG compression keeps every pixel: the PNG of a chart decodes to
// the BMP of the same chart.
TEST(GraficoCli, PngHoldsThePixelsOfTheBmp) {
    PastaTemporaria pasta;
    // The second size, 333 by 211, is odd on purpose for the comparison: a 24-bit BMP row of that
    // width needs a padding byte, which must not slip into the pixels.
    const std::vector<std::vector<std::string>> casos = {
        {"--tbs", "25", "--ur", "50"},
        {"--alt", "800", "--largura", "333", "--altura", "211"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[1]);
        for (const char* nome : {"c.png", "c.bmp"}) {
            std::vector<std::string> args = {"grafico", "-o", pasta / nome};
            args.insert(args.end(), c.begin(), c.end());
            const Execucao r = Roda(args);
            ASSERT_EQ(r.codigo, 0) << r.erro;
        }
        const Bmp png = PixelsPng(LeArquivo(pasta / "c.png"));
        const Bmp bmp(LeArquivo(pasta / "c.bmp"));
        // Without this check two files that could not be read would both be empty and count as
        // equal.
        ASSERT_GT(bmp.largura, 0);
        EXPECT_EQ(std::pair(png.largura, png.altura), std::pair(bmp.largura, bmp.altura));
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would try to print both pixel lists when
        // they differ.
        EXPECT_TRUE(png.rgb == bmp.rgb);
    }
}

// What needs Qt runs in the helpers beside arvent-cli; without them the rest
// still works and the others fail on one line, writing nothing.
TEST(AjudantesCli, WithoutThemOnlyWhatNeedsQtFails) {
    PastaTemporaria pasta;
    const std::string programa = pasta / "arvent-cli";
    // Copies the main program and neither helper, so this folder stands for an installation
    // without them. `estado` must give the same text there as the complete build.
    std::filesystem::copy_file(ARVENT_CLI, programa);
    const Execucao e = Roda({"estado", "--tbs", "25", "--ur", "50"}, {}, programa);
    ASSERT_EQ(e.codigo, 0) << e.erro;
    EXPECT_EQ(e.saida, Roda({"estado", "--tbs", "25", "--ur", "50"}).saida);
    struct Caso { std::vector<std::string> args; std::string ajudante; };
    const std::vector<Caso> casos = {
        {{"grafico", "-o", pasta / "c.png"}, "arvent-cli-grafico"},
        {{"equilibrio", "--listar"}, "arvent-cli-qt"},
        {{"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "t.xlsx"}, "arvent-cli-qt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0]);
        const Execucao r = Roda(c.args, {}, programa);
        EXPECT_EQ(r.saida, "");
        // The exit code is 1 here, unlike the 2 of bad input. The message has to hold the helper's
        // full path in the folder of the copied program, which shows where it was looked for.
        ConfereErro(r, 1, "cannot start " + pasta / c.ajudante);
    }
    // Neither the picture nor the workbook that the commands were asked for may exist, not even
    // empty.
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"arvent-cli"});
}

// escala.ini beside the program is read as the window reads it and never
// created or changed; a scale the window would refuse is refused.
TEST(GraficoCli, ScaleFileBesideTheProgram) {
    // The same scale as the usual one but with TRPTO=0, which turns the guide lines off. That
    // gives a difference in the picture that shows whether the file was read.
    const std::string kSemGuias =
        "[Escala]\nTEMPMIN=0\nTEMPMAX=50\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\nRAZAINT=2\n"
        "PVAPINT=2\nUMRLINT=20\nENTAINT=5\nVLESINT=5\nTRPTO=0\n";
    ProgramaCopiado pasta;
    const std::vector<std::string> args = {"grafico", "--tbs", "30", "--ur", "40", "-o",
                                           pasta / "c.bmp"};
    // No file: the defaults, guide lines on, and no file appears.
    Execucao r = Roda(args, {}, pasta.programa());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_GT(CoresDe(Bmp(LeArquivo(pasta / "c.bmp"))).orvalho, 50);
    // The list is the four copied files plus the picture. An escala.ini in it would mean that the
    // program had written its defaults to disk.
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"arvent-cli", "arvent-cli-grafico",
                                                          "arvent-cli-qt", "c.bmp", "portatil"}));

    pasta.Escreve("escala.ini", kSemGuias);
    r = Roda(args, {}, pasta.programa());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Cores c = CoresDe(Bmp(LeArquivo(pasta / "c.bmp")));
    // Without guide lines the aqua pixels disappear, while the point and its curve stay. So the
    // file changed this one thing and the rest of the chart is as before.
    EXPECT_EQ(c.orvalho, 0);
    EXPECT_GT(c.curvaUR, 500);
    EXPECT_GT(c.marcador, 20);
    EXPECT_EQ(LeArquivo(pasta / "escala.ini"), kSemGuias);

    struct Caso { std::string escala, trecho; };
    const std::vector<Caso> recusas = {
        {"[Escala]\nTEMPMIN=10\nRAZAMAX=35\nRAZAINT=1\n", "is not usable"},  // TEMPMAX read as 0
        {"[Escala]\nTEMPMIN=2,5\n", "cannot read the chart scale"},
    };
    for (const Caso& k : recusas) {
        SCOPED_TRACE(k.escala);
        // Each row replaces the file of the one before, and the check after the run makes sure
        // that a refused scale is neither corrected nor rewritten by the program.
        pasta.Escreve("escala.ini", k.escala);
        r = Roda({"grafico", "-o", pasta / "n.png"}, {}, pasta.programa());
        ConfereErro(r, 2, k.trecho);
        EXPECT_EQ(LeArquivo(pasta / "escala.ini"), k.escala);
        EXPECT_FALSE(std::filesystem::exists(pasta / "n.png"));
    }
}

// The axis titles come from Brasil.xml beside the program; without it the
// same Portuguese texts are used, so the pictures match to the byte.
TEST(GraficoCli, AxisTitlesFromTheLanguageFile) {
    // Two equal program folders, of which one gets the language file. The scale is the default in
    // both, so the titles are the one thing that could make the pictures differ.
    ProgramaCopiado sem, com;
    std::filesystem::copy_file(ProgramaCopiado::PastaDoBuild() + "/Brasil.xml", com / "Brasil.xml");
    for (const ProgramaCopiado* p : {&sem, &com}) {
        const Execucao r = Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", *p / "c.png"}, {},
                                p->programa());
        ASSERT_EQ(r.codigo, 0) << r.erro;
    }
    const std::string a = LeArquivo(sem / "c.png");
    // Both reads give an empty text if nothing was written, and the comparison below would then
    // pass.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, LeArquivo(com / "c.png"));

    // A language file that is there but broken is an error that names it. The built-in titles are
    // used for a missing file and not as a way round a damaged one.
    com.Escreve("Brasil.xml", "<arvent><idioma>");
    ConfereErro(Roda({"grafico", "-o", com / "d.png"}, {}, com.programa()), 2, "Brasil.xml");
}

// The chart's texts come from the font beside the program: the same pictures
// whether the system offers only Liberation, only URW (two different
// stand-ins for Arial, neither with DejaVu), or all its fonts with hinting
// and subpixel smoothing that differ from Debian's defaults.
TEST(GraficoCli, SamePicturesWhateverFontsTheSystemHas) {
    PastaTemporaria pasta;
    // Writes a fontconfig file that knows just the given folders and returns the environment that
    // makes the child use it. The cache goes into the test's own folder under a separate name, so
    // one setup cannot pick up the fonts of another.
    const auto configuracao = [&](const std::string& nome, const std::vector<std::string>& pastas,
                                  const std::string& extra) {
        std::string c = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                        "<fontconfig>";
        for (const auto& p : pastas) c += "<dir>" + p + "</dir>";
        c += "<cachedir>" + pasta / ("cache-" + nome) + "</cachedir>" + extra + "</fontconfig>";
        pasta.Escreve(nome + ".conf", c);
        return Ambiente{{"FONTCONFIG_FILE", pasta / (nome + ".conf")}};
    };
    const std::vector<std::pair<std::string, Ambiente>> sistemas = {
        {"as installed", {}},
        {"Liberation only", configuracao("liberation", {"/usr/share/fonts/truetype/liberation2"}, "")},
        {"URW only", configuracao("urw", {"/usr/share/fonts/opentype/urw-base35"}, "")},
        {"full hinting, subpixel",
         configuracao("hinting", {"/usr/share/fonts"},
                      "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const>"
                      "</edit><edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit></match>")},
    };
    for (const char* estilo : {"classico", "legivel"}) {
        // Reset for each style: the pictures must be equal among the four font setups, not between
        // the two styles.
        std::optional<std::string> primeira;
        for (const auto& [sistema, ambiente] : sistemas) {
            SCOPED_TRACE(std::string(estilo) + ", " + sistema);
            const Execucao r = Roda({"grafico", "--estilo", estilo, "--tbs", "25", "--ur", "50", "--largura",
                                     "640", "--altura", "400", "-o", pasta / "c.png"},
                                    ambiente);
            ASSERT_EQ(r.codigo, 0) << r.erro;
            const std::string png = LeArquivo(pasta / "c.png");
            ASSERT_FALSE(png.empty());
            // The first picture becomes the reference and the rest are compared with it byte by
            // byte. EXPECT_TRUE keeps the binary data out of a failure report.
            if (!primeira) primeira = png;
            else EXPECT_TRUE(png == *primeira);
        }
    }
}

TEST(GraficoCli, DrawsWithoutADisplay) {
    PastaTemporaria pasta;
    // Taking the variables out is needed because a test run on a desktop inherits them, and Qt
    // would then find a screen that a server does not have.
    const Ambiente semTela = {{"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"QT_QPA_PLATFORM", std::nullopt}};
    const Execucao r =
        Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", pasta / "c.png"}, semTela);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(TamanhoPng(LeArquivo(pasta / "c.png")), std::pair(1000u, 560u));

    // Qt that cannot start at all is the command's one error line, not an abort.
    const Execucao q =
        Roda({"grafico", "-o", pasta / "d.png"}, {{"QT_QPA_PLATFORM", "inexistente"}});
    ConfereErro(q, 2, "cannot start Qt");
    EXPECT_FALSE(std::filesystem::exists(pasta / "d.png"));
}

TEST(GraficoCli, JsonSummary) {
    PastaTemporaria pasta;
    const Execucao r =
        Roda({"grafico", "--tbs", "25", "--tpo", "10", "--json", "-o", pasta / "c.png"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    // The path comes back as it was given, and the size is there although neither option was used.
    // The state under "estado" is a full state object, so the common check applies to it.
    EXPECT_EQ(j["arquivo"].texto(), pasta / "c.png");
    EXPECT_EQ(j["largura"].numero(), 1000);
    EXPECT_EQ(j["altura"].numero(), 560);
    ConfereEstado(j["estado"]);
    EXPECT_EQ(j["estado"]["textos"]["UR"].texto(), "38,76");

    const Execucao g = Roda({"grafico", "--json", "-o", pasta / "g.png"});
    ASSERT_EQ(g.codigo, 0) << g.erro;
    // Without a point the key is still there and holds null, so a script can test one key instead
    // of looking for a missing one.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(LeJson(g.saida)["estado"].v));
}

// Refusals write nothing, not even a temporary file.
// The readable style as vectors: valid SVG whose text elements carry the
// labels of every family, and a one-page PDF whose text has the axis titles
// and the same labels. The classic style stays the default.
TEST(GraficoCli, ReadableStyleAsSvgAndPdf) {
    for (const char* ferramenta : {"xmllint", "pdfinfo", "pdftotext"})
        if (std::system(("command -v " + std::string(ferramenta) + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
    PastaTemporaria pasta;
    // One or two labels for each family of lines: relative humidity, enthalpy, specific volume and
    // temperature. They are texts in the file, so they can be searched for, which would not work
    // if the letters were drawn as outlines.
    const std::vector<std::string> rotulos = {"10 %", "50 %", "90 %", "kJ/kg", "m³/kg", "°C"};
    {
        const Execucao r = Roda({"grafico", "--estilo", "legivel", "--tbs", "25", "--ur", "50", "-o",
                                 pasta / "carta.svg"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        ASSERT_EQ(std::system(("xmllint --noout '" + (pasta / "carta.svg") + "'").c_str()), 0);
        const std::string svg = LeArquivo(pasta / "carta.svg");
        std::string textos;  // the contents of the <text> elements
        // Goes from one "<text" to the next and takes what lies between its ">" and "</text>". The
        // "|" between the pieces keeps a label from being found across the end of one element and
        // the start of the next.
        for (size_t i = svg.find("<text"); i != std::string::npos; i = svg.find("<text", i + 1)) {
            const size_t ini = svg.find('>', i) + 1, fim = svg.find("</text>", ini);
            textos += svg.substr(ini, fim - ini) + "|";
        }
        for (const auto& t : rotulos) EXPECT_NE(textos.find(t), std::string::npos) << t;
        EXPECT_NE(textos.find("Temperatura de bulbo seco"), std::string::npos);
    }
    {
        const Execucao r = Roda({"grafico", "--estilo", "legivel", "-o", pasta / "carta.pdf"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        // popen gives the output of the tool as a stream. pclose has to be called after reading to
        // the end and returns its exit status, so a file that the tool cannot read fails there.
        FILE* f = popen(("pdfinfo '" + (pasta / "carta.pdf") + "'").c_str(), "r");
        std::string info;
        char b[256];
        while (fgets(b, sizeof b, f)) info += b;
        ASSERT_EQ(pclose(f), 0);
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // The "-" sends the extracted text to standard output, so no second file is made. The
        // words can be in any order, as pdftotext lays them out by its own rules.
        f = popen(("pdftotext '" + (pasta / "carta.pdf") + "' -").c_str(), "r");
        std::string texto;
        while (fgets(b, sizeof b, f)) texto += b;
        ASSERT_EQ(pclose(f), 0);
        for (const auto& t : rotulos) EXPECT_NE(texto.find(t), std::string::npos) << t;
        for (const char* t : {"Temperatura de bulbo seco", "Razão de mistura", "Pressão parcial de vapor"})
            EXPECT_NE(texto.find(t), std::string::npos) << t;
    }
    {  // no labels in the classic style, the default without a scale file
        // The absence of "kJ/kg" tells the classic style from the readable one. An unknown style
        // name is refused with a message that lists the two that exist.
        const Execucao r = Roda({"grafico", "-o", pasta / "classica.svg"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(LeArquivo(pasta / "classica.svg").find("kJ/kg"), std::string::npos);
        const Execucao e = Roda({"grafico", "--estilo", "bonito", "-o", pasta / "x.png"});
        EXPECT_EQ(e.codigo, 2);
        EXPECT_NE(e.erro.find("neither classico nor legivel"), std::string::npos) << e.erro;
    }
}

TEST(GraficoCli, RefusalsLeaveNoFile) {
    PastaTemporaria pasta;
    // A folder whose name ends in .png passes the check of the extension, so it reaches the later
    // one that refuses to write over a folder. It is the one entry that every listing below
    // expects.
    std::filesystem::create_directory(pasta / "pasta.png");
    const std::string png = pasta / "c.png";
    struct Caso { std::vector<std::string> args; std::string trecho; };
    const std::vector<Caso> casos = {
        {{"--largura", "0", "-o", png}, "outside 1 to 10000"},
        {{"--altura", "-5", "-o", png}, "outside 1 to 10000"},
        {{"--largura", "10001", "-o", png}, "outside 1 to 10000"},
        {{"--largura", "2,5", "-o", png}, "not a whole number"},
        {{"--altura", "alto", "-o", png}, "not a whole number"},
        {{"-o", pasta / "c.jpg"}, "must end in .png, .bmp, .svg or .pdf"},
        {{"-o", pasta / "c"}, "must end in .png, .bmp, .svg or .pdf"},
        {{"--tbs", "25", "--ur", "50"}, "grafico needs -o FILE"},
        {{"--tbs", "25", "--ur", "50", "-o"}, "option -o needs a value"},
        {{"-o", "--tbs", "25", "--ur", "50"}, "option -o needs a value"},
        {{"-o", png, "-o", png}, "option -o given more than once"},
        {{"--ur", "50", "-o", png}, "--ur needs --tbs"},
        {{"--tbs", "25", "-o", png}, "grafico needs one of --tbu, --tpo or --ur"},
        {{"--tbs", "20", "--tbu", "22", "-o", png}, "wet-bulb temperature cannot be above"},
        {{"--alt", "9500", "-o", png}, "altitude too high"},
        {{"--o", png}, "unknown option '--o'"},
        {{"-o", pasta / "nenhuma/c.png"}, "cannot write"},
        {{"-o", pasta / "pasta.png"}, "it is a folder"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        std::vector<std::string> args = {"grafico"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        EXPECT_EQ(r.saida, "");
        // Every row ends with exit 2, arithmetic aside. The rows about a missing value show that
        // "-o --tbs" is not taken as a file named "--tbs".
        ConfereErro(r, 2, c.trecho);
        // Checked after each row and not once at the end, so the trace names the command that left
        // a file.
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"pasta.png"});
    }
    // An arithmetic fault of the state point is one too.
    ConfereErro(Roda({"grafico", "--tbs", "25", "--ur", "0", "-o", png}), 2, "dry air");
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"pasta.png"});
}

// ---- psicrometro ----

std::vector<std::string> Linhas(const std::string& texto) {
    // A final line break does not give an empty last element, and a line without one still counts.
    // An empty text gives an empty list, which is how the tests below count "no output" as 0
    // lines.
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

// `n` must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The report opens with these four lines, so the first reading is at index 4 of the split output.
// Several tests below use at(4) for that reason.
const std::vector<std::string> kCabecalhoTexto = {" ", " ", "  Psicrômetros:",
                                                  "  TBS(ºC)    TBU(ºC)    UR(%)"};
// The closing note that explains the "***" marks, on one line. It ends the report whether or not a
// reading was marked, but not after an error.
const std::string kNota =
    "*** Os valores de TBS e TBU fornecidos nestas linhas não são válidos. O valor da "
    "temperatura de bulbo seco deve ser maior que o valor da temperatura de bulbo úmido.";

TEST(PsicrometroCli, TextFileReport) {
    PastaTemporaria pasta;
    // Three cases: a normal reading, a wet bulb above the dry bulb (marked "***" with its
    // impossible 118,66 %), and two equal temperatures, which is saturated air at 100,00 and
    // carries no mark.
    pasta.Escreve("leituras.txt", "25,0 18,0\n20,0 22,0\n25,0 25,0\n");
    const Execucao r = Roda({"psicrometro", pasta / "leituras.txt"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // The report is the program's own; the site it was computed at is said beside it.
    EXPECT_EQ(r.erro, "arvent-cli: Computed at 101,325 kPa (altitude 0 m), model Arvent.\n");
    std::vector<std::string> esperado = kCabecalhoTexto;
    // The columns are made of fixed runs of 14 and 11 blanks after the values, so the marked line
    // is longer than the others, not shifted.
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
    // The expected pressure is taken from `estado` at the same altitude, so the line on standard
    // error and the state command cannot drift apart.
    EXPECT_EQ(alto.erro, "arvent-cli: Computed at " + Valor(estado.saida, "Atmospheric pressure (kPa)") +
                             " kPa (altitude 1500 m), model Arvent.\n");
    const Execucao dada = Roda({"psicrometro", "--patm", "90", "--modelo", "ashrae", pasta / "leituras.txt"});
    // A typed pressure comes with no altitude, so the bracket with the metres is missing, and the
    // model is given by its full name.
    EXPECT_EQ(dada.erro, "arvent-cli: Computed at 90,000 kPa, model ASHRAE 2017.\n");
    const Json dj = LeJson(Roda({"psicrometro", "--alt", "1500", "--json", pasta / "leituras.txt"}).saida);
    // The program's own altitude rule, linear in metres: 100.9652 - 0.01064 * 1500 = 85.0052 kPa.
    // The comparison is exact, so the order of the operations here matters.
    EXPECT_EQ(dj["Patm"].numero(), 100.9652 - 0.01064 * 1500);
    EXPECT_EQ(dj["altitude"].numero(), 1500);
    EXPECT_EQ(dj["modelo"].texto(), "arvent");
    const std::string ur = Valor(estado.saida, "Relative humidity (%)");
    // Makes sure that the altitude changed the humidity at all. Without it the last check would
    // also pass if --alt were ignored by both commands.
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
    // The last reading has its wet bulb below the dry bulb and is marked all the same: at 12,4
    // against 41,2 the formula gives a negative humidity, -5,58 %.
    for (const std::string& l : {"    25,0" + Sp(14) + "18,0" + Sp(11) + "50,71",
                                 "    20,0" + Sp(14) + "22,0" + Sp(11) + "118,66***",
                                 "    41,2" + Sp(14) + "12,4" + Sp(11) + "-5,58***",
                                 std::string(" "), std::string(" "), kNota,
                                 std::string("Linhas em branco ou de comentário (#) ignoradas: 4.")})
        esperado.push_back(l);
    // The extra line on skipped lines comes after the note. The file of the test before had
    // nothing to skip and its report ends with the note.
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
    // The numbers are lines of the file, counted from 1 with the skipped ones included, so a user
    // can go straight to a marked reading in an editor.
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
    // Exact equality with the state command: the JSON holds the full number and not the
    // two-decimal text of the report. The impossible value is kept negative, not cut off at 0.
    EXPECT_EQ(v[0]["UR"].numero(), e["UR"].numero());
    EXPECT_LT(v[2]["UR"].numero(), 0);
}

// The text readings' JSON goes out in pieces as it is made: a long logger
// file never sits in memory as text.
TEST(PsicrometroCli, TextJsonInBoundedMemory) {
    PastaTemporaria pasta;
    {
        std::ofstream f(pasta / "longo.txt", std::ios::binary);
        // 600,000 short lines, written through the stream one after the other, so the test's own
        // memory stays small while it makes the file.
        for (int i = 0; i < 600'000; ++i) f << "25." << i % 10 << "\t18.0\n";
    }
    // Into a file: the test holds none of it either (a child's peak counts
    // this process's memory).
    const std::string saida = pasta / "saida.json";
    // Creates the empty file that Roda then opens for writing; it would not create it itself.
    pasta.Escreve("saida.json", "");
    Canais canais;
    canais.saidaEm = saida;
    // Under AddressSanitizer, freed pieces would wait in its quarantine.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Adds to the options that are already set, if there are any, instead of replacing them. The
    // later entry of the same name counts, so these two take effect without losing the others.
    const Ambiente ambiente = {
        {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};
    const Execucao r = Roda({"psicrometro", pasta / "longo.txt", "--json"}, ambiente, ARVENT_CLI, canais);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // About 70 MB of JSON; the program itself takes ~20 MB.
    EXPECT_GT(std::filesystem::file_size(saida), 60'000'000u);
    // The limit of 45 MB lies well under the size of the output, which the line above puts at more
    // than 60 MB. A program that first built the whole text could not meet it.
    EXPECT_LT(r.picoKb, 45 * 1024);
    const std::string esperado = "\"marcada\": false\n    }\n  ],\n  \"marcadas\": 0,\n  \"ignoradas\": 0\n}\n";
    std::ifstream f(saida, std::ios::binary);
    // Moves to as many bytes before the end as the expected text is long and reads just those.
    // This shows that the document was finished with its totals, without loading the file.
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
        // The note has "***" at its start, so its absence shows that the report was cut off and
        // not closed as if it were complete.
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
    // One heading, three rows and the closing message. The skipped row keeps its line in the
    // table, so the row numbers stay in step with the sheet.
    ASSERT_EQ(l.size(), 5u) << r.saida;
    EXPECT_EQ(l[0], "Row  TBS (°C)  UR (%)  TBU (°C)");
    // The label is the row number in a field three wide. After it come the dry bulb (0), the
    // humidity (1) and the wet bulb (2).
    EXPECT_EQ(Valor(r.saida, "  2", 2), "17,90");  // the wet bulb of 'estado --tbs 25 --ur 50'
    EXPECT_EQ(Valor(r.saida, "  3", 2), "skipped");
    EXPECT_EQ(Valor(r.saida, "  4", 0), "30,50");
    EXPECT_EQ(Valor(r.saida, "  4", 2), "30,50");
    EXPECT_EQ(l.back(), "Done: the wet bulbs are in column C of " + xlsx +
                            ". 1 reading with a dry bulb of exactly 0 °C was skipped: row 3."
                            " Computed at 101,325 kPa (altitude 0 m), model Arvent.");
    // The text must differ because the wet bulbs went into the same file, and the listing below
    // shows that no copy or temporary file was left next to it.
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
    // The skipped row is listed with a null wet bulb and not left out, so the list has as many
    // entries as the sheet has readings.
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
    // Three readings of different widths and 5000 equal ones make 5003, in the rows 2 to 5004. The
    // wide values stand near the top, the four-digit row numbers near the end, and both have to
    // shape the heading.
    for (int i = 0; i < 5000; ++i) celulas.push_back({"25", "50"});
    arvent::SalvarStringGrid(xlsx, celulas);
    const Execucao r = Roda({"psicrometro", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto l = Linhas(r.saida);
    // One heading, 5003 rows and one message. Line k of the output is row k + 1 of the sheet, so
    // l[5003] is row 5004.
    ASSERT_EQ(l.size(), 1 + 5003 + 1u);
    // Humidities outside 0 to 100 % get no wet bulb: their word widens the column.
    EXPECT_EQ(l[0], " Row  TBS (°C)   UR (%)      TBU (°C)");
    EXPECT_EQ(l[1], "   2     25,00    50,00         17,90");
    EXPECT_EQ(l[2], "   3     25,00  1000,00  out of range");
    EXPECT_EQ(l[3], "   4     30,00    -5,00  out of range");
    EXPECT_EQ(l[5003], "5004     25,00    50,00         17,90");
    // The message counts the readings without a wet bulb and names their rows. It is looked for as
    // a piece, as the text around it depends on the file's path.
    EXPECT_NE(l.back().find(" 2 readings have no wet bulb, as their relative humidity is outside 0 to 100 %: rows 3, 4."),
              std::string::npos) << l.back();

    const Execucao j = Roda({"psicrometro", xlsx, "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    const Lista& v = d["leituras"].lista();
    ASSERT_EQ(v.size(), 5003u);
    EXPECT_EQ(v[1]["UR"].numero(), 1000);
    // The value outside the range is kept as read, 1000, while the wet bulb is null: the word "out
    // of range" belongs to the text form.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(v[1]["TBU"].v));
    EXPECT_EQ(v[5002]["linha"].numero(), 5004);
    EXPECT_NEAR(v[5002]["TBU"].numero(), 17.9, 0.005);
}

TEST(PsicrometroCli, XlsGivesANewWorkbookBesideIt) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "leituras.xls";
    // Works on a copy, so the test data stay as they are whatever the run does to its input.
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls", xls);
    const std::string original = LeArquivo(xls);

    const Execucao r = Roda({"psicrometro", xls, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json d = LeJson(r.saida);
    // The result has the same name with the newer extension, as the old format is read and not
    // written. The source must be the same to the byte afterwards.
    EXPECT_EQ(d["escrito"].texto(), pasta / "leituras.xlsx");
    EXPECT_EQ(d["leituras"].lista().size(), 3u);
    EXPECT_EQ(LeArquivo(xls), original);
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"leituras.xls", "leituras.xlsx"}));

    // The .xlsx of the first run is still there, and the second run refuses to replace it. It ends
    // before the table, so standard output is empty.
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
    // The readings end at the bad cell, which is named together with the error text that it shows.
    // The new workbook is written all the same, with the readings before it.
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
    // A heading, three readings and the message, which lists the kinds of content that did not
    // make it into the new file.
    ASSERT_EQ(l.size(), 5u) << r.saida;
    EXPECT_EQ(l[4], "Done: the readings with their wet bulbs are in " + pasta / "lo.xlsx" +
                        ". Not carried over from the .xls (its reader cannot read them, or the new workbook holds "
                        "values only): formulas (their results are kept), comments, charts, defined names. Computed at "
                        "101,325 kPa (altitude 0 m), model Arvent.");
    // Without this the second run would be refused, because the workbook of the first one is in
    // its place.
    std::filesystem::remove(pasta / "lo.xlsx");
    const Execucao j = Roda({"psicrometro", xls, "--json"});
    ASSERT_EQ(j.codigo, 0) << j.erro;
    const Json d = LeJson(j.saida);
    std::vector<std::string> nao;
    for (const Json& n : d["naoCopiado"].lista()) nao.push_back(n.texto());
    // In JSON the same four kinds come as fixed words in a fixed order, so a script does not have
    // to read the sentence.
    EXPECT_EQ(nao, (std::vector<std::string>{"formulas", "comentarios", "graficos", "nomes"}));
    EXPECT_TRUE(d["naoFinitos"].lista().empty());

    // An encrypted one is refused as such.
    const std::string cifrada = pasta / "c.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/lo_cifrada.xls", cifrada);
    const std::string antes = LeArquivo(cifrada);
    // A file that needs a password to open is told from a damaged one by its own message. It is
    // left as it was and no workbook is started for it.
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
    // LibreOffice writes one file per sheet, with the sheet's name after that of the workbook.
    // Twenty rows are needed because the last check looks at row 20.
    const auto folha = Linhas(LeArquivo(pasta / "lo-Leituras.csv"));
    ASSERT_GE(folha.size(), 20u) << LeArquivo(pasta / "lo-Leituras.csv");
    // Splits at each semicolon and keeps empty fields at the end, which getline would drop: ";;"
    // gives three fields. The checks for eight columns depend on that.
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
    // Column C holds the new wet bulbs. The heading is row 1, so c2, c3 and c4 are the sheet rows
    // of the three readings.
    EXPECT_NEAR(std::stod(c2[2]), 17.90, 0.005);
    EXPECT_NEAR(std::stod(c3[2]), 23.80, 0.005);
    EXPECT_NEAR(std::stod(c4[2]), 12.30, 0.005);
    // The cells right of the readings must show their old content: an error value, a date with its
    // time, a percentage and a boolean, each in its own format and not as the bare number.
    EXPECT_EQ((std::vector<std::string>(c2.begin() + 3, c2.end())),
              (std::vector<std::string>{"#DIV/0!", "15/01/2024 12:00", "25.00%", "TRUE", ""}));
    // A text of 10000 characters has to arrive complete. On failure the report gives its length in
    // place of the text.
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
    // The two names are swapped on purpose: text readings in a file called .xlsx and a workbook
    // called .txt. Each must be converted as what it is.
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
    // Cell C3 holds a word that no conversion wrote. C2 is empty, so the first foreign cell is in
    // the last row, and still nothing may be written to the row before it.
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
    // After --sobrescrever the column belongs to the conversion, so a plain run is accepted again.
    EXPECT_EQ(Roda({"psicrometro", xlsx}).codigo, 0);  // now the conversion's own column

    // A sheet with its heading and no rows is bad input, and the file is not rewritten.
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
    // The common part starts at the second letter: standard error begins the sentence with a small
    // "t" after the program's name, the message on standard output with a capital "T".
    const std::string fim = "he readings end at row 3: cell A3 (\"abc\") is not a number; rows 4–6 hold data that was "
                            "not converted";
    EXPECT_EQ(r.erro, "arvent-cli: t" + fim + " (the readings before it were converted and written)\n");
    EXPECT_EQ(l[2], "Done: the wet bulbs are in column C of " + pasta / "l.xlsx" + ". T" + fim +
                        ". Computed at 101,325 kPa (altitude 0 m), model Arvent.");
    // Exit 2 does not mean here that nothing was done: the wet bulb of row 2 is in the file.
    EXPECT_NE(LeArquivo(pasta / "l.xlsx"), antes);

    const Execucao j = Roda({"psicrometro", pasta / "l.xlsx", "--json"});
    EXPECT_EQ(j.codigo, 2);
    const Json d = LeJson(j.saida);
    EXPECT_EQ(d["leituras"].lista().size(), 1u);
    EXPECT_EQ(d["fim"]["linha"].numero(), 3);
    EXPECT_EQ(d["fim"]["celula"].texto(), "A3");
    EXPECT_EQ(d["fim"]["motivo"].texto(), "nao_numero");
    // "antecipado" is true when the end is worth a warning, as with a text or an empty B. It goes
    // with exit 2; the gap in the test of client workbooks has false and exit 0.
    EXPECT_TRUE(d["fim"]["antecipado"].logico());
    EXPECT_EQ(d["dados_nao_convertidos"]["de"].numero(), 4);
    EXPECT_EQ(d["dados_nao_convertidos"]["ate"].numero(), 6);

    arvent::SalvarStringGrid(pasta / "b.xlsx", {{"TBS", "UR"}, {"25", "50"}, {"30", ""}});
    const Execucao b = Roda({"psicrometro", pasta / "b.xlsx"});
    EXPECT_EQ(b.codigo, 2);
    // Only the start of the line is compared, up to the bracket, since what follows depends on the
    // rest of the message.
    EXPECT_EQ(b.erro.rfind("arvent-cli: the readings end at row 3: cell B3 is empty (", 0), 0u) << b.erro;
}

// The cells of column `coluna` (from 0) of the first sheet as LibreOffice
// reads `arquivo`, by row from 1, values unformatted; nothing when
// LibreOffice is not installed.
std::optional<std::vector<std::string>> ColunaNoLibreOffice(const PastaTemporaria& pasta, const std::string& arquivo,
                                                            size_t coluna) {
    // The missing program is told apart from an empty column: nullopt lets a test skip its last
    // part, while an empty list would mean that the conversion gave nothing.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return std::nullopt;
    // HOME is set to the temporary folder so that LibreOffice keeps its profile there, away from
    // the user's, and it is removed with the test. The fixed locale keeps the output the same on
    // any machine, and the time limit ends a run that hangs.
    const std::string comando = "cd " + pasta.caminho() + " && HOME=" + pasta.caminho() +
                                " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
                                "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false' " +
                                arquivo + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::vector<std::string> r;
    // The converter keeps the name and changes the extension: "f.xlsx" gives "f.csv" in the folder
    // it was started in.
    for (const std::string& l : Linhas(LeArquivo(pasta / (arquivo.substr(0, arquivo.rfind('.')) + ".csv")))) {
        std::vector<std::string> celulas;
        std::stringstream ss(l);
        for (std::string c; std::getline(ss, c, ';');) celulas.push_back(c);
        // Rows that end before the wanted column give an empty text and are not left out, so
        // element i is sheet row i + 1.
        r.push_back(coluna < celulas.size() ? celulas[coluna] : "");
    }
    return r;
}

// from_chars reads a point as decimal mark whatever the locale is, and leaves `v` alone when there
// is no number. The NaN it started with then fails any nearness check, where a 0 could be taken
// for a value.
double NumeroCsv(const std::string& t) {
    double v = std::nan("");
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// Workbooks as their clients make them. Percent-formatted humidities are read
// as they show, and the message says so; a gap, 0 °C rows and humidities out
// of range are told in the message; LibreOffice then shows in C the wet
// bulbs of the humidities as shown, and nothing where none was computed.
TEST(PsicrometroCli, ClientWorkbooksReadAsTheyShowAndLibreOfficeAgrees) {
    PastaTemporaria pasta;
    for (const char* f : {"libreoffice_percentual.xlsx", "xlsxwriter_percentual.xlsx", "libreoffice_intervalo.xlsx"})
        std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/" + f, pasta / f);
    // The reference wet bulb at full precision from the state command. The arguments are texts, so
    // a value can be given with a comma as in "65,5".
    const auto tbu = [](const char* tbs, const char* ur) {
        return LeJson(Roda({"estado", "--tbs", tbs, "--ur", ur, "--json"}).saida)["TBU"].numero();
    };

    // Two workbooks with the same content from different writers. Two of the three humidities are
    // percent cells, which hold 0,5 and show 50 %; the third holds the plain number 40.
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
        // Column index 2 is C. Where LibreOffice is not installed, the loop goes on with the next
        // file, as the checks on the program's own output have been made.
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
    // Heading, the rows 2 to 6 and the message make 7 lines. Row 7 has an empty A and is where the
    // readings end, so it has no line of its own.
    ASSERT_EQ(l.size(), 7u) << r.saida;
    EXPECT_EQ(Valor(r.saida, "  3", 2), "skipped");
    // The value "out of range" is split at its blanks, so the columns 2 and 3 hold "out" and "of".
    // Put together they tell it from "skipped".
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
    // An empty cell in column A is the normal end of a list, so it is reported without a warning
    // code although data follow in the rows 8 to 11.
    EXPECT_FALSE(d["fim"]["antecipado"].logico());
    EXPECT_EQ(d["dados_nao_convertidos"]["de"].numero(), 8);
    EXPECT_EQ(d["dados_nao_convertidos"]["ate"].numero(), 11);
    const auto linhas = [](const Json& j) {
        std::vector<double> r;
        for (const Json& x : j.lista()) r.push_back(x.numero());
        return r;
    };
    // The row numbers come as plain lists for each reason, and the third list, for readings
    // without a state, must be there and be empty.
    EXPECT_EQ(linhas(d["ur_fora_da_faixa"]), (std::vector<double>{4, 5}));
    EXPECT_EQ(linhas(d["puladas"]), (std::vector<double>{3, 6}));
    EXPECT_EQ(linhas(d["sem_estado"]), std::vector<double>{});
    EXPECT_EQ(d["ur_percentual"].numero(), 0);
    const auto c = ColunaNoLibreOffice(pasta, "libreoffice_intervalo.xlsx", 2);
    if (!c) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbooks are not opened";
    ASSERT_EQ(c->size(), 11u);
    EXPECT_EQ((*c)[0], "TBU (ºC)");
    EXPECT_NEAR(NumeroCsv((*c)[1]), tbu("25", "50"), 1e-9);
    // From row 3 down column C has to be empty: skipped rows, rows out of range and the rows after
    // the gap alike. A leftover text or a 0 there would look like a result.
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
    // Puts a value that is not finite into the sheet's XML, which the writer used above would not
    // be asked to produce. The 9 is the length of "<v>60</v>"; if that cell were not found,
    // replace would throw.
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
        // The file is read before and after, so the test shows that the refusal came before the
        // first write and not that a write happened to fail.
        const std::string antes = LeArquivo(pasta / c.arquivo);
        const Execucao r = Roda({"psicrometro", pasta / c.arquivo});
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, c.trecho);
        EXPECT_EQ(LeArquivo(pasta / c.arquivo), antes);
    }
    // The three inputs and nothing more: a refused conversion leaves no temporary workbook in the
    // folder.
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
        // Writes blocks of 1 MiB and a shorter last one, so the size is exact. For 100,000,000
        // bytes that is 95 full blocks and a rest.
        for (size_t i = 0; i < n; i += pedaco.size())
            f.write(pedaco.data(), static_cast<std::streamsize>(std::min(pedaco.size(), n - i)));
    };
    repete("espacos.txt", ' ', 100'000'000);
    repete("sem_fim.txt", '7', size_t{256} << 20);
    pasta.Escreve("longa.txt", "25 20\n30 25\n" + std::string(300, 'x') + "\n25 20\n");
    // Two digits, 252 blanks and two digits are 256 characters, the longest line that is allowed.
    // The CR of the line end must not count as number 257.
    pasta.Escreve("limite.txt", "25" + std::string(252, ' ') + "20\r\n");  // 256 and a CR
    struct Caso { std::string arquivo; int codigo; std::string trecho; size_t linhas; };
    // The line counts show how far the report got: 4 heading lines, plus the readings before the
    // bad line. The accepted file has 4 + 1 + 3 = 8, with the two blank lines and the note at the
    // end.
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
            // Leaves room for bytes that are quoted in the four-character form \x00, which makes
            // the quoted part four times as long as the bytes it stands for.
            EXPECT_LT(r.erro.size(), 200 + 4 * 80u) << "the whole line quoted";
            EXPECT_NE(r.erro.find("...\""), std::string::npos) << r.erro;
        }
        EXPECT_EQ(Linhas(r.saida).size(), c.linhas);
        // Holds for the accepted file as well. The endless device has no size to ask for, so the
        // limit can be met just by stopping at the first line that is too long.
        EXPECT_LT(r.picoKb, kLimiteKb);
    }
}

// The kind of file is told from the same stream the readings come from, so
// nothing is lost from a pipe, a FIFO or standard input ("-").
TEST(PsicrometroCli, ReadingsFromAPipeFifoOrStandardInput) {
    PastaTemporaria pasta;
    std::string mil;
    // The dry bulbs go from 20,5 to 29,5 and stay above the wet bulb of 18,0, so no line is
    // marked. The report has 4 + 1000 + 3 lines, the last three being two blank ones and the note.
    for (int i = 0; i < 1000; ++i) mil += std::to_string(20 + i % 10) + ",5 18,0\n";
    pasta.Escreve("mil.txt", mil);
    const Execucao doArquivo = Roda({"psicrometro", pasta / "mil.txt"});
    ASSERT_EQ(doArquivo.codigo, 0) << doArquivo.erro;
    ASSERT_EQ(Linhas(doArquivo.saida).size(), 4 + 1000 + 3u);

    for (const std::string nome : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(nome);
        Canais tubo;
        // The same bytes come once through a pipe and once as a redirected file. If telling the
        // kind of file used up the first bytes of a stream, the first reading would differ from
        // the run on the named file.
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
    // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own. Without it the test would stop here before the program is started. The
    // thread ends once the program has read it.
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
        // A workbook has to be replaced as a whole, which a stream does not allow. The same words
        // are expected for "-" and for /dev/stdin.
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

// The results workbook goes where a symbolic link points, the link staying;
// "-" is no file name for it.
TEST(PlanilhaCli, XlsxThroughALinkAndNotToStandardOutput) {
    PastaTemporaria pasta;
    std::filesystem::create_directory(pasta / "real");
    // The target is relative to the folder of the link, and it does not exist yet. The first run
    // has to create the file behind the link, the second one to replace it there.
    std::filesystem::create_symlink("real/r.xlsx", pasta / "atalho.xlsx");
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "atalho.xlsx"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(std::filesystem::is_symlink(pasta / "atalho.xlsx"));
    // A workbook is a ZIP archive, and those begin with "PK". The link itself is looked at with
    // is_symlink, which does not follow it.
    EXPECT_EQ(LeArquivo(pasta / "real/r.xlsx").rfind("PK", 0), 0u);
    const Execucao outra = Roda({"estado", "--tbs", "30", "--ur", "50", "--xlsx", pasta / "atalho.xlsx"});
    ASSERT_EQ(outra.codigo, 0) << outra.erro;
    EXPECT_TRUE(std::filesystem::is_symlink(pasta / "atalho.xlsx"));
    // Counts the entries of the target's folder: one workbook, and no temporary file left over
    // from the replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta / "real"), {}), 1);

    const Execucao traco = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", "-"});
    ConfereErro(traco, 2, "--xlsx needs a file name");
    EXPECT_EQ(traco.saida, "");
    // The name is relative, so this looks in the folder the tests run in, where a program that
    // took "-" as a name would have made a file.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

// Converted by another member of the file's group, the workbook could not
// keep its owner: refused before anything is written, saying why.
TEST(PsicrometroCli, WorkbookOfAnotherUserInTheGroupIsRefused) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and /usr/bin/setpriv to act as two users of one group";
    PastaTemporaria pasta;
    // The folder was made for its owner alone. The other two users must be able to create files in
    // it, or the run would be refused for that reason and not because of the owner.
    std::filesystem::permissions(pasta.caminho(), std::filesystem::perms(0777));
    const std::string xlsx = pasta / "l.xlsx";
    arvent::SalvarStringGrid(xlsx, {{"TBS", "UR"}, {"25", "50"}});
    // Owner 2001, group 3000 and mode 0664: user 2002 may write to the file as a member of the
    // group, but a new file in its place would belong to 2002.
    ASSERT_EQ(chown(xlsx.c_str(), 2001, 3000), 0);
    ASSERT_EQ(chmod(xlsx.c_str(), 0664), 0);
    const std::string antes = LeArquivo(xlsx);
    // setpriv changes the user and the groups and then runs the command after them, so ARVENT_CLI
    // is an argument here and setpriv is the program that Roda starts.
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
    // The group is checked too: 3000 is an extra group of this user and not the main one, so it
    // has to be set on the new file to survive.
    EXPECT_EQ(st.st_uid, 2001u);
    EXPECT_EQ(st.st_gid, 3000u);
    EXPECT_NE(LeArquivo(xlsx), antes);
}

// ---- exit codes of output that cannot be written ----

// A full standard output or a workbook that cannot be written: exit 2 and
// one line, libxlsxwriter's own "[ERROR]" lines kept out.
TEST(ErrosCli, OutputThatCannotBeWrittenIsOneLineAndExit2) {
    PastaTemporaria pasta;
    pasta.Escreve("l.txt", "25 20\n");
    Canais cheio;
    // Writes to this Linux device fail with "no space left", which stands for a full disk without
    // filling one. Output kept in a buffer can fail as late as the final flush, and that has to be
    // noticed as well.
    cheio.saidaEm = "/dev/full";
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
    // With sh -c the first argument after the script is $0, here the program, and the rest are
    // "$@". The exec replaces the shell, so the exit code that Roda gets is the program's own.
    const Execucao r = Roda({"-c", "ulimit -f 2; exec \"$0\" \"$@\"", ARVENT_CLI, "estado", "--tbs",
                             "25", "--ur", "50", "--xlsx", pasta / "r.xlsx"},
                            {}, "/bin/sh");
    signal(SIGXFSZ, anterior);
    ConfereErro(r, 2, "Cannot write " + pasta / "r.xlsx");
    EXPECT_EQ(r.erro.find("[ERROR]"), std::string::npos) << r.erro;
    // The workbook that was begun must be gone again. What is left is the readings file made at
    // the start.
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.txt"});
}

// ---- the results workbook ----

// The table estado and processo write with --xlsx: the window's layout,
// texts as texts, the values as numbers shown with the table's decimals.
TEST(PlanilhaCli, XlsxOfEstadoAndProcesso) {
    PastaTemporaria pasta;
    const Execucao e = Roda({"estado", "--tbs", "25", "--ur", "50", "--xlsx", pasta / "e.xlsx"});
    ASSERT_EQ(e.codigo, 0) << e.erro;
    // Asking for a workbook changes nothing on standard output, so the option can be added to a
    // script that already reads it.
    EXPECT_EQ(e.saida, Roda({"estado", "--tbs", "25", "--ur", "50"}).saida);  // output as without it
    const Execucao m = Roda({"processo", "mistura", "--tbs", "32", "--ur", "40", "--vazao", "1000",
                             "--tbs2", "24", "--ur2", "60", "--vazao2", "3000", "--xlsx",
                             pasta / "m.xlsx"});
    ASSERT_EQ(m.codigo, 0) << m.erro;

    const std::string folha = LeArquivo(pasta / "m.xlsx");
    ASSERT_EQ(folha.rfind("PK", 0), 0u);
    // Through LibreOffice as a user opens it: values shown as the table shows them.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not opened";
    const std::string comando =
        "cd " + pasta.caminho() + " && HOME=" + pasta.caminho() +
        // LibreOffice shows the numbers in its own locale: a fixed one, whatever the suite's.
        " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
        "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,true' m.xlsx e.xlsx "
        ">/dev/null 2>&1";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    // Shown in the en-US locale: the decimal point, the table's decimals.
    const auto ponto = [](std::string t) {
        // The workbook is shown with points and the program's own table with commas. Turning the
        // expected text into the other form lets the same digits be compared.
        std::replace(t.begin(), t.end(), ',', '.');
        return t;
    };
    const auto l = Linhas(LeArquivo(pasta / "m.csv"));
    // One heading line, ten properties and the air flow make 12. The table of `estado` has no flow
    // and ends at 11.
    ASSERT_EQ(l.size(), 12u) << LeArquivo(pasta / "m.csv");
    EXPECT_EQ(l[0], ";Ponto 01;Ponto 02;Ponto 03");
    EXPECT_EQ(l[1], "Temperatura de bulbo seco (ºC);32.00;24.00;" +
                        ponto(Valor(m.saida, "Dry-bulb temperature (°C)", 2)));
    EXPECT_EQ(l[6], "Pressão atmosférica (kPa);101.325;101.325;101.325");
    // The flow belongs to the mixture, so the cells of the two streams stay empty: 1000 + 3000
    // gives 4000, with one decimal.
    EXPECT_EQ(l[11], "Vazão de ar (m³/h);;;4000.0");
    const auto le = Linhas(LeArquivo(pasta / "e.csv"));
    ASSERT_EQ(le.size(), 11u);
    EXPECT_EQ(le[0], ";Ponto 01");  // a state point is headed as the window heads it
    EXPECT_EQ(le[2], "Temperatura de bulbo molhado (ºC);" + ponto(Valor(e.saida, "Wet-bulb temperature (°C)")));
}

TEST(PlanilhaCli, XlsxRefusals) {
    PastaTemporaria pasta;
    struct Caso { std::vector<std::string> args; std::string trecho; };
    // Covers a folder that does not exist, a folder in place of a file, a missing value, and a
    // command that does not have the option.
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
    EXPECT_TRUE(pasta.Arquivos().empty());
}

// ---- equilibrio: a program folder with the shipped database ----

std::string Escala(int tmin, int tmax) {
    // Sets the temperature range and keeps the other values fixed. The equilibrium curve takes a
    // point at each step of TEMPINT, so 0 to 50 gives 11 points and 0 to 30 gives 7; the tests
    // tell by that count which file was read.
    return "[Escala]\nTEMPMIN=" + std::to_string(tmin) + "\nTEMPMAX=" + std::to_string(tmax) +
           "\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\nRAZAINT=2\nPVAPINT=2\nUMRLINT=20\nENTAINT=5\n"
           "VLESINT=5\nTRPTO=1\n";
}

// A copy of the program beside copies of the build's database and language
// file, on a 0 to 50 °C scale.
struct ProgramaComBanco : ProgramaCopiado {
    // The folder and its program copies come from the base class. The database goes into "data",
    // which has to be created first because copy_file does not make folders.
    ProgramaComBanco() {
        std::filesystem::create_directory(*this / "data");
        std::filesystem::copy_file(PastaDoBuild() + "/data/arvent.sqlite", banco());
        std::filesystem::copy_file(PastaDoBuild() + "/Brasil.xml", *this / "Brasil.xml");
        Escreve("escala.ini", Escala(0, 50));
    }
    std::string banco() const { return *this / "data/arvent.sqlite"; }
    Execucao Equilibrio(std::vector<std::string> args, const Ambiente& ambiente = {}) const {
        // The argument list is taken by value, so the command's name can be put in front without
        // changing the caller's list. The tests use the same list for several runs.
        args.insert(args.begin(), "equilibrio");
        return Roda(args, ambiente, programa());
    }
    // Fixture rows in this folder's copy of the database.
    void Inclui(const std::string& sql) const {
        // Runs the SQLite shell on the copy, with the statements as one argument. The ASSERT ends
        // this function; a test whose rows are missing then fails at its first look at them.
        const Execucao r = Roda({banco(), sql}, {}, ARVENT_SQLITE3);
        ASSERT_EQ(r.codigo, 0) << r.erro;
    }
};

// The shipped models as published, the moisture content M in % dry basis.
double ChungPfost(double T, double M) {
    // The reference formulas are written out here apart from the program, so a wrong coefficient
    // in the database or an error in the evaluator shows up. The result is a fraction from 0 to 1.
    return std::exp(-374.34 / (T + 31.696) * std::exp(-0.18662 * M));
}
double Oswin(double T, double M) {
    // `M` must not be 0, as it divides. In the stored equation the same quantity is written 100*U,
    // with U as a fraction.
    return 1 / (std::pow((15.303 - 0.10184 * T) / M, 3.0358) + 1);
}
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
    ASSERT_EQ(eq.size(), 4u);
    // The number next to each name is how many coefficients the equation has, which the listing
    // gives as "ncoefs".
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
    EXPECT_EQ(prod[0]["coeficientes"].texto(),
              "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))");
    // The order goes by equation name, and neighbours may be equal because several products share
    // an equation. That is why the first row is not the first product of the alphabet.
    for (size_t k = 1; k < prod.size(); ++k)
        EXPECT_LE(prod[k - 1]["equacao"].texto(), prod[k]["equacao"].texto());
    EXPECT_EQ(prod[11]["produto"].texto(), "Trigo duro");

    // The text is the same rows in aligned columns: names left, counts right.
    const Execucao t = p.Equilibrio({"--listar"});
    ASSERT_EQ(t.codigo, 0) << t.erro;
    const std::vector<std::string> l = Linhas(t.saida);
    ASSERT_EQ(l.size(), 1u + 1 + 4 + 1 + 1 + 1 + 12) << t.saida;
    EXPECT_EQ(l[0], "Equations (4):");
    EXPECT_EQ(l[2], "Henderson modificada             5  URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)");
    EXPECT_EQ(l[5], "Oswin modificada                 6  URE = C1/(((C2+C3*T)/(C4*U))^C5+C6)");
    EXPECT_EQ(l[7], "Products (12):");
    EXPECT_EQ(l[9], "Milho           Chung-Pfost modificada  "
                    "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))");
    // Looked up by content and not by index. The "ã" takes two bytes but one column, so the line
    // also shows that the padding counts characters.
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
    // The moisture content is given on a wet basis: 21 % is 21 parts of water to 79 of dry matter,
    // and 21 / 79 = 0,265822784810127 on the dry basis that the equations use.
    EXPECT_EQ(d["textos"]["ui1"].texto(), "0,265822784810127");
    EXPECT_EQ(d["Patm"].numero(), 101.325);
    // Both keys are there with null, as the curve ran to its end and no picture was asked for.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["interrompida"].v));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["arquivo"].v));
    const Lista& pontos = d["pontos"].lista();
    ASSERT_EQ(pontos.size(), 11u);
    // The same conversion in percent: 100 * 21 / 79 is about 26.58, the form that the reference
    // formulas expect.
    const double M = 100 * 21.0 / 79.0;
    for (size_t k = 0; k < pontos.size(); ++k) {
        const Json& q = pontos[k];
        const double T = 5.0 * static_cast<double>(k);
        SCOPED_TRACE(T);
        EXPECT_EQ(q["TBS"].numero(), T);
        EXPECT_NEAR(q["URE"].numero(), ChungPfost(T, M), 1e-9 * ChungPfost(T, M));
        char ur[32];
        // Seventeen digits are enough to bring a double back unchanged, so `estado` gets the very
        // humidity the curve used. With the two decimals of the text the mixing ratios could not
        // agree to 1e-12.
        std::snprintf(ur, sizeof ur, "%.17g", q["URE"].numero() * 100);
        const Execucao e = Roda({"estado", "--tbs", q["textos"]["TBS"].texto(), "--ur", ur, "--json"});
        ASSERT_EQ(e.codigo, 0) << e.erro;
        EXPECT_NEAR(q["UA"].numero(), LeJson(e.saida)["UA"].numero(), 1e-12 * q["UA"].numero());
        EXPECT_EQ(q["textos"]["UA"].texto(), LeJson(e.saida)["textos"]["UA"].texto());
    }

    const Execucao t = p.Equilibrio({"--produto", "Milho", "--ui", "21"});
    ASSERT_EQ(t.codigo, 0) << t.erro;
    const std::vector<std::string> l = Linhas(t.saida);
    // Five lines on the product, a blank one, the heading and eleven points make 18, so the first
    // point is at index 7.
    ASSERT_EQ(l.size(), 5u + 1 + 1 + 11) << t.saida;
    EXPECT_EQ(l[1], "Equation:              Chung-Pfost modificada");
    EXPECT_EQ(l[3], "Moisture content:      21 % w.b. = 0,265822784810127 d.b.");
    EXPECT_EQ(l[4], "Atmospheric pressure:  101,325 kPa");
    EXPECT_EQ(l[6], "TBS (°C)  URE (%)  UA (g/kg)");
    for (size_t k = 0; k < pontos.size(); ++k) {
        const Json& q = pontos[k]["textos"];
        // Rebuilds each line from the JSON texts: the temperature right-aligned to 8 and the
        // mixing ratio to 9. The humidity gets 4 blanks in front, as its text of 5 characters
        // stands under a heading of 7.
        EXPECT_EQ(l[7 + k], Sp(static_cast<int>(8 - q["TBS"].texto().size())) +
                                q["TBS"].texto() + "    " + q["UR"].texto() + Sp(2) +
                                Sp(static_cast<int>(9 - q["UA"].texto().size())) +
                                q["UA"].texto());
    }
    // The altitude lowers the pressure and raises every mixing ratio.
    const Json alto = LeJson(p.Equilibrio({"--produto", "Milho", "--ui", "21", "--alt", "800",
                                           "--json"}).saida);
    // 100.9652 - 0.01064 * 800 = 92.4532 kPa. At the same temperature and relative humidity less
    // dry air goes with the same vapour, so the mixing ratio is higher.
    EXPECT_NEAR(alto["Patm"].numero(), 100.9652 - 0.01064 * 800, 1e-12);
    EXPECT_GT(alto["pontos"].lista()[5]["UA"].numero(), pontos[5]["UA"].numero());
}

// --equacao picks the product's row under that equation; a product the
// equation has no row for is taken as the window takes it, with a note.
TEST(EquilibrioCli, ProductUnderAChosenEquation) {
    ProgramaComBanco p;
    struct Caso {
        std::vector<std::string> args;
        std::string produto, equacao, nota;
        std::function<double(double, double)> modelo;
    };
    // The rows: a product under a chosen equation, with the options in both orders; an equation
    // that has no row for the product; and a name that is just the start of a product's name. The
    // last two give a note and still exit 0.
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
    const double M = 100 * 18.0 / 82.0;
    for (const Caso& c : casos) {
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
        // The last row has no reference formula, since it is about the choice of the product and
        // not about the curve. An empty std::function tests as false.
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
    // Names are compared with their case, so "milho" is not found. A shortened equation name is
    // refused, although a shortened product name is accepted in the test above.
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
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, c.trecho);
    }
    EXPECT_FALSE(std::filesystem::exists(p / "c.jpg"));
    // Done last, as the rows above need the database. Here its path has to be in the message.
    std::filesystem::remove(p.banco());
    ConfereErro(p.Equilibrio({"--listar"}), 2, "Database file not found: " + p.banco());
}

// Another program holding the database with an exclusive lock: said so after
// the wait, never as a missing table.
TEST(EquilibrioCli, ALockedDatabaseIsReportedAsBusy) {
    ProgramaComBanco p;
    sqlite3* trava = nullptr;
    ASSERT_EQ(sqlite3_open(p.banco().c_str(), &trava), SQLITE_OK);
    // The exclusive transaction keeps other connections from reading as well, which is what
    // another program does while it writes. The lock lasts until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(trava, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listar", "--espera-banco", "50"},
          std::vector<std::string>{"--produto", "Milho", "--ui", "21", "--espera-banco", "50"}}) {
        // --espera-banco shortens the wait to 50, so the test does not have to sit through the
        // usual time before the message comes.
        const Execucao r = p.Equilibrio(args);
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, "the database is locked by another program");
        EXPECT_EQ(r.erro.find("not found"), std::string::npos) << r.erro;
    }
    sqlite3_exec(trava, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(trava);
    // Once the lock is gone the same command works, so the failure came from the lock and not from
    // the option.
    EXPECT_EQ(p.Equilibrio({"--listar", "--espera-banco", "50"}).codigo, 0);
    ConfereErro(p.Equilibrio({"--listar", "--espera-banco", "-1"}), 2, "--espera-banco");
}

// A curve that passes saturation keeps the points below it and says where it
// stopped; an equation that cannot be evaluated prints nothing and exits 3.
TEST(EquilibrioCli, AboveSaturationAndFaultyEquations) {
    ProgramaComBanco p;
    // Three products that fail in different ways: "Acima" rises above 1, "Ponto" has a point as
    // decimal mark, and "Zero" divides by T - 20, which is 0 in the middle of the curve.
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
    // 0,03 * T is 0,90 at 30 °C and 1,05 at 35 °C. So the points are 0 to 30 in steps of 5, seven
    // of them, and the stop is reported at 35 with the value that was too high.
    ASSERT_EQ(pontos.size(), 7u);
    EXPECT_EQ(pontos.back()["TBS"].numero(), 30);
    EXPECT_EQ(d["interrompida"]["TBS"].numero(), 35);
    EXPECT_NEAR(d["interrompida"]["URE"].numero(), 1.05, 1e-12);
    // The points below saturation are drawn.
    EXPECT_GT(Bmp(LeArquivo(p / "a.bmp")).Conta(255, 0, 0), 200);
    // The text has seven lines around the points here, two more than a complete curve, plus the
    // seven points.
    EXPECT_EQ(Linhas(p.Equilibrio({"--produto", "Acima", "--ui", "21"}).saida).size(), 7u + 7);

    struct Caso { std::string produto, trecho; };
    const std::vector<Caso> falhas = {
        {"Ponto", "cannot evaluate the equation of Ponto (E) at 0 °C: "},
        {"Zero", "cannot evaluate the equation of Zero (E) at 20 °C: "},
    };
    for (const Caso& c : falhas) {
        SCOPED_TRACE(c.produto);
        // "Zero" could be evaluated at 0 to 15 °C, yet nothing of that is printed or drawn: a
        // broken equation gives no half result, unlike a curve that reaches saturation.
        const Execucao r = p.Equilibrio({"--produto", c.produto, "--ui", "21", "-o", p / "f.png"});
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 3, c.trecho);
        EXPECT_FALSE(std::filesystem::exists(p / "f.png"));
    }
}

// Where the air in equilibrium would not exist the curve stops as above
// saturation: the points below, a note, exit 0.
TEST(EquilibrioCli, StopsWhereTheAirWouldNotExist) {
    ProgramaComBanco p;
    p.Inclui("INSERT INTO Equacao VALUES ('E', 'URE = C1*T', 1);"
             "INSERT INTO Produto VALUES ('E', 'Cheio', 'URE = 0,9');");
    // At 9300 m the linear rule leaves 100.9652 - 98.952 = 2.013 kPa. Air at 90 % has 2,11 kPa of
    // vapour at 20 °C, more than the whole pressure, so the curve ends at 15 °C.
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
    for (const Json& q : pontos) EXPECT_GT(q["UA"].numero(), 0);
    EXPECT_EQ(d["interrompida"]["TBS"].numero(), 20);
    // The point where it stopped has a temperature and a humidity but no mixing ratio, as that
    // would need dry air that is not there.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(d["interrompida"]["UA"].v));
}

// The picture is the window's chart: its grid and the curve in the first
// curve colour; the points are printed as without it.
TEST(EquilibrioCli, PictureOfTheCurve) {
    ProgramaComBanco p;
    // Kept as a list of its own because it is run three times: with a PNG, with a BMP and without
    // a picture, to compare the printed points.
    const std::vector<std::string> curva = {"--produto", "Soja", "--equacao", "Halsey modificada",
                                            "--ui", "13"};
    std::vector<std::string> args = curva;
    args.insert(args.end(), {"-o", p / "soja.png", "--largura", "640", "--altura", "400"});
    const Execucao png = p.Equilibrio(args);
    ASSERT_EQ(png.codigo, 0) << png.erro;
    EXPECT_EQ(png.saida, p.Equilibrio(curva).saida);
    EXPECT_EQ(TamanhoPng(LeArquivo(p / "soja.png")), std::pair(640u, 400u));

    args = curva;
    args.insert(args.end(), {"--json", "-o", p / "soja.bmp"});
    // The display variables are taken out, so this command too has to draw on a machine without a
    // screen.
    const Execucao bmp = p.Equilibrio(args, {{"DISPLAY", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"QT_QPA_PLATFORM", std::nullopt}});
    ASSERT_EQ(bmp.codigo, 0) << bmp.erro;
    EXPECT_EQ(LeJson(bmp.saida)["arquivo"].texto(), p / "soja.bmp");
    const Bmp b(LeArquivo(p / "soja.bmp"));
    EXPECT_EQ(std::pair(b.largura, b.altura), std::pair(1000, 560));
    EXPECT_GT(b.Conta(255, 0, 0), 500);
    EXPECT_GT(CoresDe(b).grade, 1000);
    // No state point belongs to this chart. The red pixels must therefore come from the curve and
    // cannot be the humidity line of a point.
    EXPECT_EQ(CoresDe(b).marcador, 0);
}

// No run, whatever it does, changes the database or leaves a file beside it.
TEST(EquilibrioCli, DatabaseIsLeftAsShipped) {
    ProgramaComBanco p;
    const std::string antes = LeArquivo(p.banco());
    ASSERT_FALSE(antes.empty());
    // Reading, drawing and a failing run ("Cevada" is no product) are all in the list, because an
    // error path could also leave the database changed.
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
    // SQLite keeps its journal files next to the database. Listing the folder shows that none was
    // made or left there.
    for (const auto& e : std::filesystem::directory_iterator(p / "data"))
        dados.push_back(e.path().filename().string());
    EXPECT_EQ(dados, std::vector<std::string>{"arvent.sqlite"});
    EXPECT_EQ(p.Arquivos(), (std::vector<std::string>{"Brasil.xml", "arvent-cli",
                                                      "arvent-cli-grafico", "arvent-cli-qt", "data",
                                                      "escala.ini", "portatil", "t.png"}));
}

// ---- the scale file the window would use ----

// A program folder the running user cannot write to: as root the program
// runs as nobody (root writes anywhere), otherwise the folder is made
// read-only for the test.
class PastaSemEscrita {
public:
    explicit PastaSemEscrita(const ProgramaComBanco& p) : p_(p) {
        // Mode 0555 lets the folder be read and entered but not written to. The object keeps a
        // reference to the program folder, so it must not outlive it.
        std::filesystem::permissions(p.caminho(), std::filesystem::perms(0555));
    }
    // Writing has to be allowed again before the folder's own destructor runs, or its files could
    // not be deleted. The tests put this object in an inner block for that reason.
    ~PastaSemEscrita() { std::filesystem::permissions(p_.caminho(), std::filesystem::perms(0755)); }
    // As an ordinary user the folder's mode is enough. Root can write in spite of it and needs
    // setpriv to become someone else; without that tool the case cannot be made.
    static bool Possivel() { return geteuid() != 0 || access(kSetpriv, X_OK) == 0; }
    Execucao Roda(std::vector<std::string> args, const Ambiente& ambiente) const {
        if (geteuid() != 0) return ::Roda(args, ambiente, p_.programa());
        // setpriv drops the user, the group and the extra groups, then runs the program named
        // after the options. The double colon below calls the free function, not this member.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                   p_.programa()});
        return ::Roda(args, ambiente, kSetpriv);
    }

private:
    static constexpr const char* kSetpriv = "/usr/bin/setpriv";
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
    // The temporary folder is private to the user who made it. The program may run as another user
    // here and could not reach the file inside without this.
    for (const std::string& d : {xdg.caminho(), usuario})
        std::filesystem::permissions(d, std::filesystem::perms(0755));
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);  // 7 points
    const Ambiente ambiente = {{"XDG_CONFIG_HOME", xdg.caminho()}};
    const std::vector<std::string> curva = {"equilibrio", "--produto", "Trigo", "--ui", "15",
                                            "--json"};
    const auto pontos = [](const Execucao& r) {
        EXPECT_EQ(r.codigo, 0) << r.erro;
        // The number of points stands for the scale that was read: 11 is the file beside the
        // program, 7 the user's and 19 the built-in default. After a failed run it gives 0 and
        // does not parse.
        return r.codigo == 0 ? LeJson(r.saida)["pontos"].lista().size() : 0u;
    };

    // The program folder can still be written to at this point, so its own file counts and the
    // user's is passed over.
    EXPECT_EQ(pontos(Roda(curva, ambiente, p.programa())), 11u);
    {
        const PastaSemEscrita so(p);
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 7u);
        // grafico reads it too: a scale there that the window would refuse.
        std::ofstream(usuario + "/escala.ini") << "[Escala]\nTEMPMIN=60\n";
        ConfereErro(so.Roda({"grafico", "-o", xdg / "c.png"}, ambiente), 2,
                    "the chart scale in " + usuario + "/escala.ini is not usable");
        // Without the user's file, the one beside the program.
        std::filesystem::remove(usuario + "/escala.ini");
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 11u);
    }
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);
    // Possible just because the block above has ended and made the folder writable again.
    std::filesystem::remove(p / "escala.ini");
    {
        const PastaSemEscrita so(p);
        EXPECT_EQ(pontos(so.Roda(curva, ambiente)), 7u);
    }
    // A writable program folder without its own file: the defaults, 10 to 100 °C.
    EXPECT_EQ(pontos(Roda(curva, ambiente, p.programa())), 19u);
    EXPECT_EQ(p.Arquivos(), (std::vector<std::string>{"Brasil.xml", "arvent-cli",
                                                      "arvent-cli-grafico", "arvent-cli-qt", "data",
                                                      "portatil"}));
    // Looks at both folders at the end: no run created a scale file beside the program, and the
    // user's folder holds the one file that the test wrote.
    EXPECT_EQ(xdg.Arquivos(), std::vector<std::string>{"Arvent"});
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
    // Without the marker the folder counts as an installed one. As root the escala.ini stays
    // beside the program and must be ignored; its 11 points would give it away.
    std::filesystem::remove(p / "portatil");
    if (geteuid() != 0) std::filesystem::remove(p / "escala.ini");  // else 0 to 50 °C, 11 points
    PastaTemporaria xdg;
    const std::string usuario = xdg / "Arvent";
    const Ambiente ambiente = {{"XDG_CONFIG_HOME", xdg.caminho()}};
    // Runs the same command each time and captures the environment by reference. What changes
    // between the calls is the user's file alone.
    const auto pontos = [&] {
        const Execucao r = p.Equilibrio({"--produto", "Trigo", "--ui", "15", "--json"}, ambiente);
        EXPECT_EQ(r.codigo, 0) << r.erro;
        return r.codigo == 0 ? LeJson(r.saida)["pontos"].lista().size() : 0u;
    };
    const std::vector<std::string> antes = p.Arquivos();
    // The user's folder does not exist yet, which has to be taken as "no settings" and must not be
    // an error.
    EXPECT_EQ(pontos(), 19u);  // the defaults, 10 to 100 °C
    std::filesystem::create_directory(usuario);
    std::ofstream(usuario + "/escala.ini") << Escala(0, 30);
    EXPECT_EQ(pontos(), 7u);
    std::ofstream(usuario + "/escala.ini") << "[Escala]\nTEMPMIN=60\n";
    ConfereErro(Roda({"grafico", "-o", xdg / "c.png"}, ambiente, p.programa()), 2,
                "the chart scale in " + usuario + "/escala.ini is not usable");
    EXPECT_EQ(p.Arquivos(), antes);
}

}  // namespace

// Air whose vapour pressure reaches the atmosphere's is a fault of the
// calculation (exit 3) wherever it arises; any altitude with a pressure the
// program computes with is accepted, and -5e18 m, which used to hang every
// command, is bad input.
TEST(ErrosCli, AirThatCannotExistAndPressuresOutOfRange) {
    PastaTemporaria pasta;
    pasta.Escreve("leituras.txt", "25,0 18,0\n");
    const std::string leituras = pasta / "leituras.txt", png = pasta / "c.png";
    // At 9400 m the linear rule gives 100.9652 - 100.016 = 0.949 kPa, while air at 25 °C and 50 %
    // has 1,59 kPa of vapour. The text is shared by the commands that start from this state.
    const std::string ar = "The vapour pressure (1,59 kPa) reaches the atmospheric pressure "
                           "(0,949 kPa): such air does not exist";
    // The rule gives 100.9652 + 0.01064 * 5e18, about 5.32e16 kPa. It is refused before any
    // calculation starts, so the commands answer with the same words.
    const std::string baixa = "altitude too low: the atmospheric pressure would be 5,32000E+016 kPa";
    struct Caso { std::vector<std::string> args; int codigo; std::string trecho; };
    // The lower limit lies between the rows: -84496 m would be just above 1000 kPa and is refused,
    // while -84000 m with about 994.7 kPa is accepted below.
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
    // Several rows asked for this picture and none may have written it. One check at the end is
    // enough, as no later row removes it.
    EXPECT_FALSE(std::filesystem::exists(png));
    // Thin or dense, air that exists computes.
    for (const char* alt : {"9300", "-430", "-84000"}) {
        SCOPED_TRACE(alt);
        const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", alt, "--json"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_GT(LeJson(r.saida)["UA"].numero(), 0);
    }
    // A mixing ratio of more than 2 kg of water to a kilogram of dry air: the vapour takes 1,59 of
    // the 2,013 kPa. It is an extreme value but one that exists, so it is printed.
    EXPECT_EQ(LeJson(Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "9300", "--json"}).saida)
                  ["textos"]["UA"].texto(),
              "2314,07");
}

// ---- the moist-air model and the site's pressure ----

// The altitude under ASHRAE follows the standard atmosphere: 1500 m is
// 84,556 kPa, and typing that pressure gives the same state. The keys stay
// those of the program's own model.
TEST(ModeloCli, PressureTypedOrFromTheStandardAtmosphereGiveTheSameState) {
    // The same site described in two ways. The typed pressure is rounded to three decimals, so the
    // numbers are allowed to differ by one part in 100,000, but their texts must be equal.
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
        EXPECT_EQ(a["textos"][k].texto(), p["textos"][k].texto());
        EXPECT_NEAR(a[k].numero(), p[k].numero(), 1e-5 * std::fabs(p[k].numero()));
    }
    EXPECT_EQ(p["textos"]["Patm"].texto(), "84,556");
    // The program's own rule puts 1500 m elsewhere.
    const Execucao proprio = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "1500", "--json"});
    // The linear rule gives 100.9652 - 15.96 = 85.005 kPa for the same altitude, so this line
    // shows that --modelo also decides how metres become a pressure.
    EXPECT_EQ(LeJson(proprio.saida)["textos"]["Patm"].texto(), "85,005");
}

// What sets the two models apart, as the command line shows it.
TEST(ModeloCli, TheModelsDifferWhereTheyShould) {
    struct Caso { std::vector<std::string> args; std::string rotulo, arvent, ashrae; };
    // The first two rows are the same air at about the same site. With --alt the models also
    // differ in the pressure; with --patm both use 85,005 kPa and the rest of the difference is
    // the formulas' own.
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
        // The same list is used again with the model added, so the two runs cannot differ in
        // anything else.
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
    // Chosen to pass through different parts of the calculation: a dew point below 0 °C, a mixture
    // of cold and hot humid air, humidifying to a temperature, and a file with a negative reading.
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
    // 100.9652 - 0.01064 * 1000 = 90.3252 kPa, typed here as 90,325. The tiny difference does not
    // reach the printed decimals, so the tables are equal.
    const Execucao pressao = Roda({"estado", "--tbs", "25", "--ur", "50", "--patm", "90,325"});
    EXPECT_EQ(pressao.saida, rotulo.saida);
}

TEST(ModeloCli, BadModelOrSiteIsBadInput) {
    // Each row is tried with four commands below, so an option that one command reads in its own
    // way would show. The last row is an altitude beyond what the standard atmosphere covers.
    const std::vector<std::pair<std::vector<std::string>, std::string>> casos = {
        {{"--alt", "100", "--patm", "99"}, "either --alt or --patm"},
        {{"--modelo", "ASHRAE"}, "neither arvent nor ashrae"},
        {{"--patm", "0"}, "--patm"},
        {{"--patm", "1000"}, "--patm"},
        {{"--patm", "x"}, "not a number"},
        {{"--modelo", "ashrae", "--alt", "50000"}, "standard atmosphere"},
    };
    for (const auto& [extra, trecho] : casos) {
        // The files named here do not exist. The message must still be about the model or the
        // pressure, which means that the options are checked before a file is opened.
        for (const std::string comando : {"estado", "processo", "psicrometro", "grafico"}) {
            std::vector<std::string> args = {comando};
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
    // The reference for the other commands: it adds the same model and altitude to whatever state
    // is asked for. A failed run is reported, and reading its empty output then throws.
    const auto estado = [](std::vector<std::string> args) {
        args.insert(args.begin(), "estado");
        args.insert(args.end(), {"--modelo", "ashrae", "--alt", "900", "--json"});
        const Execucao r = Roda(args);
        EXPECT_EQ(r.codigo, 0) << r.erro;
        return LeJson(r.saida);
    };
    const Execucao p = Roda({"processo", "aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "5",
                             "--modelo", "ashrae", "--alt", "900", "--json"});
    ASSERT_EQ(p.codigo, 0) << p.erro;
    const Json pj = LeJson(p.saida);
    EXPECT_TRUE(pj["condensa"].logico());
    const Json e1 = estado({"--tbs", "25", "--ur", "50"});
    // Cooling to 5 °C condenses water, so point 2 must be saturated air at 5 °C. It is compared
    // with that state asked for directly.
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
    // Takes the humidity from the state command under the same model. The check below it makes
    // sure that the program's own model would give another text.
    const std::string ur = estado({"--tbs", "25", "--tbu", "18"})["textos"]["UR"].texto();
    EXPECT_EQ(Linhas(l.saida).at(4), "    25,0" + Sp(14) + "18,0" + Sp(11) + ur);
    EXPECT_NE(ur, Valor(Roda({"estado", "--tbs", "25", "--tbu", "18", "--alt", "900"}).saida,
                        "Relative humidity (%)"));

    const Execucao g = Roda({"grafico", "--tbs", "25", "--ur", "50", "--modelo", "ashrae", "--alt",
                             "900", "-o", pasta / "a.png", "--json"});
    const Execucao gp = Roda({"grafico", "--tbs", "25", "--ur", "50", "--alt", "900", "-o",
                              pasta / "p.png"});
    ASSERT_EQ(g.codigo, 0) << g.erro;
    ASSERT_EQ(gp.codigo, 0) << gp.erro;
    EXPECT_EQ(LeJson(g.saida)["estado"]["textos"]["TBU"].texto(), e1["textos"]["TBU"].texto());
    // The picture alone has to differ between the models as well; if the option reached just the
    // JSON summary, the two files would be the same.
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
    // The first and the last point are enough: if the ends of the curve follow the model, it was
    // handed to the whole calculation. The humidity again goes over with 17 digits.
    for (const Json& q : {pontos.front(), pontos.back()}) {
        char ur[32];
        std::snprintf(ur, sizeof ur, "%.17g", q["URE"].numero() * 100);
        const Execucao e = Roda({"estado", "--tbs", q["textos"]["TBS"].texto(), "--ur", ur,
                                 "--modelo", "ashrae", "--patm", "95", "--json"});
        ASSERT_EQ(e.codigo, 0) << e.erro;
        EXPECT_NEAR(q["UA"].numero(), LeJson(e.saida)["UA"].numero(), 1e-12 * q["UA"].numero());
    }
}

// ---- the user's locale ----

// What each command writes, read back with the creation times blanked: the
// only bytes that may differ between two runs.
std::map<std::string, std::string> Escrito(const Execucao& r, const std::string& pasta,
                                           const std::vector<std::string>& arquivos) {
    // The result is one flat map from a name to its bytes, so a difference between two runs is
    // reported with the part it is in. The exit code is stored as text to fit in.
    std::map<std::string, std::string> m = {{"saida", r.saida}, {"erro", r.erro},
                                            {"codigo", std::to_string(r.codigo)}};
    for (const std::string& a : arquivos) {
        const std::string caminho = pasta + "/" + a;
        if (a.ends_with(".xlsx")) {
            // A workbook is unpacked and stored part by part, which leaves the dates inside the
            // ZIP container out of the comparison. The names and texts are copies, so the change
            // below does not touch the package.
            for (auto [parte, texto] : teste::LePacote(caminho)) {
                if (parte == "docProps/core.xml")
                    texto = std::regex_replace(texto, std::regex("\\d{4}-\\d\\d-\\d\\dT[\\d:]+Z"), "T");
                m[a + ":" + parte] = texto;
            }
        } else {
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
    // Numbers go in with both decimal marks, and each kind of output occurs at least once: text,
    // JSON, workbook, SVG, PDF, PNG and a workbook converted in place.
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
    // Runs the whole table under one locale and collects the results under keys such as "0 saida"
    // or "2 m.xlsx:" and the part's name. The folder is the same each time, so the paths in the
    // outputs agree.
    const auto roda = [&](const std::string& local) {
        std::map<std::string, std::string> tudo;
        // The inputs are made anew for each locale, since the conversion changes the workbook and
        // the clean-up at the end of its row removes it.
        pasta.Escreve("l.txt", "25,0 18,0\n30.5 21,25\n");
        arvent::SalvarStringGrid(pasta / "l.xlsx", {{"TBS", "UR"}, {"25", "50"}, {"30,5", "71,25"}});
        for (size_t i = 0; i < casos.size(); ++i) {
            std::vector<std::string> args = casos[i].args;
            for (std::string& a : args)
                if (a.starts_with('@')) a = pasta / a.substr(1);
            // A fixed hash seed: Qt orders a PDF's fonts by a per-process hash.
            const Execucao r = Roda(args, {{"LC_ALL", local}, {"LANG", local}, {"QT_HASH_SEED", "0"}});
            for (auto& [nome, texto] : Escrito(r, pasta.caminho(), casos[i].arquivos))
                tudo[std::to_string(i) + " " + nome] = texto;
            // A file that stayed could be taken for the output of the next locale if that run
            // wrote nothing.
            for (const std::string& a : casos[i].arquivos) std::filesystem::remove(pasta / a);
        }
        return tudo;
    };
    const auto emC = roda("C");
    // Guards the reference itself: if the first command failed under "C", the comparisons would
    // still pass by matching one failure with another.
    EXPECT_EQ(emC.at("0 codigo"), "0") << emC.at("0 erro");
    for (const char* local : {"pt_BR.UTF-8", "de_DE.UTF-8"}) {
        // Checks that the locale exists on this machine. A program that asks for a missing one
        // stays with "C", and the comparison would then pass without having tested anything.
        locale_t l = newlocale(LC_ALL_MASK, local, nullptr);
        if (!l) {
            ADD_FAILURE() << local << " is not generated here (scripts/install-deps.sh generates it)";
            continue;
        }
        freelocale(l);
        const auto aqui = roda(local);
        // Equal sizes first, so that a part present in just one of the two runs is noticed; the
        // loop goes over the keys of the reference alone.
        ASSERT_EQ(aqui.size(), emC.size()) << local;
        for (const auto& [nome, texto] : emC) EXPECT_EQ(aqui.at(nome), texto) << local << ": " << nome;
    }
}

// A file name that is not UTF-8 still leaves valid JSON.
TEST(LocaleCli, FileNameThatIsNotUtf8InJson) {
    PastaTemporaria pasta;
    // The bytes E7 and E3 are letters in Latin-1 but not valid UTF-8. File names on Linux are
    // plain bytes, so such a file can exist and has to be converted.
    const std::string nome = pasta / "leituras\xe7\xe3o.xlsx";  // Latin-1 "ção"
    arvent::SalvarStringGrid(nome, {{"TBS", "UR"}, {"25", "50"}});
    const Execucao r = Roda({"psicrometro", nome, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    QJsonParseError erro{};
    QJsonDocument::fromJson(QByteArray::fromStdString(r.saida), &erro);
    EXPECT_EQ(erro.error, QJsonParseError::NoError) << r.saida;
    EXPECT_NE(r.saida.find("leituras\\ufffd\\ufffdo.xlsx"), std::string::npos) << r.saida;
}

// Where the program's linear altitude rule strays from the standard
// atmosphere, a note on stderr; the result and the exit status stay as they were.
TEST(EstadoCli, NoteOnAnAltitudeFarFromTheStandardAtmosphere) {
    struct Caso { std::vector<std::string> local; bool nota; };
    // The note belongs to the linear rule and not to the height: the same 4000 m under ASHRAE
    // gives none, nor does the pressure 58,405 when it is typed in.
    const std::vector<Caso> casos = {
        {{"--alt", "1000"}, false},
        {{"--alt", "4000"}, true},
        {{"--alt", "-1500"}, true},
        {{"--alt", "4000", "--modelo", "ashrae"}, false},
        {{"--patm", "58,405"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.local[0] + " " + c.local[1] + (c.local.size() > 2 ? " ashrae" : ""));
        std::vector<std::string> args = {"estado", "--tbs", "25", "--ur", "50"};
        args.insert(args.end(), c.local.begin(), c.local.end());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        if (!c.nota) {
            EXPECT_EQ(r.erro, "");
            continue;
        }
        // One line that begins with "note:", names both ways out and leaves the exit code at 0, so
        // a script that looks at the code alone goes on working.
        EXPECT_EQ(r.erro.rfind("arvent-cli: note: ", 0), 0u) << r.erro;
        EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << r.erro;
        EXPECT_NE(r.erro.find("--modelo ashrae"), std::string::npos) << r.erro;
        EXPECT_NE(r.erro.find("--patm"), std::string::npos) << r.erro;
    }
    const Execucao a = Roda({"estado", "--tbs", "25", "--ur", "50", "--alt", "4000"});
    // Both pressures are in the note: 100.9652 - 0.01064 * 4000 = 58.405 kPa from the linear rule
    // and 61,640 kPa from the standard atmosphere. The result below still uses the first one.
    EXPECT_NE(a.erro.find("58,405 kPa"), std::string::npos) << a.erro;
    EXPECT_NE(a.erro.find("61,640 kPa"), std::string::npos) << a.erro;
    EXPECT_EQ(Valor(a.saida, "Atmospheric pressure (kPa)"), "58,405") << a.saida;
    // The same note from a process.
    const Execucao p = Roda({"processo", "aquecimento", "--tbs", "20", "--ur", "50", "--tbs2", "30",
                             "--alt", "4000"});
    ASSERT_EQ(p.codigo, 0) << p.erro;
    EXPECT_EQ(p.erro.rfind("arvent-cli: note: ", 0), 0u) << p.erro;
}
