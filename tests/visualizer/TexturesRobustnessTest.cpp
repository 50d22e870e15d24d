// Pictures for the 3D view's textures, damaged and hostile: each is a
// texture within the budget and the renderer's largest side, or none; a
// picture declaring more is not decoded.
#include "support/Mutations.h"
#include "support/Pictures.h"
#include "support/TestEnv.h"
#include "visualizer/SoftRenderer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A renderer whose context takes sides up to 64 pixels.
class SmallRenderer : public visualizer::SoftRenderer {
  public:
    int maxTextureSide() const override { return 64; }
};

qint64 peakMemoryKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class TexturesRobustness : public testsupport::ProgramFolderTest {
  protected:
    QString picture(const QString& name, const QByteArray& bytes) {
        writeFile(QStringLiteral("images/") + name, bytes);
        return file(QStringLiteral("images/") + name);
    }
};

} // namespace

TEST_F(TexturesRobustness, APictureLargerThanTheViewTakesIsLeftOutUndecoded) {
    const QByteArray bomb = testsupport::rleBombBmp();
    ASSERT_EQ(bomb.size(), 64);
    QImage wide(100, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(Qt::blue);
    const qint64 before = peakMemoryKb();
    SmallRenderer view;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loaded;
    } const cases[] = {
        {"bomb.bmp", bomb, false},
        {"wide.png", testsupport::written(wide, "PNG"), false}, // beyond the context's side
        {"square.png", testsupport::written(square, "PNG"), true},
    };
    for (const Case& c : cases)
        view.loadTexture(picture(QString::fromLatin1(c.name), c.bytes));
    // The 134 MB the bomb would have become were never taken.
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(cases[n - 1].name);
        EXPECT_EQ(view.texture(n) != nullptr, cases[n - 1].loaded);
    }
    ASSERT_NE(view.texture(3), nullptr);
    EXPECT_EQ(view.texture(3)->size(), QSize(64, 64));
    const QByteArray log = readFile(QStringLiteral("app.log"));
    EXPECT_TRUE(log.contains("bomb.bmp is too large for the 3D view (5790 x 5790 pixels)"))
        << log.constData();
    EXPECT_TRUE(log.contains("wide.png is too large for the 3D view (100 x 10 pixels)")) << log.constData();
}

// Every seed picture, damaged every way the readers' robustness tests damage
// their files, loaded as a texture: a picture within the budget or none.
TEST_F(TexturesRobustness, DamagedPicturesOfEveryFormatAreTexturesOrNone) {
    quint32 seed = 153;
    for (const auto& seedPicture : testsupport::seedPictures()) {
        SCOPED_TRACE(seedPicture.name);
        const testsupport::MutationPlan plan = testsupport::picturePlan(seed++);
        for (const auto& c : testsupport::mutate(seedPicture.bytes, plan)) {
            SCOPED_TRACE(c.what.toStdString());
            // A view of its own: what one picture takes is given back before the next.
            visualizer::SoftRenderer view;
            view.loadTexture(picture(QStringLiteral("case.bmp"), c.bytes));
            if (const QImage* t = view.texture(1)) {
                ASSERT_LE(t->sizeInBytes(), visualizer::View3D::textureBudgetBytes);
                ASSERT_EQ(t->format(), QImage::Format_ARGB32_Premultiplied);
            }
        }
    }
}
