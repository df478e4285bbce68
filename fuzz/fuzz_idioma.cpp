// The language-file reader on any bytes as "Brasil.xml": it returns the
// texts or throws ErroIdioma; any other exception escapes and is reported.
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

#include "i18n/textos.h"

namespace {

// Qt's parser warnings would flood the fuzzer's output.
void Silencio(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Silencio);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray xml(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    try {
        arvent::LerTextosIdioma(xml);
    } catch (const arvent::ErroIdioma&) {
    }
    return 0;
}
