// The fast PNG writer against Qt's own reader: same pixels, same resolution,
// whatever the image's format.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "chart/png_rapido.h"

namespace {

// Encodes small images of several formats with arvent::CodificaPng, decodes the bytes with Qt and
// compares pixels, alpha channel and resolution. Amostra paints the images: its colours change
// with x and y in different steps (37 and 53), so swapped channels or shifted rows show, and its
// two resolutions differ (5000 and 4000), so exchanged axes show too.
QImage Amostra(QImage::Format formato, int largura, int altura, bool transparente) {
    QImage img(largura, altura, formato);
    img.setDotsPerMeterX(5000);
    img.setDotsPerMeterY(4000);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            img.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y * 11) % 256,
                                           transparente ? (x + y * largura) * 29 % 256 : 255));
    return img;
}

TEST(PngRapido, DecodesToTheSamePixels) {
    struct Caso {
        const char* nome;
        QImage imagem;
    };
    const Caso casos[] = {
        {"opaque RGB32", Amostra(QImage::Format_RGB32, 37, 23, false)},
        {"one pixel", Amostra(QImage::Format_RGB32, 1, 1, false)},
        {"translucent ARGB32", Amostra(QImage::Format_ARGB32, 19, 7, true)},
        {"premultiplied", Amostra(QImage::Format_ARGB32_Premultiplied, 16, 9, true)},
        {"RGB888", Amostra(QImage::Format_RGB888, 5, 31, false)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray png = arvent::CodificaPng(c.imagem);
        // Stops here on an empty result, which fromData could only turn into a null image.
        ASSERT_FALSE(png.isEmpty());
        const QImage lida = QImage::fromData(png, "PNG");
        ASSERT_FALSE(lida.isNull());
        // RGB32 and RGB888 have no alpha channel and must come back without one, even though a
        // channel filled with 255 would show the same colours.
        EXPECT_EQ(lida.hasAlphaChannel(), c.imagem.hasAlphaChannel());
        EXPECT_EQ(lida.dotsPerMeterX(), 5000);
        EXPECT_EQ(lida.dotsPerMeterY(), 4000);
        // What a PNG can hold of the image: straight (not premultiplied) RGBA.
        EXPECT_EQ(lida.convertToFormat(QImage::Format_RGBA8888),
                  c.imagem.convertToFormat(QImage::Format_RGBA8888));
    }
}

TEST(PngRapido, NothingOfAnEmptyImage) { EXPECT_TRUE(arvent::CodificaPng(QImage()).isEmpty()); }

}  // namespace
