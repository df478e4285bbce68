/*
 * Sorts the command line into flags, one file and one error in a single pass, and holds the help
 * and version texts. LerOpcoes neither prints nor exits: main acts on what it returns. main calls
 * it once on the raw arguments, for help and version alone, and again after Qt has taken its own
 * options out, when `erro` counts.
 */
#include "app/opcoes.h"

namespace arvent {

OpcoesArvent LerOpcoes(const QStringList& argumentos) {
    OpcoesArvent o;
    bool soArquivos = false;  // after "--" a name starting with '-' is a file
    for (const QString& a : argumentos) {
        // Only the first "--" is a separator; a second one is taken as a file name.
        if (!soArquivos && a == QLatin1String("--")) {
            soArquivos = true;
        } else if (!soArquivos && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            o.ajuda = true;
        } else if (!soArquivos && a == QLatin1String("--version")) {
            o.versao = true;
        } else if (!soArquivos && a == QLatin1String("--equilibrio")) {
            o.equilibrio = true;
        } else if (!soArquivos && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // The first error is kept and later ones are dropped. A lone "-" is one character
            // long, so it passes this test and counts as a file.
            if (o.erro.isEmpty()) o.erro = QStringLiteral("unknown option %1").arg(a);
        } else if (o.arquivo.isEmpty()) {
            o.arquivo = a;
        } else if (o.erro.isEmpty()) {
            // For a.txt and b.txt the message names both, and `arquivo` keeps a.txt.
            o.erro = QStringLiteral("one file at a time (%1 and %2)").arg(o.arquivo, a);
        }
    }
    return o;
}

// ARVENT_VERSAO must be a string literal, since it is joined to its neighbours at compile time.
QString TextoVersao() { return QStringLiteral("arvent (Arvent) " ARVENT_VERSAO "\n"); }

QString TextoAjuda() {
    return QStringLiteral(
        "Usage: arvent [OPTION]... [FILE]\n"
        "Open the Arvent window: the psychrometric chart and the properties of moist air.\n"
        "\n"
        "With FILE, once the window is up, the psychrometer readings in it are\n"
        "converted, as a file dropped on the window is: a text file (.txt) of dry and\n"
        "wet bulb pairs into the readings report, a workbook (.xlsx or .xls) of dry\n"
        "bulbs and relative humidities into their wet bulbs. The window first says\n"
        "what will be written and converts only on Convert; Cancel leaves the file as\n"
        "it is.\n"
        "\n"
        "Options:\n"
        "  --equilibrio  enable the button of the hygroscopic-equilibrium window\n"
        "  --help        print this help and exit\n"
        "  --version     print the program's name and version and exit\n"
        "\n"
        "Qt's own options (-platform, -style, ...) are accepted too.\n");
}

}  // namespace arvent
