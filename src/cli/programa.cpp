/*
 * Holds what the Qt-based commands have in common: a Qt session bound to a scope, the picture
 * options, and the scale and label files read from disk. A QtDoComando must be alive before its
 * Pasta() is asked for, and the folder it gives is what the readers here take. The scale is read
 * first and judged later, by EscalaUsavel, once the pressure and the model are known. A typing
 * slip or an unreadable file leaves as ErroUso with a message for the user, while a fatal Qt
 * message ends the process on the spot.
 */
#include "cli/programa.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/comandos.h"
#include "common/inicio.h"
#include "base/erros.h"
#include "chart/escala_ini.h"
#include "common/ini.h"
#include "base/erro_arquivo.h"
#include "base/numeros.h"
#include "reports/planilha.h"
#include "i18n/mensagens.h"
#include "i18n/textos.h"

namespace arvent::cli {

namespace {

// Each side falls back by itself: -o with only --largura 2000 gives 2000 × 560, so the proportion
// is not kept.
constexpr int kLarguraPadrao = 1000;
constexpr int kAlturaPadrao = 560;
// Past this a side is a typing slip, not a picture (10000 × 10000 is 400 MB).
constexpr int kLadoMaximo = 10000;

// Both limits are accepted: 1 and 10000 pass, 0 and 10001 are refused. An absent option returns
// `padrao` without the range check.
int Lado(const Argumentos& a, std::string_view nome, int padrao) {
    if (!a.Tem(nome)) return padrao;
    const std::string& texto = a.Texto(nome);
    int v = 0;
    try {
        v = LeInteiro(texto);
    } catch (const ErroConversao&) {
        // The conversion error knows nothing of the option, so it is replaced by one that names
        // it.
        throw ErroUso("option --" + std::string(nome) + ": " + Citacao(texto, '\'') +
                      " is not a whole number of pixels");
    }
    if (v < 1 || v > kLadoMaximo)
        throw ErroUso("option --" + std::string(nome) + ": " + texto + " pixels is outside 1 to " +
                      std::to_string(kLadoMaximo));
    return v;
}

// "png", "bmp", "svg" or "pdf", in lower case: the widget picks the format by extension.
std::string Formato(const std::string& arquivo) {
    // The extension starts at the last dot and keeps it: "sala.v2.PNG" gives ".PNG". A name
    // without a dot, or one that is only ".png", gives an empty extension and is refused below.
    std::string ext = std::filesystem::path(arquivo).extension().string();
    // tolower is undefined for negative values, which a plain char can hold for accented letters,
    // hence the unsigned char parameter.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" && ext != ".bmp" && ext != ".svg" && ext != ".pdf")
        throw ErroUso("the picture " + arquivo + " must end in .png, .bmp, .svg or .pdf");
    return ext.substr(1);
}

// Qt's remarks on the environment (no XDG_RUNTIME_DIR, ...) are not the
// command's output. They are kept, and shown only when Qt cannot start at
// all: then as the command's one error line instead of an abort.
std::vector<std::string>& AvisosQt() {
    // A function static is built on the first call, so the list exists however early the first
    // message arrives.
    static std::vector<std::string> avisos;
    return avisos;
}

// Only QtFatalMsg prints and ends the process; the other kinds, critical ones included, are just
// kept for that moment.
void MensagemQt(QtMsgType tipo, const QMessageLogContext&, const QString& mensagem) {
    std::string m = mensagem.toStdString();
    // Only the first line is kept. Without a line break, find gives npos and substr keeps the
    // whole text.
    m = m.substr(0, m.find('\n'));
    if (tipo != QtFatalMsg) {
        auto& avisos = AvisosQt();
        // The list holds the last 8 remarks: a ninth pushes out the oldest, as the latest ones are
        // the nearest to a failure.
        if (avisos.size() == 8) avisos.erase(avisos.begin());
        avisos.push_back(std::move(m));
        return;
    }
    std::string linha = "arvent-cli: cannot start Qt to draw the chart: ";
    for (const std::string& a : AvisosQt()) linha += a + "; ";
    linha += m + " (QT_QPA_PLATFORM=offscreen draws without a display)";
    // Control characters become spaces so that the error stays on one line. The cast keeps UTF-8
    // bytes from 0x80 up from comparing as negative and being blanked too.
    for (char& ch : linha)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    std::fprintf(stderr, "%s\n", linha.c_str());
    std::fflush(stderr);
    // Qt aborts once a handler returns from a fatal message, so the process must end here to give
    // its own exit status. _Exit runs no destructors and need not flush streams, hence the fflush
    // before it.
    std::_Exit(kSaidaUso);
}

// A variable that is set but empty counts as not defined.
bool Definida(const char* variavel) {
    const char* v = std::getenv(variavel);
    return v && *v;
}

}  // namespace

// The handler goes in from the initializer list, before the application is built, so that remarks
// made while Qt starts are already caught.
QtDoComando::QtDoComando(bool desenha) : anterior_(qInstallMessageHandler(MensagemQt)) {
    if (desenha) {
        // A platform chosen by the user is respected. This has to come before the application is
        // built, since that is when Qt reads the variable; setenv overwrites because an empty
        // value counts as undefined here.
        if (!Definida("DISPLAY") && !Definida("WAYLAND_DISPLAY") && !Definida("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt keeps references to argc and argv for as long as the application lives, so they are
        // members and not locals.
        app_ = AplicacaoGrafica(argc_, argv_);
    } else {
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    // Qt has just set the C library's locale from the environment.
    IniciaAplicacao();
}

QtDoComando::~QtDoComando() {
    // The application goes first, so that what Qt says while closing still reaches MensagemQt;
    // only then is the former handler put back.
    app_.reset();
    qInstallMessageHandler(anterior_);
}

// Needs a live application object. The final slash lets callers append a file name directly.
QString QtDoComando::Pasta() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

std::optional<PedidoImagem> LePedidoImagem(const Argumentos& a) {
    if (!a.Tem("o")) {
        // Without a picture a size would have no effect, so it is refused rather than ignored.
        for (const char* nome : {"largura", "altura"})
            if (a.Tem(nome))
                throw ErroUso("option --" + std::string(nome) + " needs -o FILE, the picture");
        return std::nullopt;
    }
    PedidoImagem p;
    p.arquivo = a.Texto("o");
    p.formato = Formato(p.arquivo);
    p.largura = Lado(a, "largura", kLarguraPadrao);
    p.altura = Lado(a, "altura", kAlturaPadrao);
    return p;
}

EscalaLida LeEscalaDoPrograma(const QString& pasta) {
    EscalaLida e;
    // The file the window would use: where it keeps its settings or, before
    // it has made its copy there, the program folder's that it would copy.
    const LocalConfiguracao local = OndeFicamAsConfiguracoes(pasta);
    e.arquivo = local.pasta + QStringLiteral("escala.ini");
    // The fallback applies only where the window would start from a copy; elsewhere a missing file
    // goes straight to the defaults below.
    if (local.copiaDoPrograma && !QFileInfo::exists(e.arquivo))
        e.arquivo = pasta + QStringLiteral("escala.ini");
    try {
        // All keys 0 before reading, like the window's fields.
        if (!LerEscala(e.arquivo, e.config)) return {EscalaPadrao(), QString()};
    } catch (const std::exception& x) {
        // A file that exists but cannot be read stops the command; falling back to the defaults
        // would draw another scale without a word.
        throw ErroUso("cannot read the chart scale " + e.arquivo.toStdString() + ": " + x.what());
    }
    return e;
}

std::string AjudaEscala() {
    return "The chart scale is the window's, only read, never written. A portable\n"
           "program folder (one holding the file \"portatil\": the build folder, an\n"
           "install with --prefix into the user's own space) keeps escala.ini beside\n"
           "the program. An installed program (the package, an install made by root),\n"
           "or a portable folder the user cannot write to, uses escala.ini in the\n"
           "user's configuration folder (~/.config/Arvent), for the latter falling\n"
           "back to the one beside the program. Without a file, the program's\n"
           "defaults. A scale the window would refuse is refused.\n";
}

EscalaGrafico EscalaUsavel(const EscalaLida& e, double Patm, ModeloAr modelo) {
    // The test runs on the scale worked out for this Patm and model, not on the raw settings, so
    // it cannot move into LeEscalaDoPrograma.
    const EscalaGrafico escala = CalculaEscala(e.config, Patm, modelo);
    if (!EscalaValida(escala))
        throw ErroUso("the chart scale in " + e.arquivo.toStdString() +
                      " is not usable: it needs TEMPMIN < TEMPMAX, RAZAMIN < RAZAMAX and every "
                      "interval above 0");
    return escala;
}

Titulos LeTitulos(const QString& pasta) {
    const QString arquivo = pasta + NomeArquivoIdioma(0);
    // Only a missing file gives the built-in titles; one that is there but broken is an error. The
    // order is bottom, right, left, both here and in the return below.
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

RotulosTabela LeRotulosTabela(const QString& pasta) {
    const QString arquivo = pasta + NomeArquivoIdioma(0);
    // The built-in labels are matched to the fields by position alone, so their order must follow
    // the declaration of RotulosTabela.
    if (!QFileInfo::exists(arquivo))
        return {{"Temperatura de bulbo seco (ºC)", "Temperatura de bulbo molhado (ºC)",
                 "Temperatura de ponto de orvalho (ºC)", "Umidade relativa (%)",
                 "Razão de mistura (g/kg)", "Pressão atmosférica (kPa)",
                 "Pressão de vapor de saturação (kPa)", "Pressão parcial de vapor (kPa)",
                 "Entalpia (kJ/kg)", "Volume específico (m³/kg)"},
                "Vazão de ar (m³/h)",
                "Ponto 0",
                "Ponto"};
    try {
        return RotulosDaTabela(LerArquivoIdioma(arquivo));
    } catch (const ErroIdioma& e) {
        throw ErroUso(e.what());
    }
}

void SalvaTabela(const std::string& arquivo, const std::vector<Estado>& pontos, double vazao,
                 ModeloAr modelo, SistemaUnidades unidades, const std::optional<Cargas>& cargas) {
    // With an error_code, is_directory reports a path that does not exist yet as false instead of
    // throwing, so a new file name passes.
    std::error_code ec;
    if (arquivo == "-")
        throw ErroUso("--xlsx needs a file name: a workbook cannot go to the standard output");
    if (std::filesystem::is_directory(arquivo, ec))
        throw ErroUso("cannot write " + arquivo + ": it is a folder");
    // Started after the name checks, so a bad name is refused without starting Qt, and before
    // Pasta(), which needs it. No display is needed, as nothing is drawn.
    const QtDoComando qt(false);
    const RotulosTabela rotulos = LeRotulosTabela(QtDoComando::Pasta());
    try {
        // The rows are in output order: results, then loads if given, then the model's name, which
        // is added only for models marked to be named in reports.
        Tabela celulas = TabelaResultados(rotulos, pontos, vazao, unidades);
        if (cargas) AcrescentaCargas(celulas, rotulos, *cargas, unidades);
        if (DefinicaoDe(modelo).nomeadoNosRelatorios)
            celulas.push_back({"Modelo de ar úmido:", std::string(TituloModelo(modelo))});
        SalvarStringGrid(arquivo, celulas);
    } catch (const ErroArquivo& e) {
        throw ErroUso(e.what());
    }
}

}  // namespace arvent::cli
