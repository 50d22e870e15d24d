// Pictures for the matrix, damaged and hostile: each becomes frames of the
// one fixed format or is refused, is painted without reading past its colour
// table, and never decodes beyond the matrix's budget.
#include "matrix/MatrixPictures.h"
#include "support/Mutations.h"
#include "support/Pictures.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace matrix;

namespace {

constexpr int background = 0x00FF00FF; // magenta, 0x00BBGGRR

class PicturesRobustness : public testsupport::ProgramFolderTest {};

// The frames' colours as the matrix stores them, pixel by pixel.
std::vector<int> coloursOf(const Store& store, long frame, int pixels) {
    std::vector<int> out;
    for (int i = 0; i < pixels; ++i)
        out.push_back(store->GetFrame(frame)->GetColor(i));
    return out;
}

} // namespace

TEST_F(PicturesRobustness, PixelsBeyondTheColourTablePaintBlack) {
    const QByteArray bmp = testsupport::shortTableBmp();
    ASSERT_EQ(bmp.size(), 67);
    QString refusal;
    const std::vector<QImage> frames = gifFrames(bmp, &refusal);
    ASSERT_EQ(frames.size(), 1u) << qPrintable(refusal);
    EXPECT_EQ(frames[0].format(), QImage::Format_ARGB32);
    EXPECT_EQ(frames[0].size(), QSize(4, 1));
    // Red and green from the table; the two indices it does not hold are
    // black, the same on every run.
    const Store store = gifToFrames(frames, 0, 4, 1, background, 1);
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(coloursOf(store, 0, 4), (std::vector<int>{0x0000FF, 0x00FF00, 0, 0}));

    // The same picture handed in as it decodes, without the readers' fixing.
    QImage raw;
    ASSERT_TRUE(raw.loadFromData(bmp));
    ASSERT_EQ(raw.format(), QImage::Format_Indexed8);
    ASSERT_LT(raw.colorCount(), 225);
    EXPECT_EQ(coloursOf(gifToFrames({raw}, 0, 4, 1, background, 1), 0, 4),
              (std::vector<int>{0x0000FF, 0x00FF00, 0, 0}));
}

// Every seed picture, damaged every way the readers' robustness tests damage
// their files, goes through the GIF path (read, then painted on a small
// matrix) and the image library (listed with its thumbnail).
TEST_F(PicturesRobustness, DamagedPicturesOfEveryFormatAreFramesOrRefused) {
    quint32 seed = 53;
    for (const auto& picture : testsupport::seedPictures()) {
        SCOPED_TRACE(picture.name);
        const testsupport::MutationPlan plan = testsupport::picturePlan(seed++);
        const auto cases = testsupport::mutate(picture.bytes, plan);
        const Library lib{file(QStringLiteral("images/MatrixImages")), 50000};
        QDir(lib.folder).removeRecursively();
        QDir().mkpath(lib.folder);
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what.toStdString());
            QString refusal;
            const std::vector<QImage> frames = gifFrames(c.bytes, &refusal);
            qint64 pixels = 0;
            for (const QImage& f : frames) {
                ASSERT_EQ(f.format(), QImage::Format_ARGB32);
                ASSERT_LE(f.width(), maxPictureSide);
                ASSERT_LE(f.height(), maxPictureSide);
                pixels += qint64(f.width()) * f.height();
            }
            ASSERT_LE(pixels, maxGifPixels);
            if (!frames.empty()) {
                const Store store = gifToFrames(frames, long(frames.size()) - 1, 3, 2, background, 1);
                ASSERT_EQ(store->Count(), long(frames.size()));
            }
            QFile out(lib.folder + QStringLiteral("/case%1.bmp").arg(n++, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        QStringList refused;
        const std::vector<LibraryEntry> listed = loadLibrary(lib, refused);
        EXPECT_EQ(qsizetype(listed.size()) + refused.size(), qsizetype(cases.size()));
        for (const LibraryEntry& e : listed)
            ASSERT_EQ(e.thumbnail.size(), QSize(50, 50)) << qPrintable(e.name);
    }
}
