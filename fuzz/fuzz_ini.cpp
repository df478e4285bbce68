// The INI readers on any bytes, taken both as "escala.ini" and as
// "arvent.ini".
//
// escala.ini: LerOuCriarEscala reads the settings or throws ErroConversao
// (a value that is not a whole number) or ErroArquivo; settings it read
// write out and read back the same.
// arvent.ini: read as the main window does at start-up ("ID" through
// LeInteiro, "VERSAO" as text), then rewritten as a language choice does;
// the new "ID" reads back and "VERSAO" is kept.
// Any other exception escapes and is reported by the fuzzer.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "chart/geometry/escala.h"
#include "chart/escala_ini.h"
#include "common/ini.h"
#include "base/numeros.h"
#include "rascunho.h"

namespace {

QString pasta;  // scratch folder of this process, with a trailing "/"

[[noreturn]] void Viola(const char* regra) {
    std::fprintf(stderr, "invariant broken: %s\n", regra);
    std::abort();
}

void Silencio(QtMsgType, const QMessageLogContext&, const QString&) {}

void Grava(const QString& arquivo, const uint8_t* dados, size_t tamanho) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho)) !=
            static_cast<qint64>(tamanho))
        Viola("cannot write the scratch file");
}

bool Iguais(const arvent::ConfigEscala& a, const arvent::ConfigEscala& b) {
    return a.auxtempmin == b.auxtempmin && a.auxtempmax == b.auxtempmax && a.auxtempint == b.auxtempint &&
           a.auxrazaomin == b.auxrazaomin && a.auxrazaomax == b.auxrazaomax &&
           a.auxrazaoint == b.auxrazaoint && a.auxpvaporint == b.auxpvaporint && a.auxurint == b.auxurint &&
           a.auxentalpiaint == b.auxentalpiaint && a.auxvolespint == b.auxvolespint &&
           a.exibirtracospontoestado == b.exibirtracospontoestado;
}

void Escala(const uint8_t* dados, size_t tamanho) {
    const QString arquivo = pasta + QStringLiteral("escala.ini");
    const QString copia = pasta + QStringLiteral("escala2.ini");
    Grava(arquivo, dados, tamanho);
    arvent::ConfigEscala config;
    try {
        arvent::LerOuCriarEscala(arquivo, config);
    } catch (const arvent::ErroConversao&) {
        return;
    } catch (const arvent::ErroArquivo&) {
        return;
    }
    arvent::GravarEscala(copia, config);
    arvent::ConfigEscala relida;
    arvent::LerOuCriarEscala(copia, relida);
    if (!Iguais(config, relida)) Viola("escala.ini settings do not read back");
    QFile::remove(copia);
}

void Arvent(const uint8_t* dados, size_t tamanho) {
    const QString arquivo = pasta + QStringLiteral("arvent.ini");
    Grava(arquivo, dados, tamanho);
    QString versao;
    try {
        const arvent::ArquivoIni ini(arquivo);
        try {
            int flagidioma = arvent::LeInteiro(ini.Ler("Idioma", "ID", QStringLiteral("0")).toStdString());
            if (flagidioma < 0 || flagidioma > 2) flagidioma = 0;
        } catch (const arvent::ErroConversao&) {
        }
        versao = ini.Ler("Idioma", "VERSAO", QString());
    } catch (const arvent::ErroArquivo&) {
        return;
    }
    // A language choice later rewrites the file, whatever else it holds.
    const QString id = QString::number(tamanho % 3);
    {
        arvent::ArquivoIni ini(arquivo);
        ini.Escrever("Idioma", "ID", id);
        ini.Gravar();
    }
    const arvent::ArquivoIni ini(arquivo);
    if (ini.Ler("Idioma", "ID", QString()) != id) Viola("arvent.ini: the new ID does not read back");
    if (ini.Ler("Idioma", "VERSAO", QString()) != versao) Viola("arvent.ini: VERSAO changed on rewriting ID");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Silencio);
    pasta = QString::fromStdString(PastaDeRascunho("ini").string()) + QLatin1Char('/');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    Escala(dados, tamanho);
    Arvent(dados, tamanho);
    return 0;
}
