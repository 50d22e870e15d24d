/*
 * Converts between Raster pictures and QImage, prints the text panel, decodes GIF and still
 * pictures within the size limits, and reads and changes the two library folders. File bytes go
 * through decodedSize first, so an oversized picture is refused from its header, and then through
 * QImageReader and fixedFormat. gifToFrames takes frames such as those gifFrames returns and turns
 * them into a Store of matrix colours. Refusals come back as text beside an empty or shorter
 * result, or as false with an error string.
 */
#include "matrix/MatrixPictures.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace matrix {

namespace {
// Raster colours hold red in the low byte and QRgb holds blue there, so the parts are swapped: 255
// becomes opaque red, 0xFFFF0000.
QRgb rgbOf(int colour) {
    const RgbParts p = splitColor(colour);
    return qRgb(p.red, p.green, p.blue);
}
int colourOf(QRgb c) {
    return rgbColour(qRed(c), qGreen(c), qBlue(c));
}
} // namespace

// A raster with an empty side still gives an image of at least 1 x 1, left black because the loops
// have nothing to copy.
QImage toImage(const Raster& r) {
    QImage image(std::max(1, r.width()), std::max(1, r.height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            image.setPixel(x, y, rgbOf(r.pixel(x, y)));
    return image;
}

// Converting to RGB32 first drops alpha and colour tables, so each pixel reads as a plain colour.
// A null image gives a 0 x 0 raster.
Raster fromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Raster r(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            r.setPixel(x, y, colourOf(image.pixel(x, y)));
    return r;
}

// With w = 16, h = 8 and a text 40 wide the panel is 72 x 24 and the text starts at x = 16, its
// top at y = 8 + offset. A margin of w on both sides lets a view w wide slide from empty over the
// text to empty again.
Raster textPanel(const QString& text, const QFont& font, int textColour, int background, int w, int h,
                 int offset) {
    const QFontMetrics metrics(font);
    const int textWidth = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    QImage panel(std::max(1, 2 * w + textWidth), std::max(1, 3 * h), QImage::Format_RGB32);
    panel.fill(rgbOf(background));
    if (!text.isEmpty()) {
        QPainter p(&panel);
        p.setFont(font);
        p.setPen(QColor(rgbOf(textColour)));
        // Printed with its top at the print position.
        p.drawText(QPoint(w, h + offset + metrics.ascent()), text);
    }
    Raster r = fromImage(panel);
    // The image needed at least one pixel to be painted on; here the raster gets back its true,
    // empty size.
    if (2 * w + textWidth <= 0 || 3 * h <= 0) r.resize(std::max(0, 2 * w + textWidth), std::max(0, 3 * h));
    return r;
}

namespace {

// Frames the size of a matrix picture's side squared, at four bytes a pixel.
constexpr int frameAllocationLimitMb = int(qint64(maxPictureSide) * maxPictureSide * 4 / (1024 * 1024));

QString tooLarge(const QSize& size, qint64 frames) {
    return QStringLiteral("This picture is larger than the matrix can use (%1 x %2 pixels, %3 frames); "
                          "use one of at most %4 pixels a side, %5 frames and %6 million pixels over all "
                          "its frames.")
        .arg(size.width())
        .arg(size.height())
        .arg(frames)
        .arg(maxPictureSide)
        .arg(maxGifFrames)
        .arg(maxGifPixels / (1024 * 1024));
}

// The size a picture decodes to. For a GIF that is its logical screen,
// which the reader's own size leaves out when the frames are far smaller:
// the decoder still paints every frame on the whole screen.
QSize decodedSize(QIODevice* device, QImageReader& reader) {
    QSize size = reader.size();
    // Peeking leaves the read position alone, so the decoder still starts at the same byte.
    const QByteArray head = device->peek(10);
    if (head.size() == 10 && head.startsWith("GIF8")) {
        // GIF stores the screen's width and height as 16-bit numbers, low byte first: bytes 0x40
        // 0x01 give 320. The uchar cast keeps bytes from 0x80 up from turning negative.
        const auto word = [&head](int at) { return int(uchar(head[at])) | int(uchar(head[at + 1])) << 8; };
        size = size.expandedTo(QSize(word(6), word(8)));
    }
    return size;
}

// A decoded picture in the one format the matrix paints from. A damaged file
// can decode to an indexed picture whose pixels name colours beyond its
// table; painting reads past the table for them, so the table is filled up
// with black to every index the format can hold before the conversion.
QImage fixedFormat(QImage image) {
    // A null picture passes through, so callers can test the result with isNull().
    if (image.isNull()) return image;
    const QImage::Format f = image.format();
    if (f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
        const qsizetype indices = f == QImage::Format_Indexed8 ? 256 : 2;
        QList<QRgb> table = image.colorTable();
        if (table.size() != indices) {
            table.resize(indices, qRgb(0, 0, 0));
            image.setColorTable(table);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::vector<QImage> gifFrames(const QByteArray& file, QString* refusal) {
    if (refusal) refusal->clear();
    std::vector<QImage> out;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The limit works out at 64 MB, one ARGB frame of 4096 x 4096.
    reader.setAllocationLimit(frameAllocationLimitMb);
    const QSize declared = decodedSize(&buffer, reader);
    // A reader that gives no count, zero or less, is taken to hold one frame.
    const qint64 count = std::max(1, reader.imageCount());
    const auto refuse = [&](qint64 frames) {
        if (refusal) *refusal = tooLarge(declared, frames);
        return std::vector<QImage>{};
    };
    // The sides and the count are bounded before the product is needed. 640 x 480 with 110 frames
    // is 33,792,000 pixels and is refused, over the 33,554,432 allowed, though each single limit
    // holds. An invalid size skips this test and is left to the checks in the loop.
    if (declared.isValid() &&
        (declared.width() > maxPictureSide || declared.height() > maxPictureSide || count > maxGifFrames ||
         qint64(declared.width()) * declared.height() * count > maxGifPixels))
        return refuse(count);
    qint64 pixels = 0;
    for (;;) {
        const QImage frame = reader.read();
        // A null frame ends the reading: bytes that are no picture give an empty result without a
        // refusal, and damage after some good frames keeps those.
        if (frame.isNull()) break;
        // The declared count is the reader's own scan; the budget holds
        // whatever the frames turn out to be.
        pixels += qint64(frame.width()) * frame.height();
        // Tested before the frame is kept. A refusal here also gives up the frames already
        // decoded, and the count it reports is never below the number read.
        if (pixels > maxGifPixels || qsizetype(out.size()) >= maxGifFrames ||
            frame.width() > maxPictureSide || frame.height() > maxPictureSide)
            return refuse(std::max<qint64>(count, qint64(out.size()) + 1));
        out.push_back(fixedFormat(frame));
        if (!reader.supportsAnimation() || !reader.canRead()) break;
    }
    return out;
}

Store gifToFrames(const std::vector<QImage>& frames, long last, int w, int h, int background, int setNumber) {
    auto store = std::make_shared<ClsMatrix>();
    store->setWidth(w);
    store->setHeight(h);
    for (long f = 0; f <= last; ++f) {
        // Frame numbers past the end are skipped, not filled: last = 9 with 4 frames stores 4.
        if (f >= static_cast<long>(frames.size())) continue;
        QImage canvas(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        canvas.fill(rgbOf(background));
        {
            // The block ends the painter before the canvas is read back.
            QPainter p(&canvas);
            // Frames already in ARGB32 pass through fixedFormat unchanged; others get their colour
            // table completed before painting.
            p.drawImage(QRect(0, 0, w, h), fixedFormat(frames[static_cast<size_t>(f)]));
        }
        auto frame = std::make_shared<ClsColours>();
        frame->Name = QStringLiteral("GIF %1 Frame ").arg(setNumber);
        // Cells are numbered along the rows from 0: with w = 16, column 3 of row 2 is 35.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                frame->SetColor(x + static_cast<long>(y) * w, colourOf(canvas.pixel(x, y)));
        store->append(frame);
    }
    return store;
}

Library imageLibrary() {
    return {platform::inProgramFolder(QStringLiteral("images/MatrixImages")), 50000};
}

// The limit of 0 turns the byte-size test off, so GIFs are held only to the declared side length
// in loadLibrary.
Library gifLibrary() {
    return {platform::inProgramFolder(QStringLiteral("images/MatrixGIFs")), 0};
}

// The tests run from cheap to costly: bytes on disk, declared size, then decoding. Each failure
// adds one line to refused, which is appended to and not cleared here.
std::vector<LibraryEntry> loadLibrary(const Library& lib, QStringList& refused) {
    std::vector<LibraryEntry> out;
    QDir dir(lib.folder);
    if (!dir.exists()) QDir().mkpath(lib.folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        if (lib.sizeLimit > 0 && info.size() >= lib.sizeLimit) {
            refused << QStringLiteral(" FILE: ") + lib.folder + QLatin1Char('/') + info.fileName() +
                           QStringLiteral("  This File Is too large, reduce resolution and then try again.");
            continue;
        }
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        reader.setAllocationLimit(frameAllocationLimitMb);
        // Checked before the thumbnail is decoded: a small file may declare
        // a picture of gigabytes.
        const QSize declared = decodedSize(&file, reader);
        // Only the sides count here, as just the first frame is decoded for the thumbnail. An
        // unknown size is negative and passes, leaving the decision to the decoder.
        if (declared.width() > maxPictureSide || declared.height() > maxPictureSide) {
            refused << QStringLiteral(" FILE: ") + lib.folder + QLatin1Char('/') + info.fileName() +
                           QStringLiteral("  This File Is too large, reduce resolution and then try again.");
            continue;
        }
        const QImage image = fixedFormat(reader.read());
        if (image.isNull()) {
            refused << QStringLiteral(" FILE: ") + lib.folder + QLatin1Char('/') + info.fileName() +
                           QStringLiteral("  This File Is not a picture.");
            continue;
        }
        // The shape is not kept: a 200 x 100 picture is squeezed to 50 x 50.
        out.push_back(
            {info.fileName(), image.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
    }
    return out;
}

bool addToLibrary(const Library& lib, const QString& file, QString& error) {
    QDir().mkpath(lib.folder);
    const QString target = QDir(lib.folder).filePath(QFileInfo(file).fileName());
    // A file picked from the library itself is already in place, so it is not copied onto itself.
    if (QFileInfo(target) == QFileInfo(file)) return true;
    // Copied over the old one, so a copy that fails keeps it.
    try {
        platform::copyFileAtomically(file, target);
    } catch (const platform::Error& e) {
        error = e.description();
        return false;
    }
    return true;
}

bool removeFromLibrary(const Library& lib, const QString& name, QString& error) {
    // An empty name joined to the folder would give the path of the folder itself.
    if (name.isEmpty()) {
        error = QStringLiteral("No file is selected");
        return false;
    }
    QFile f(QDir(lib.folder).filePath(name));
    if (!f.remove()) {
        error = f.errorString();
        return false;
    }
    return true;
}

} // namespace matrix
