/*
 * Starts a command-line program as a child process, captures its exit code, both output streams
 * and its peak memory, and gives tests the readers and checks to judge them. Roda fills an
 * Execucao; ConfereErro tests its error line, while LeJson, Valor and Linhas take its text apart.
 * Files left by the child are loaded whole by LeArquivo, and their bytes go on to TamanhoPng or to
 * Bmp and CoresDe. Most checks report through GoogleTest and let the test go on, but LeJson throws
 * when the text does not parse.
 */
#include "apoio.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

extern char** environ;

// Binary mode keeps CR LF pairs and zero bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The child writes to two temporary files that are read back after it has ended, so its output can
// be of any length. A nullopt value in `ambiente` takes the variable out of the child's
// environment.
Execucao Roda(const std::vector<std::string>& args, const Ambiente& ambiente,
              const std::string& programa, const Canais& canais) {
    char saidaNome[] = "/tmp/arvent-cli-out-XXXXXX";
    char erroNome[] = "/tmp/arvent-cli-err-XXXXXX";
    const int fdSaida = mkstemp(saidaNome);
    const int fdErro = mkstemp(erroNome);
    if (fdSaida < 0 || fdErro < 0) ADD_FAILURE() << "mkstemp failed";

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The open has neither O_CREAT nor O_TRUNC: the caller's file must already exist, and old
    // bytes past the new output would stay.
    if (canais.saidaEm)
        posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, canais.saidaEm->c_str(), O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&acoes, fdSaida, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, fdErro, STDERR_FILENO);
    int tubo[2] = {-1, -1};
    if (canais.tubo) {
        // Close-on-exec keeps the write end out of the child. If the child held it, its standard
        // input would never reach end of file.
        if (pipe2(tubo, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe failed";
        posix_spawn_file_actions_adddup2(&acoes, tubo[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, canais.entrada.c_str(), O_RDONLY, 0);
    }

    std::vector<std::string> todos = {programa};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> variaveis;
    // Inherited variables that `ambiente` names are dropped here, so a new value replaces the old
    // one instead of standing beside it.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string nome = v.substr(0, v.find('='));
        if (std::none_of(ambiente.begin(), ambiente.end(),
                         [&](const auto& m) { return m.first == nome; }))
            variaveis.push_back(v);
    }
    for (const auto& [nome, valor] : ambiente)
        if (valor) variaveis.push_back(nome + "=" + *valor);
    std::vector<char*> envp;
    for (auto& v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);

    Execucao r;
    pid_t pid = 0;
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), envp.data()) == 0) {
        if (canais.tubo) {
            // The child may stop reading early: a closed pipe is no failure here.
            close(tubo[0]);
            const auto anterior = signal(SIGPIPE, SIG_IGN);
            // A write may take part of the bytes, so the loop goes on from where the last one
            // stopped.
            for (size_t i = 0; i < canais.tubo->size();) {
                const ssize_t n = write(tubo[1], canais.tubo->data() + i, canais.tubo->size() - i);
                if (n <= 0) break;
                i += static_cast<size_t>(n);
            }
            close(tubo[1]);
            signal(SIGPIPE, anterior);
        }
        int status = 0;
        struct rusage uso {};
        wait4(pid, &status, 0, &uso);
        // A child ended by a signal gets the shell's form of code: signal 9 gives 137.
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
    r.saida = LeArquivo(saidaNome);
    r.erro = LeArquivo(erroNome);
    unlink(saidaNome);
    unlink(erroNome);
    return r;
}

void ConfereErro(const Execucao& r, int codigo, const std::string& trecho) {
    EXPECT_EQ(r.codigo, codigo);
    EXPECT_EQ(r.erro.rfind("arvent-cli: ", 0), 0u) << r.erro;
    // The first line break must be the last character, which means exactly one line. An empty text
    // is caught by the prefix check above.
    EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << r.erro;
    EXPECT_NE(r.erro.find(trecho), std::string::npos) << r.erro;
}

namespace {

// Copies a Qt value depth first into the shared tree. Numbers become double, and an object's keys
// come out in the order of std::map.
Json DoQt(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null: return Json{nullptr};
    case QJsonValue::Bool: return Json{v.toBool()};
    case QJsonValue::Double: return Json{v.toDouble()};
    case QJsonValue::String: return Json{v.toString().toStdString()};
    case QJsonValue::Array: {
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

}  // namespace

Json LeJson(const std::string& t) {
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(t), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw std::runtime_error("bad JSON: " + erro.errorString().toStdString() + " at " +
                                 std::to_string(erro.offset));
    return d.isObject() ? DoQt(d.object()) : DoQt(d.array());
}

const std::vector<std::string> kChaves = {"TBS", "TBU", "TPO", "UR", "UA",
                                          "Patm", "PVS", "PV", "E", "VE"};

// The expected size is ten keys plus "textos", and one more when "bulbo" is there: 11 or 12.
void ConfereEstado(const Json& e) {
    ASSERT_EQ(e.objeto().size(), kChaves.size() + 1 + e.objeto().count("bulbo"));
    ASSERT_EQ(e["textos"].objeto().size(), kChaves.size());
    for (const auto& k : kChaves) {
        SCOPED_TRACE(k);
        const int decimais = (k == "Patm" || k == "VE") ? 3 : 2;
        std::string texto = e["textos"][k].texto();
        const auto virgula = texto.find(',');
        ASSERT_NE(virgula, std::string::npos);
        EXPECT_EQ(texto.size() - virgula - 1, static_cast<size_t>(decimais));
        texto[virgula] = '.';
        // The text may be off by half its last decimal: 0.005 with two decimals, 0.0005 with
        // three.
        EXPECT_NEAR(std::strtod(texto.c_str(), nullptr), e[k].numero(),
                    0.5 * std::pow(10, -decimais) + 1e-9);
    }
}

// Columns count from 0 among the words after the label. A missing column gives "", a missing line
// a marker text that shows up in the failure.
std::string Valor(const std::string& saida, const std::string& rotulo, int coluna) {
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

namespace {

// Big-endian order reads upwards from `i`, little-endian order from `i + 3` down. A read past the
// end throws through at().
uint32_t Le32(const std::string& b, size_t i, bool grande) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const auto byte = static_cast<unsigned char>(b.at(i + (grande ? k : 3 - k)));
        v = v << 8 | byte;
    }
    return v;
}

}  // namespace

std::pair<uint32_t, uint32_t> TamanhoPng(const std::string& b) {
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {Le32(b, 16, true), Le32(b, 20, true)};
}

// Anything but an uncompressed 24- or 32-bit picture leaves the width, the height and the pixels
// empty.
Bmp::Bmp(const std::string& b) {
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return;
    const uint32_t inicio = Le32(b, 10, false);
    largura = static_cast<int>(Le32(b, 18, false));
    const auto h = static_cast<int32_t>(Le32(b, 22, false));
    const int bits = static_cast<unsigned char>(b[28]) | static_cast<unsigned char>(b[29]) << 8;
    if (Le32(b, 30, false) != 0 || (bits != 24 && bits != 32)) {
        largura = 0;
        return;
    }
    altura = std::abs(h);
    // Rows are padded to four bytes: 333 pixels of 3 bytes make 999, stored as 1000.
    const size_t passo = (static_cast<size_t>(largura) * (bits / 8) + 3) / 4 * 4;
    for (int y = 0; y < altura; ++y) {
        // A positive height means the last row is stored first, so the row number is turned round.
        const size_t linha = inicio + passo * static_cast<size_t>(h > 0 ? altura - 1 - y : y);
        for (int x = 0; x < largura; ++x) {
            const size_t p = linha + static_cast<size_t>(x) * (bits / 8);
            rgb.push_back({static_cast<unsigned char>(b.at(p + 2)),
                           static_cast<unsigned char>(b.at(p + 1)),
                           static_cast<unsigned char>(b.at(p))});
        }
    }
}

int Bmp::Conta(int r, int g, int b) const {
    return static_cast<int>(std::count_if(rgb.begin(), rgb.end(), [&](const auto& p) {
        return std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
    }));
}

Cores CoresDe(const Bmp& b) {
    return {b.Conta(0, 128, 128), b.Conta(255, 0, 0), b.Conta(0, 255, 255), b.Conta(235, 236, 201)};
}

std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Converts the workbook to a CSV file in the same folder and picks one column. Short rows give "",
// so indexes still match the sheet's rows.
std::optional<std::vector<std::string>> ColunaNoLibreOffice(const PastaTemporaria& pasta, const std::string& arquivo,
                                                            size_t coluna) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string comando = "cd " + pasta.caminho() + " && HOME=" + pasta.caminho() +
                                " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
                                "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false' " +
                                arquivo + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::vector<std::string> r;
    for (const std::string& l : Linhas(LeArquivo(pasta / (arquivo.substr(0, arquivo.rfind('.')) + ".csv")))) {
        std::vector<std::string> celulas;
        std::stringstream ss(l);
        for (std::string c; std::getline(ss, c, ';');) celulas.push_back(c);
        r.push_back(coluna < celulas.size() ? celulas[coluna] : "");
    }
    return r;
}

// Text that does not start with a number gives NaN, which fails a nearness check instead of
// passing as 0. The decimal mark is a point in any locale.
double NumeroCsv(const std::string& t) {
    double v = std::nan("");
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

std::string Escala(int tmin, int tmax) {
    return "[Escala]\nTEMPMIN=" + std::to_string(tmin) + "\nTEMPMAX=" + std::to_string(tmax) +
           "\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\nRAZAINT=2\nPVAPINT=2\nUMRLINT=20\nENTAINT=5\n"
           "VLESINT=5\nTRPTO=1\n";
}
