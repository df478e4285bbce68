// `arvent-cli grafico`: the main window's chart, drawn by the window's own
// widget and geometry offscreen and saved as a picture.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "GraficoPsicrometrico.h"
#include "comandos.h"
#include "erros.h"
#include "escala_ini.h"
#include "geometria.h"
#include "internos.h"
#include "numeros.h"
#include "saida.h"
#include "textos.h"

namespace arvent::cli {

namespace {

constexpr int kLarguraPadrao = 1000;
constexpr int kAlturaPadrao = 560;
// Past this a side is a typing slip, not a picture (10000 × 10000 is 400 MB).
constexpr int kLadoMaximo = 10000;

int Lado(const Argumentos& a, std::string_view nome, int padrao) {
    if (!a.Tem(nome)) return padrao;
    const std::string& texto = a.Texto(nome);
    int v = 0;
    try {
        v = LeInteiro(texto);
    } catch (const ErroConversao&) {
        throw ErroUso("option --" + std::string(nome) + ": '" + texto +
                      "' is not a whole number of pixels");
    }
    if (v < 1 || v > kLadoMaximo)
        throw ErroUso("option --" + std::string(nome) + ": " + texto + " pixels is outside 1 to " +
                      std::to_string(kLadoMaximo));
    return v;
}

// "png" or "bmp", in lower case: the widget picks the format by extension.
std::string Formato(const std::string& arquivo) {
    std::string ext = std::filesystem::path(arquivo).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" && ext != ".bmp")
        throw ErroUso("the picture " + arquivo + " must end in .png or .bmp");
    return ext.substr(1);
}

// Qt's remarks on the environment (no XDG_RUNTIME_DIR, ...) are not the
// command's output. They are kept, and shown only when Qt cannot start at
// all: then as the command's one error line instead of an abort.
std::vector<std::string>& AvisosQt() {
    static std::vector<std::string> avisos;
    return avisos;
}

void MensagemQt(QtMsgType tipo, const QMessageLogContext&, const QString& mensagem) {
    std::string m = mensagem.toStdString();
    m = m.substr(0, m.find('\n'));
    if (tipo != QtFatalMsg) {
        auto& avisos = AvisosQt();
        if (avisos.size() == 8) avisos.erase(avisos.begin());
        avisos.push_back(std::move(m));
        return;
    }
    std::string linha = "arvent-cli: cannot start Qt to draw the chart: ";
    for (const std::string& a : AvisosQt()) linha += a + "; ";
    linha += m + " (QT_QPA_PLATFORM=offscreen draws without a display)";
    for (char& ch : linha)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    std::fprintf(stderr, "%s\n", linha.c_str());
    std::fflush(stderr);
    std::_Exit(kSaidaUso);
}

bool Definida(const char* variavel) {
    const char* v = std::getenv(variavel);
    return v && *v;
}

// The settings as the window reads them at start-up, but never created: the
// window's own first start writes escala.ini.
ConfigEscala LeConfigEscala(const QString& arquivo) {
    ConfigEscala c;  // all 0, like the window's fields before reading
    try {
        if (!LerEscala(arquivo, c)) return EscalaPadrao();
    } catch (const std::exception& e) {
        throw ErroUso("cannot read the chart scale " + arquivo.toStdString() + ": " + e.what());
    }
    return c;
}

struct Titulos {
    QString inferior, direito, esquerdo;
};

// The Portuguese axis titles: the shipped language file's, or the same texts
// when the file is missing.
Titulos LeTitulos(const QString& pasta) {
    const QString arquivo = pasta + NomeArquivoIdioma(0);
    if (!QFileInfo::exists(arquivo))
        return {QStringLiteral("Temperatura de bulbo seco (ºC)"),
                QStringLiteral("Razão de mistura (g/kg)"),
                QStringLiteral("Pressão parcial de vapor (kPa)")};
    try {
        const Textos t = LerArquivoIdioma(arquivo);
        return {t.auxtbs, t.auxrm, t.auxppv};
    } catch (const ErroIdioma& e) {
        throw ErroUso(e.what());
    }
}

// Written beside the target and renamed over it when complete, so an
// existing picture is never left half-written.
void Salva(GraficoPsicrometrico& g, const std::string& arquivo, const std::string& formato,
           int largura, int altura) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(arquivo, ec))
        throw ErroUso("cannot write " + arquivo + ": it is a folder");
    const fs::path destino(arquivo);
    // The temporary name keeps the extension: it chooses the format.
    const std::string nome = "." + destino.filename().string() + "-XXXXXX." + formato;
    std::string temporario = (destino.parent_path() / nome).string();
    const int fd = ::mkstemps(temporario.data(), static_cast<int>(formato.size() + 1));
    if (fd < 0) throw ErroUso("cannot write " + arquivo + ": " + std::strerror(errno));
    ::close(fd);
    struct Remove {
        const std::string& caminho;
        bool ativo = true;
        ~Remove() {
            if (ativo) ::unlink(caminho.c_str());
        }
    } remove{temporario};

    if (!g.SalvarImagem(QString::fromStdString(temporario), largura, altura))
        throw ErroUso("cannot write " + arquivo);
    // mkstemps makes the file private; a picture should get the usual mode,
    // or keep the one of the file it replaces.
    struct stat st {};
    mode_t modo;
    if (::stat(arquivo.c_str(), &st) == 0) {
        modo = st.st_mode & 07777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (::chmod(temporario.c_str(), modo) != 0 ||
        std::rename(temporario.c_str(), arquivo.c_str()) != 0)
        throw ErroUso("cannot write " + arquivo + ": " + std::strerror(errno));
    remove.ativo = false;
}

}  // namespace

std::string AjudaGrafico() {
    return "arvent-cli grafico - the psychrometric chart as a picture\n"
           "\n"
           "Usage:\n"
           "  arvent-cli grafico [--tbs T (--tbu T | --tpo T | --ur RH)] [--alt M]\n"
           "      [--largura PX] [--altura PX] -o FILE [--json]\n"
           "\n"
           "  -o FILE       the picture to write; .png or .bmp chooses the format\n"
           "  --tbs T       dry-bulb temperature of the state point, °C; without it\n"
           "                the empty grid is drawn\n"
           "  --tbu T | --tpo T | --ur RH\n"
           "                its second property, as for 'arvent-cli estado'\n"
           "  --alt M       altitude, m (default 0)\n"
           "  --largura PX  width in pixels (default 1000, at most 10000)\n"
           "  --altura PX   height in pixels (default 560, at most 10000)\n"
           "  --json        print {\"arquivo\", \"largura\", \"altura\", \"estado\": the state\n"
           "                as in 'estado --json', or null}\n"
           "\n"
           "Draws what the window's \"Desenhar\" draws: the grid of the chart scale in\n"
           "escala.ini beside the program (its defaults when there is none; the file is\n"
           "only read), the state point with its relative-humidity curve and, when the\n"
           "scale's guide-lines switch is on, its guide lines. The axis titles are the\n"
           "Portuguese ones. An existing picture is replaced only once the new one is\n"
           "complete. Without a display the picture is drawn offscreen. Prints nothing\n"
           "unless --json is given.\n"
           "\n"
           "Examples:\n"
           "  arvent-cli grafico --tbs 25 --ur 50 -o carta.png\n"
           "  arvent-cli grafico --alt 800 --largura 1600 --altura 900 -o grade.bmp\n";
}

void ComandoGrafico(Args args, std::ostream& saida) {
    static constexpr std::array<std::string_view, 7> kNomes = {"tbs", "tbu", "tpo", "ur",
                                                               "alt", "largura", "altura"};
    static constexpr std::array<std::string_view, 1> kCurtas = {"o"};
    const Argumentos a(args, kNomes, 0, kCurtas);
    if (!a.Tem("o")) throw ErroUso("grafico needs -o FILE, the .png or .bmp picture to write");
    const std::string& arquivo = a.Texto("o");
    const std::string formato = Formato(arquivo);
    const int largura = Lado(a, "largura", kLarguraPadrao);
    const int altura = Lado(a, "altura", kAlturaPadrao);

    std::optional<PontoPedido> ponto;
    if (a.Tem("tbs")) {
        ponto = LePontoEstado(a, "grafico");
    } else {
        for (const char* nome : {"tbu", "tpo", "ur"})
            if (a.Tem(nome))
                throw ErroUso("option --" + std::string(nome) +
                              " needs --tbs (without a state point the empty grid is drawn)");
    }
    const double Patm = PressaoDoLocal(ponto ? ponto->alt : a.Numero("alt", 0));
    std::optional<Estado> estado;
    if (ponto) estado = CalculaPonto(*ponto, Patm);

    // Qt only for this command, offscreen when there is no screen to reach.
    if (!Definida("DISPLAY") && !Definida("WAYLAND_DISPLAY") && !Definida("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    struct Mensagens {
        QtMessageHandler anterior = qInstallMessageHandler(MensagemQt);
        ~Mensagens() { qInstallMessageHandler(anterior); }
    } mensagens;
    int argc = 1;
    char nome[] = "arvent-cli";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    // Tick labels follow the default locale: the window's decimal comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString pasta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString arqescala = pasta + QStringLiteral("escala.ini");
    const ConfigEscala config = LeConfigEscala(arqescala);
    const EscalaGrafico escala = CalculaEscala(config, Patm);
    if (!EscalaValida(escala))
        throw ErroUso("the chart scale in " + arqescala.toStdString() +
                      " is not usable: it needs TEMPMIN < TEMPMAX, RAZAMIN < RAZAMAX and every "
                      "interval above 0");
    const Titulos titulos = LeTitulos(pasta);

    GraficoPsicrometrico g;
    g.DesenharGrade(escala, Patm, titulos.inferior, titulos.direito, titulos.esquerdo);
    if (estado)
        g.Adicionar(DesenhaPontoEstado(escala, Patm, config.exibirtracospontoestado, true,
                                       estado->UA, estado->TBS, estado->UR, estado->E, estado->VE,
                                       estado->TBU, estado->TPO));
    Salva(g, arquivo, formato, largura, altura);

    if (!a.json()) return;
    EscritorJson json;
    json.AbreObjeto();
    json.Chave("arquivo");
    json.Texto(arquivo);
    json.Chave("largura");
    json.Numero(largura);
    json.Chave("altura");
    json.Numero(altura);
    json.Chave("estado");
    if (estado) EscreveEstado(json, *estado);
    else json.Nulo();
    json.FechaObjeto();
    saida << json.Resultado();
}

}  // namespace arvent::cli
