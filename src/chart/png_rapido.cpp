/*
 * Encodes a QImage as a PNG file held in memory, using libpng directly. The picture is first
 * converted to packed RGB or RGBA rows; then header, rows and trailer go out in the order libpng
 * requires, and a write callback appends each block to one QByteArray. A libpng error jumps back
 * to a single recovery point, which frees the structures and returns an empty array instead of
 * half a file.
 */
#include "chart/png_rapido.h"

#include <png.h>
#include <zlib.h>

#include <QImage>
#include <csetjmp>
#include <new>

namespace arvent {

namespace {

// An exception must not unwind through libpng's C frames, so it stops here and the flag turns it
// into a libpng error.
void Escreve(png_structp png, png_bytep dados, png_size_t n) {
    auto* saida = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool semMemoria = false;
    try {
        saida->append(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(n));
    } catch (const std::bad_alloc&) {
        semMemoria = true;
    }
    // Outside the handler: png_error leaves by longjmp.
    if (semMemoria) png_error(png, "out of memory");
}

// The bytes are already in memory, so there is nothing to flush.
void Descarrega(png_structp) {}

}  // namespace

QByteArray CodificaPng(const QImage& imagem) {
    if (imagem.isNull()) return {};
    const bool alfa = imagem.hasAlphaChannel();
    // Rows in PNG byte order on every platform.
    const QImage linhas =
        imagem.convertToFormat(alfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (linhas.isNull()) return {};
    QByteArray saida;
    // A first guess only; the array grows if needed. A 1600 × 1000 RGB picture has 4,800,000 raw
    // bytes and reserves 600,000.
    saida.reserve(static_cast<qsizetype>(linhas.sizeInBytes() / 8));

    // Every object with a destructor lives above the setjmp: a libpng error
    // returns there by longjmp, which skips none.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &saida, Escreve, Descarrega);
    png_set_IHDR(png, info, static_cast<png_uint_32>(linhas.width()),
                 static_cast<png_uint_32>(linhas.height()), 8,
                 alfa ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The casts are to unsigned, so a negative density would turn into a huge one.
    if (imagem.dotsPerMeterX() > 0 && imagem.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(imagem.dotsPerMeterX()),
                     static_cast<png_uint_32>(imagem.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < linhas.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(linhas.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return saida;
}

}  // namespace arvent
