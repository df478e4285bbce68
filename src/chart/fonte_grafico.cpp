#include "chart/fonte_grafico.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>

namespace arvent {

namespace {

// fontes/ beside the executable is where the build folder and every install
// have the files. An executable taken out of its folder falls back to the
// system's copy of the same files (Debian's fonts-dejavu-core); that copy
// may be another release of the font, so its pictures may differ slightly.
const char* const kPastaSistema = "/usr/share/fonts/truetype/dejavu/";

QString Registra(const QString& arquivo) {
    const QString pastas[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/fontes/"),
                              QString::fromLatin1(kPastaSistema)};
    for (const QString& pasta : pastas) {
        const int id = QFontDatabase::addApplicationFont(pasta + arquivo);
        if (id < 0) continue;
        const QStringList familias = QFontDatabase::applicationFontFamilies(id);
        if (!familias.isEmpty()) return familias.front();
    }
    qWarning("arvent: the chart font %s is neither in fontes/ beside the program nor in %s; "
             "the chart's texts use the default font",
             qPrintable(arquivo), kPastaSistema);
    return {};
}

}  // namespace

QString FamiliaGrafico() {
    static const QString familia = [] {
        const QString normal = Registra(QStringLiteral("DejaVuSans.ttf"));
        const QString negrito = Registra(QStringLiteral("DejaVuSans-Bold.ttf"));
        return normal.isEmpty() ? negrito : normal;
    }();
    return familia;
}

QFont FonteGrafico(int pontos, bool negrito) {
    QFont f(FamiliaGrafico(), pontos, negrito ? QFont::Bold : QFont::Normal);
    // Left to the defaults, fontconfig and the desktop choose the hinting,
    // which moves glyphs and advances (and so where the labels fit), and the
    // subpixel smoothing, which colours the edges: both fixed here, as
    // Debian's defaults have them.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    return f;
}

}  // namespace arvent
