// The one font of every text the charts draw (axis titles and ticks, point
// labels, the readable style's line labels), in the window, its pictures and
// arvent-cli's: DejaVu Sans loaded from the program's own files, so that a
// picture is the same on every machine whatever fonts the system has.
#pragma once

#include <QFont>
#include <QString>

namespace arvent {

// The family the font files registered under, loaded at the first call
// (a QGuiApplication must exist); empty when no file could be loaded.
QString FamiliaGrafico();
// That family at a point size, hinted and smoothed the same on every
// machine, whatever the desktop's or fontconfig's settings ask for.
QFont FonteGrafico(int pontos, bool negrito = false);

}  // namespace arvent
