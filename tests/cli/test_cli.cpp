// End-to-end runs of the real arvent-cli executable: stdout, stderr and exit
// codes as a script would see them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

extern char** environ;

namespace {

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs arvent-cli with `args`; stdout and stderr go to temporary files so
// neither pipe can fill up and block the child.
Execucao Roda(const std::vector<std::string>& args) {
    char saidaNome[] = "/tmp/arvent-cli-out-XXXXXX";
    char erroNome[] = "/tmp/arvent-cli-err-XXXXXX";
    const int fdSaida = mkstemp(saidaNome);
    const int fdErro = mkstemp(erroNome);
    if (fdSaida < 0 || fdErro < 0) ADD_FAILURE() << "mkstemp failed";

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, fdSaida, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, fdErro, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> todos = {ARVENT_CLI};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);

    Execucao r;
    pid_t pid = 0;
    if (posix_spawn(&pid, ARVENT_CLI, &acoes, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        ADD_FAILURE() << "cannot start " << ARVENT_CLI;
    }
    posix_spawn_file_actions_destroy(&acoes);
    close(fdSaida);
    close(fdErro);
    r.saida = LeArquivo(saidaNome);
    r.erro = LeArquivo(erroNome);
    unlink(saidaNome);
    unlink(erroNome);
    return r;
}

// A strict reader for the JSON the tool writes: any syntax fault fails.
struct Json;
using Objeto = std::map<std::string, Json>;
using Lista = std::vector<Json>;
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Objeto>,
                 std::shared_ptr<Lista>> v;
    const Json& operator[](const std::string& k) const {
        const auto& o = *std::get<std::shared_ptr<Objeto>>(v);
        const auto it = o.find(k);
        if (it == o.end()) throw std::runtime_error("no key " + k);
        return it->second;
    }
    const Objeto& objeto() const { return *std::get<std::shared_ptr<Objeto>>(v); }
    const Lista& lista() const { return *std::get<std::shared_ptr<Lista>>(v); }
    double numero() const { return std::get<double>(v); }
    const std::string& texto() const { return std::get<std::string>(v); }
    bool logico() const { return std::get<bool>(v); }
};

class LeitorJson {
public:
    explicit LeitorJson(const std::string& t) : t_(t) {}
    Json Documento() {
        Json j = Valor();
        Brancos();
        if (i_ != t_.size()) Falha("text after the document");
        return j;
    }

private:
    [[noreturn]] void Falha(const char* m) {
        throw std::runtime_error(std::string("bad JSON: ") + m + " at " + std::to_string(i_));
    }
    void Brancos() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\t' || t_[i_] == '\r'))
            ++i_;
    }
    bool Consome(char c) {
        Brancos();
        if (i_ < t_.size() && t_[i_] == c) { ++i_; return true; }
        return false;
    }
    void Exige(char c) { if (!Consome(c)) Falha("unexpected character"); }
    std::string Texto() {
        Exige('"');
        std::string s;
        while (i_ < t_.size() && t_[i_] != '"') {
            const char c = t_[i_++];
            if (static_cast<unsigned char>(c) < 0x20) Falha("control character in string");
            if (c != '\\') { s += c; continue; }
            if (i_ >= t_.size()) Falha("open escape");
            const char e = t_[i_++];
            const std::string simples = "\"\\/bfnrt", valor = "\"\\/\b\f\n\r\t";
            if (const auto p = simples.find(e); p != std::string::npos) s += valor[p];
            else if (e == 'u' && i_ + 4 <= t_.size()) { s += '?'; i_ += 4; }
            else Falha("bad escape");
        }
        Exige('"');
        return s;
    }
    Json Valor() {
        Brancos();
        if (i_ >= t_.size()) Falha("unexpected end");
        const char c = t_[i_];
        if (c == '{') {
            ++i_;
            auto o = std::make_shared<Objeto>();
            if (!Consome('}')) {
                do {
                    Brancos();
                    std::string k = Texto();
                    Exige(':');
                    if (!o->emplace(k, Valor()).second) Falha("repeated key");
                } while (Consome(','));
                Exige('}');
            }
            return Json{o};
        }
        if (c == '[') {
            ++i_;
            auto l = std::make_shared<Lista>();
            if (!Consome(']')) {
                do l->push_back(Valor()); while (Consome(','));
                Exige(']');
            }
            return Json{l};
        }
        if (c == '"') return Json{Texto()};
        for (const auto& [palavra, valor] : {std::pair{"true", Json{true}}, {"false", Json{false}},
                                              {"null", Json{nullptr}}})
            if (t_.compare(i_, std::strlen(palavra), palavra) == 0) {
                i_ += std::strlen(palavra);
                return valor;
            }
        // JSON number grammar: -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
        const size_t inicio = i_;
        auto digitos = [&] {
            size_t n = 0;
            while (i_ < t_.size() && isdigit(static_cast<unsigned char>(t_[i_]))) {
                ++i_;
                ++n;
            }
            return n;
        };
        if (i_ < t_.size() && t_[i_] == '-') ++i_;
        if (i_ < t_.size() && t_[i_] == '0') ++i_;
        else if (digitos() == 0) Falha("bad number");
        if (i_ < t_.size() && t_[i_] == '.') { ++i_; if (digitos() == 0) Falha("bad fraction"); }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            ++i_;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            if (digitos() == 0) Falha("bad exponent");
        }
        return Json{std::strtod(t_.substr(inicio, i_ - inicio).c_str(), nullptr)};
    }
    const std::string& t_;
    size_t i_ = 0;
};

Json LeJson(const std::string& t) { return LeitorJson(t).Documento(); }

const std::vector<std::string> kChaves = {"TBS", "TBU", "TPO", "UR", "UA",
                                          "Patm", "PVS", "PV", "E", "VE"};

// Every state object carries the ten numbers and their ten texts, and each
// text is the number written with the program's decimals and comma.
void ConfereEstado(const Json& e) {
    ASSERT_EQ(e.objeto().size(), kChaves.size() + 1);
    ASSERT_EQ(e["textos"].objeto().size(), kChaves.size());
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        const int decimais = (k == "Patm" || k == "VE") ? 3 : 2;
        std::string texto = e["textos"][k].texto();
        const auto virgula = texto.find(',');
        ASSERT_NE(virgula, std::string::npos);
        EXPECT_EQ(texto.size() - virgula - 1, static_cast<size_t>(decimais));
        texto[virgula] = '.';
        EXPECT_NEAR(std::strtod(texto.c_str(), nullptr), e[k].numero(),
                    0.5 * std::pow(10, -decimais) + 1e-9);
    }
}

// The value column of the text line that starts with `rotulo`.
std::string Valor(const std::string& saida, const std::string& rotulo, int coluna = 0) {
    std::istringstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        if (linha.rfind(rotulo, 0) != 0) continue;
        std::istringstream campos(linha.substr(rotulo.size()));
        std::vector<std::string> v;
        for (std::string c; campos >> c;) v.push_back(c);
        return coluna < static_cast<int>(v.size()) ? v[coluna] : "";
    }
    return "<no line " + rotulo + ">";
}

TEST(EstadoCli, JsonOfTheReferenceState) {
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const Json j = LeJson(r.saida);
    ConfereEstado(j);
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
    const Execucao r = Roda({"estado", "--tbs", "25", "--ur", "50"});
    ASSERT_EQ(r.codigo, 0);
    std::istringstream linhas(r.saida);
    std::vector<std::string> v;
    for (std::string l; std::getline(linhas, l);) v.push_back(l);
    ASSERT_EQ(v.size(), 10u);
    // Right-aligned values: every line ends in the same terminal column.
    auto colunas = [](const std::string& s) {
        size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    for (const auto& l : v) EXPECT_EQ(colunas(l), colunas(v[0])) << l;
}

TEST(EstadoCli, PointAndCommaAreTheSameDecimalMark) {
    const Execucao ponto =
        Roda({"estado", "--tbs", "25.5", "--ur", "50.25", "--alt=12.5", "--json"});
    const Execucao virgula =
        Roda({"estado", "--tbs", "25,5", "--ur", "50,25", "--alt", "12,5", "--json"});
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    ASSERT_EQ(virgula.codigo, 0) << virgula.erro;
    EXPECT_EQ(ponto.saida, virgula.saida);
    EXPECT_EQ(LeJson(ponto.saida)["TBS"].numero(), 25.5);
    EXPECT_DOUBLE_EQ(LeJson(ponto.saida)["UR"].numero(), 50.25);
}

TEST(EstadoCli, NegativeValuesAreValuesNotOptions) {
    const Execucao r = Roda({"estado", "--tbs", "-5", "--tpo", "-10", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeJson(r.saida)["textos"]["TPO"].texto(), "-10,00");
}

// Bad input and faults: one "arvent-cli: " line on stderr, nothing on stdout.
TEST(ErrosCli, ExitCodeAndOneClearLine) {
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
        {{"estado", "--tbs", "25", "--ur", "0"}, 3, "Logarithm of zero or of a negative number"},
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
         "Limite mínimo para temperatura de bulbo seco do ponto 2 nessas condições "
         "é de 17,90 ."},
        {{"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "0", "--tbs2", "30",
          "--ur2", "40", "--vazao2", "0"},
         3,
         "Division by zero"},
    };
    for (const Caso& c : casos) {
        std::string linha;
        for (const auto& a : c.args) linha += "'" + a + "' ";
        SCOPED_TRACE(linha);
        const Execucao r = Roda(c.args);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.saida, "");
        EXPECT_EQ(r.erro.rfind("arvent-cli: ", 0), 0u) << r.erro;
        EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << r.erro;
        EXPECT_NE(r.erro.find(c.trecho), std::string::npos) << r.erro;
    }
}

TEST(ErrosCli, NoArgumentsPrintsUsageAndExits2) {
    const Execucao r = Roda({});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_NE(r.erro.find("Usage:"), std::string::npos);
    EXPECT_NE(r.erro.find("arvent-cli estado"), std::string::npos);
}

TEST(AjudaCli, EachLevelDocumentsItsOptions) {
    struct Caso { std::vector<std::string> args; std::vector<std::string> trechos; };
    const std::vector<Caso> casos = {
        {{"--help"}, {"estado", "processo", "aquecimento", "mistura", "ure", "--json", "Examples:"}},
        {{"ure", "--help"}, {"--texto", "--t", "--u", "Raiz", "Examples:"}},
        {{"-h"}, {"Exit status"}},
        {{"estado", "-h"}, {"--tbs", "--tbu", "--tpo", "--ur", "--alt", "Examples:"}},
        {{"processo", "--help"}, {"umidificacao-ur", "umidificacao-rm", "umidificacao-t", "vazao"}},
        {{"processo", "umidificacao-rm", "--help"}, {"--rm", "--rm2", "Example:"}},
        {{"processo", "mistura", "--tbs", "x", "--help"}, {"--vazao2", "--ur2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0]);
        const Execucao r = Roda(c.args);
        EXPECT_EQ(r.codigo, 0);
        EXPECT_EQ(r.erro, "");
        for (const auto& t : c.trechos) EXPECT_NE(r.saida.find(t), std::string::npos) << t;
    }
}

// Each treatment through JSON: the physics that ties its points together
// shows whether the inputs reached the right arguments.
TEST(ProcessoCli, EachTreatmentInJson) {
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
             EXPECT_EQ(b["TBS"].numero(), 35);
             EXPECT_DOUBLE_EQ(b["UA"].numero(), a["UA"].numero());
             EXPECT_LT(b["UR"].numero(), 50);
         }},
        {{"aquecimento", "--tbs", "25", "--ur", "50", "--tbs2", "10"},
         2,
         true,
         false,
         [](const Json& a, const Json& b) {
             EXPECT_EQ(b["UR"].numero(), 100);
             EXPECT_EQ(b["TPO"].numero(), 10);
             EXPECT_LT(b["UA"].numero(), a["UA"].numero());
         }},
        {{"umidificacao-ur", "--tbs", "25", "--ur", "50", "--ur2", "90"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
             EXPECT_EQ(b["UR"].numero(), 90);
             EXPECT_EQ(b["E"].numero(), a["E"].numero());
             EXPECT_LT(b["TBS"].numero(), 25);
         }},
        {{"umidificacao-rm", "--tbs", "25", "--rm", "8", "--rm2", "11", "--alt", "500"},
         2,
         false,
         false,
         [](const Json& a, const Json& b) {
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
        EXPECT_EQ(j.objeto().count("vazao"), c.pontos == 3 ? 1u : 0u);
        EXPECT_EQ(p[0]["TBS"].numero(), std::strtod(c.args[2].c_str(), nullptr));
        c.confere(p[0], p[1]);
    }
}

TEST(ProcessoCli, MixingWithFogPutsTheMixtureOnTheSaturationCurve) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "40", "--ur", "90", "--vazao", "1000",
                             "--tbs2", "5", "--ur2", "100", "--vazao2", "1000", "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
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
    const Json& m = j["pontos"].lista()[2];
    EXPECT_FALSE(j["neblina"].logico());
    // Three parts of the warm stream to one of the cold one (by volume).
    EXPECT_NEAR(m["TBS"].numero(), 25, 0.3);
    // The mixture's volume flow stays near the 4000 m³/h that went in.
    EXPECT_NEAR(j["vazao"].numero(), 4000, 20);
}

TEST(ProcessoCli, MixingOfTwoEqualStreamsInText) {
    const Execucao r = Roda({"processo", "mistura", "--tbs", "25", "--ur", "50", "--vazao", "1000",
                             "--tbs2", "25.0", "--ur2", "50,0", "--vazao2", "1500"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_NE(r.saida.find("Point 1"), std::string::npos);
    EXPECT_NE(r.saida.find("Point 3 (mixture)"), std::string::npos);
    for (int coluna = 0; coluna < 3; ++coluna) {
        EXPECT_EQ(Valor(r.saida, "Dry-bulb temperature (°C)", coluna), "25,00");
        EXPECT_EQ(Valor(r.saida, "Enthalpy (kJ/kg)", coluna), "50,34");
    }
    EXPECT_EQ(Valor(r.saida, "Mixture air flow (m³/h):"), "2500,0");
    EXPECT_EQ(Valor(r.saida, "Fog:"), "no");
    EXPECT_EQ(Valor(r.saida, "Condensation:"), "no");
}

TEST(ProcessoCli, CoolingBelowTheDewPointReportsCondensationInText) {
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
    const Execucao texto =
        Roda({"ure", "--texto", "URE = 1-exp(-30/(T+273)/U^2)", "--t", "25", "--u", "0,25"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(texto.saida, "0,80025989950407\n");
    EXPECT_EQ(texto.erro, "");

    const Execucao json = Roda(
        {"ure", "--texto", "1-exp(-30/(T+273)/U^2)", "--t", "25.0", "--u", "0.25", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erro;
    const Json j = LeJson(json.saida);
    EXPECT_EQ(j.objeto().size(), 2u);
    EXPECT_EQ(j["valor"].numero(), 0.80025989950407);
    EXPECT_EQ(j["texto"].texto(), "0,80025989950407");
}

TEST(UreCli, NegativeValuesAndExponentForm) {
    struct Caso { std::vector<std::string> args; std::string saida; };
    const std::vector<Caso> casos = {
        {{"--texto", "URE = T-40", "--t", "25", "--u", "0,1"}, "-15\n"},
        {{"--texto", "URE = 15,303+-0,10184*T", "--t", "-5", "--u", "0,1"}, "15,8122\n"},
        {{"--texto", "URE = 1-0,999999", "--t", "0", "--u", "0"}, "1,00000000002876E-6\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"ure"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[1]);
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, c.saida);
    }
}

}  // namespace
