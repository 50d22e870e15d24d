#pragma once
// Small pictures for the picture readers' tests, made byte by byte or by
// Qt's own writers: well-formed seeds of each format the readers meet, and
// the hostile ones found by fuzzing them.
#include "support/Mutations.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace testsupport {

// A GIF of 2 x 2 pixels with one frame per colour index, each frame one
// colour of the table red, green, blue, white. A larger screen makes a
// decompression bomb: a few bytes a frame that each decode to the whole screen.
inline QByteArray makeGif(const std::vector<int>& frameColours, int screenWidth = 2, int screenHeight = 2) {
    QByteArray g("GIF89a");
    auto word = [&g](int v) {
        g.append(char(v & 0xFF));
        g.append(char((v >> 8) & 0xFF));
    };
    word(screenWidth);
    word(screenHeight);
    g.append(char(0x81)); // a global table of 4 colours
    g.append(char(0));
    g.append(char(0));
    const unsigned char table[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    g.append(reinterpret_cast<const char*>(table), sizeof table);
    // Loop forever: marks the picture as animated.
    g.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int colour : frameColours) {
        g.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        g.append(char(0x2C));
        word(0);
        word(0);
        word(2);
        word(2);
        g.append(char(0));
        g.append(char(2)); // minimum code size: clear 4, end 5, three-bit codes
        // A clear code before every pixel keeps every code three bits wide.
        std::vector<int> codes;
        for (int i = 0; i < 4; ++i) {
            codes.push_back(4);
            codes.push_back(colour);
        }
        codes.push_back(5);
        QByteArray bits;
        unsigned acc = 0;
        int n = 0;
        for (int c : codes) {
            acc |= unsigned(c) << n;
            n += 3;
            while (n >= 8) {
                bits.append(char(acc & 0xFF));
                acc >>= 8;
                n -= 8;
            }
        }
        if (n > 0) bits.append(char(acc & 0xFF));
        g.append(char(bits.size()));
        g.append(bits);
        g.append(char(0));
    }
    g.append(char(0x3B));
    return g;
}

// A BMP of 8-bit colour indices, bottom row first: `colours` entries in its
// table (blue, green, red, 0 each), rows padded to four bytes. With
// compression 1 (RLE8) `pixels` are the run codes as they stand.
inline QByteArray indexedBmp(int width, int height, const std::vector<unsigned>& table,
                             const QByteArray& pixels, int compression = 0,
                             const QByteArray& trailer = QByteArray()) {
    QByteArray b;
    const auto put = [&b](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const int offset = 14 + 40 + 4 * int(table.size());
    const int size = offset + int(pixels.size()) + int(trailer.size());
    b.append("BM");
    put(quint32(size), 4);
    put(0, 4);
    put(quint32(offset), 4);
    put(40, 4);
    put(quint32(width), 4);
    put(quint32(height), 4);
    put(1, 2);                    // planes
    put(8, 2);                    // bits a pixel
    put(quint32(compression), 4); // 0 none, 1 RLE8
    put(quint32(pixels.size()), 4);
    put(2835, 4);
    put(2835, 4);
    put(quint32(table.size()), 4); // colours used
    put(0, 4);
    for (unsigned c : table)
        put(c, 4);
    return b + pixels + trailer;
}

// 67 bytes, found handed to the GIF path: one row of four pixels with a table
// of two colours (red, green) whose pixels name colours 0, 1, 224 and 200.
inline QByteArray shortTableBmp() {
    return indexedBmp(4, 1, {0x00FF0000u, 0x0000FF00u}, QByteArray("\x00\x01\xE0\xC8", 4), 0,
                      QByteArray(1, '\0'));
}

// 64 bytes of run-length BMP that declare 5790 x 5790 pixels: 32 MB of
// indices, 134 MB once in four bytes a pixel.
inline QByteArray rleBombBmp() {
    return indexedBmp(5790, 5790, {0x00FFFFFFu, 0u}, QByteArray("\x00\x01", 2), 1);
}

inline QByteArray written(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

struct SeedPicture {
    const char* name;
    QByteArray bytes;
};

// One small well-formed picture of every format and layout the readers meet,
// and the two hostile ones: the seeds both picture readers are fuzzed from.
inline std::vector<SeedPicture> seedPictures() {
    QImage colours(6, 5, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(40 * x, 50 * y, 255 - 30 * x));
    QImage alpha = colours.convertToFormat(QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(10, 20, 30, 40));
    const QImage indexed = colours.convertToFormat(QImage::Format_Indexed8);
    const QImage mono = colours.convertToFormat(QImage::Format_Mono);
    return {
        {"animated gif", makeGif({0, 1, 2, 3})},
        {"bmp of indices", indexedBmp(4, 2, {0x00FF0000u, 0x0000FF00u, 0x000000FFu},
                                      QByteArray("\x00\x01\x02\x01\x02\x01\x00\x02", 8))},
        {"run-length bmp", indexedBmp(4, 2, {0x00FF0000u, 0x0000FF00u},
                                      QByteArray("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", 10), 1)},
        {"bmp 24-bit", written(colours, "BMP")},
        {"png", written(alpha, "PNG")},
        {"png of indices", written(indexed, "PNG")},
        {"png 1-bit", written(mono, "PNG")},
        {"jpeg", written(colours, "JPG", 80)},
        {"ppm", written(colours, "PPM")},
        {"short colour table bmp", shortTableBmp()},
        {"run-length bmp bomb", rleBombBmp()},
    };
}

// How hard a picture reader is shaken from each seed picture.
inline MutationPlan picturePlan(quint32 seed) {
    MutationPlan plan;
    plan.seed = seed;
    plan.byteFlips = 150;
    plan.burstFlips = 50;
    plan.randomFiles = 20;
    plan.maxRandomLength = 1024;
    return plan;
}

} // namespace testsupport
