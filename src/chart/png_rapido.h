// PNG pictures written fast. Qt's own writer deflates at zlib's slowest
// level and tries every row filter, which took most of the time of saving a
// chart; a chart (flat fills and thin lines) compresses nearly as well at
// the fastest level with no filter.
#pragma once

#include <QByteArray>

class QImage;

namespace arvent {

// The PNG file of `imagem` with the pixels Qt's writer stores: 8-bit RGB, or
// RGBA (not premultiplied) when the image has an alpha channel, and the
// image's resolution. Empty when it cannot be made (an empty image, no
// memory).
QByteArray CodificaPng(const QImage& imagem);

}  // namespace arvent
