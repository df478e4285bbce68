#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/TFArvent.h"
#include "common/inicio.h"
#include "common/interacao.h"
#include "app/opcoes.h"

namespace {

QStringList Argumentos(int argc, char** argv) {
    QStringList l;
    for (int i = 1; i < argc; ++i) l << QString::fromLocal8Bit(argv[i]);
    return l;
}

void Escreve(std::FILE* f, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), f);
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer without a display, before Qt starts.
    const arvent::OpcoesArvent antes = arvent::LerOpcoes(Argumentos(argc, argv));
    if (antes.ajuda || antes.versao) {
        Escreve(stdout, antes.ajuda ? arvent::TextoAjuda() : arvent::TextoVersao());
        return 0;
    }
    QApplication app(argc, argv);
    // Qt has taken its own options out: what is left is the program's.
    const arvent::OpcoesArvent opcoes = arvent::LerOpcoes(QApplication::arguments().mid(1));
    if (!opcoes.erro.isEmpty()) {
        Escreve(stderr, QStringLiteral("arvent: %1\nTry 'arvent --help'.\n").arg(opcoes.erro));
        return 2;
    }
    arvent::IniciaAplicacao();
    QApplication::setApplicationDisplayName(QStringLiteral("Arvent"));
    arvent::InteracaoPadrao interacao;
    arvent::Sessao sessao;
    arvent::TFArvent FArvent(QDir(QApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'),
                             sessao, interacao);
    // The equilibrium window, on request only.
    if (opcoes.equilibrio) FArvent.HabilitarEquilibrio();
    FArvent.show();
    if (!opcoes.arquivo.isEmpty()) {
        // Once the window is up, as if the file had been dropped on it.
        const QString arquivo = QFileInfo(opcoes.arquivo).absoluteFilePath();
        QTimer::singleShot(0, &FArvent, [&FArvent, arquivo] { FArvent.AbrirArquivoLeituras(arquivo); });
    }
    return QApplication::exec();
}
