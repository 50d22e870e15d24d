// The matrix window and the layout editor as the program reaches them:
// through its own start-up, the console's menu and the matrix service.
#include "MatrixShow.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/LedMatrix.h"
#include "core/services/PlaybackFrame.h"
#include "matrix/MatrixPictures.h"
#include "matrix/MatrixService.h"
#include "matrix/frmMatrixAddressing.h"
#include "matrix/frmVeskoMatrix.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetect.h"
#include "support/Pictures.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace matrix;
using testsupport::makeGif;

namespace {

constexpr int red = 255, green = 65280, blue = 16711680;

// Pads a real 4 x 4 PNG with zero bytes to an exact file size, for testing size limits. The size
// asked for has to exceed the encoded picture's own length, or the result comes out longer than
// asked.
QByteArray pngOfSize(qint64 size) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Readers stop at the end chunk, so padding after it keeps the picture.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Drives the real windows, services and playbacks. The windows are shared instances that outlive a
// test, so set-up puts back the audio mode and page, and tear-down hides them again.
class MatrixWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        matrixshow::reset();
        installAllSeams();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        // -1 stands for no audio mode picked; a mode chosen by an earlier test would otherwise
        // still be set.
        w().audioMode = -1;
        w().showPage(0);
    }
    void TearDown() override {
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        w().hide();
        frmMatrixAddressing::instance().hide();
        ProgramFolderTest::TearDown();
    }
    static frmVeskoMatrix& w() { return frmVeskoMatrix::instance(); }
    static int steps() { return services::playbackFrame().getMaxSteps(ZLC1::currentPlayback); }
    // Reads the value back through the playback routes rather than from the window, so it shows
    // what was really stored in the current playback.
    static int stepValue(long channel, long step) {
        return frame::routes().sendChaserValueFromPlayback(channel, step, ZLC1::currentPlayback);
    }
    // The window as the master tick would leave it showing the first step.
    static void shot(const char* name) {
        w().show();
        // Pages 2 and 3 draw from effectFrames, the others from pictureFrames. Frame index 1 is
        // painted when there is more than one frame, index 0 when there is just one, and a null or
        // empty store leaves the picture as it was.
        const Store& frames = w().page() == 3 || w().page() == 2 ? w().effectFrames : w().pictureFrames;
        if (frames && frames->Count() > 0) {
            w().currentFrame = frames->GetFrame(frames->Count() > 1 ? 1 : 0);
            w().paintCurrentFrame();
        }
        // Lets pending layout and paint events run, so the grab shows the finished window.
        QCoreApplication::processEvents();
        // A failed ASSERT returns from this helper alone; the calling test carries on after it.
        ASSERT_TRUE(
            w().grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(MatrixWindowTest, TheProgramReachesTheWindowsThroughTheConsoleMenuAndTheService) {
    EXPECT_EQ(&services::ledMatrix(), &matrix::service());
    matrixshow::grid(QStringLiteral("Wall"), 4, 2);
    services::ledMatrix().editMatrix(QStringLiteral("Wall"));
    frmMatrixAddressing& editor = frmMatrixAddressing::instance();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.lblMatrixName->text(), QStringLiteral("Wall"));
    editor.chooseHorizontal(false); // Right To Left, by rows, top to bottom
    // Numbering from the right moves fixture 1 from column 1 to column 4; fixture 5 still opens
    // the second row.
    EXPECT_EQ(ZLC1::fixtureMatrixColumn(1), 4);
    EXPECT_EQ(ZLC1::fixtureMatrixRow(5), 2);
    ASSERT_TRUE(editor.grab().save(testsupport::screenshotFolder() + QStringLiteral("/matrix_layout.png")));

    w().hide();
    EXPECT_FALSE(services::ledMatrix().matrixVisible());
    auto* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkViewVeskoPixel"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_TRUE(services::ledMatrix().matrixVisible());
    // An unknown name falls back to a matrix the show does have, here its sole one, Wall.
    w().pickFirstMatrix(QStringLiteral("no such layer"));
    EXPECT_EQ(services::ledMatrix().matrixName(), QStringLiteral("Wall"));
    // The master tick's preview paints the cell and shows the step.
    services::ledMatrix().drawMatrix(1, 0, blue, 3);
    const QImage pic = w().PicMatrix->picture();
    // Cells repeat every cellGap + cellWidth, so one such step plus half a cell is the middle of
    // the second column. The column and row given to drawMatrix count from 0.
    const QPoint inCell(int((w().cellGap + w().cellWidth) * 1 + w().cellWidth / 2), int(w().cellHeight / 2));
    EXPECT_EQ(pic.pixelColor(inCell), QColor(0, 0, 255));
    EXPECT_EQ(w().lblStep->text(), QStringLiteral("3"));
}

TEST_F(MatrixWindowTest, ChoosingATwelveByFourMatrixSetsTheSizeAndTheOffsetLimit) {
    matrixshow::grid(QStringLiteral("Wide"), 12, 4);
    w().pickFirstMatrix(QStringLiteral("Wide"));
    EXPECT_EQ(w().cmboMatrixList->text(), QStringLiteral("Wide"));
    EXPECT_EQ(w().txtX->value(), 12);
    EXPECT_EQ(w().txtY->value(), 4);
    EXPECT_EQ(w().gridWidth, 12);
    EXPECT_EQ(w().gridHeight, 4);
    // The offset may go up to the number of pixels, 12 * 4 = 48.
    EXPECT_EQ(w().upDownOffset->maximum(), 48);
}

TEST_F(MatrixWindowTest, ColorStepBecomesTheMatrixChaseWithOneStepPerFrame) {
    matrixshow::grid(QStringLiteral("Wall"), 10, 10);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    w().showPage(2);
    w().txtOffset2->setText(QStringLiteral("1"));
    w().upDownOffset->setValue(1);
    w().colorStepClicked();
    ASSERT_EQ(steps(), 101);
    // Step 2 is the second stop's colour, green, on every pixel.
    EXPECT_EQ(stepValue(1, 2), 0);
    // Channel 2 is the first pixel's green, since its fixture starts at channel 1.
    EXPECT_EQ(stepValue(2, 2), 255);
    // Fixture 100 starts at 3 * 99 + 1 = 298, which puts its blue on channel 300.
    EXPECT_EQ(stepValue(3 * 99 + 3, 3), 255); // the last pixel's blue in step 3
    EXPECT_EQ(frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback)->originalHeading,
              QStringLiteral("Matrix"));
    shot("matrix_color.png");
}

TEST_F(MatrixWindowTest, ScrollingTextGivesOneStepPerPixelOfTravel) {
    matrixshow::grid(QStringLiteral("Wall"), 10, 10);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    w().showPage(3);
    w().TxtMsg->setText(QStringLiteral("Hi"));
    w().scrollButtons[0]->click(); // left
    w().textColour = red;
    w().preview();
    // Measured at run time because the width depends on the fonts installed.
    const int textWidth = QFontMetrics(w().textFont).horizontalAdvance(QStringLiteral("Hi"));
    // The text travels the matrix width plus its own width, and the starting position adds one
    // step: a text 12 pixels wide gives 10 + 12 + 1 = 23.
    EXPECT_EQ(steps(), 10 + textWidth + 1);
    w().cmdSwing->click();
    w().preview();
    // Swinging sends the text back as well, which doubles the steps: 23 becomes 46.
    EXPECT_EQ(steps(), 2 * (10 + textWidth + 1));
    shot("matrix_text.png");
    // The window is shared with the tests that follow, so the swing is clicked off again.
    w().cmdSwing->click();
}

TEST_F(MatrixWindowTest, AThreeFrameGifGivesThreeStepsOfItsColours) {
    matrixshow::grid(QStringLiteral("Wall"), 2, 2);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    writeFile(QStringLiteral("images/MatrixGIFs/three.gif"), makeGif({0, 1, 2}));
    w().showPage(1);
    ASSERT_EQ(w().gifList->count(), 1);
    w().chooseGif(QStringLiteral("three.gif"));
    // The box shows the last frame's index, counted from 0, so three frames read as 2.
    EXPECT_EQ(w().TxtNroFrames->text(), QStringLiteral("2"));
    ASSERT_EQ(w().effectFrames->Count(), 3);
    // Both names refer to the same store, so the picture and effect pages work on the same frames.
    EXPECT_EQ(w().pictureFrames, w().effectFrames);
    EXPECT_EQ(w().effectFrames->GetFrame(0)->Name, QStringLiteral("GIF 1 Frame "));
    ASSERT_EQ(steps(), 3);
    const int colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (long step = 1; step <= 3; ++step)
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(stepValue(10 + part, step), colours[step - 1][part]) << step; // fixture 4
    // No frame file is left in the working folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("tmp.gif")));
    shot("matrix_gif.png");
}

TEST_F(MatrixWindowTest, AGifBeyondTheMatrixsUseIsRefusedBeforeItIsDecoded) {
    matrixshow::grid(QStringLiteral("Wall"), 2, 2);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    // The fuzz-found bomb: about a kilobyte, 8000 x 4000 pixels in 40 frames.
    const QByteArray bomb = makeGif(std::vector<int>(40, 1), 8000, 4000);
    // Makes sure the file itself is tiny, so that a limit on file size could not be what refuses
    // it.
    ASSERT_LT(bomb.size(), 1100);
    struct Case {
        const char* what;
        QByteArray gif;
    };
    // The first case has sides of 8000 and 4000. The second has smaller sides, but 2048 * 1024 *
    // 40 comes to 83,886,080 pixels over its frames. The third has one frame more than
    // maxGifFrames.
    const Case cases[] = {
        {"a side too long", bomb},
        {"too many pixels over its frames", makeGif(std::vector<int>(40, 2), 2048, 1024)},
        {"too many frames", makeGif(std::vector<int>(size_t(maxGifFrames) + 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString refusal;
        EXPECT_TRUE(gifFrames(c.gif, &refusal).empty());
        EXPECT_TRUE(refusal.contains(QStringLiteral("larger than the matrix can use")))
            << qPrintable(refusal);
    }
    QString refusal;
    // The counterpart to the refusals: a modest GIF passes the same checks, yields its three
    // frames and leaves the reason empty.
    EXPECT_EQ(gifFrames(makeGif({0, 1, 2}, 64, 64), &refusal).size(), size_t(3));
    EXPECT_TRUE(refusal.isEmpty());

    // In the window: the bomb is not even listed; a picture listed but too
    // large as a whole is refused with its reason and the frames stay.
    writeFile(QStringLiteral("images/MatrixGIFs/bomb.gif"), bomb);
    // This one gets past the listing and is turned down when it is chosen, which reaches the
    // second refusal path.
    writeFile(QStringLiteral("images/MatrixGIFs/long.gif"), cases[1].gif);
    writeFile(QStringLiteral("images/MatrixGIFs/three.gif"), makeGif({0, 1, 2}));
    w().showPage(1);
    QStringList listed;
    for (int i = 0; i < w().gifList->count(); ++i)
        listed << w().gifList->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("long.gif"), QStringLiteral("three.gif")}));
    w().chooseGif(QStringLiteral("three.gif"));
    ASSERT_EQ(w().effectFrames->Count(), 3);
    // Held to compare the store itself afterwards: a refused picture must leave the same store in
    // place, not build an equal one.
    const auto before = w().effectFrames;
    w().chooseGif(QStringLiteral("long.gif"));
    EXPECT_EQ(w().effectFrames, before);
    EXPECT_EQ(w().gifPictures.size(), size_t(3));
    QStringList said;
    for (const auto& p : dialogs().prompts())
        said << p.text;
    // One prompt comes from listing bomb.gif and one from choosing long.gif. This is an ASSERT
    // because both entries are indexed below.
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].contains(QStringLiteral("bomb.gif  This File Is too large")));
    EXPECT_TRUE(said[1].contains(QStringLiteral("long.gif  This picture is larger than the matrix can use "
                                                "(2048 x 1024 pixels, 40 frames)")))
        << qPrintable(said[1]);
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("long.gif  This picture is larger"));
}

TEST_F(MatrixWindowTest, TheImageLibraryRefusesFilesOfFiftyThousandBytesAndKeepsThem) {
    // The limit excludes its own value: 50000 bytes is refused and 49999 accepted.
    writeFile(QStringLiteral("images/MatrixImages/big.png"), pngOfSize(50000));
    writeFile(QStringLiteral("images/MatrixImages/small.png"), pngOfSize(49999));
    // Carries a picture's extension but cannot be decoded, so it is refused for its content rather
    // than its size.
    writeFile(QStringLiteral("images/MatrixImages/words.gif"), QByteArray("not a picture"));
    w().showPage(0);
    ASSERT_EQ(w().imageList->count(), 1);
    EXPECT_EQ(w().imageList->item(0)->text(), QStringLiteral("small.png"));
    // A refused file drops out of the list but stays on disk.
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("images/MatrixImages/big.png"))));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("images/MatrixImages/words.gif"))));
    // Each refused file is reported once; the load does not start again.
    QStringList reports;
    for (const auto& p : dialogs().prompts())
        reports << p.text;
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("big.png  This File Is too large")));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("words.gif")));
    // A chosen picture becomes the source of the image motion frames.
    matrixshow::grid(QStringLiteral("Wall"), 5, 5);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    w().TxtNroFrames->setText(QStringLiteral("10"));
    w().chooseImage(QStringLiteral("small.png"));
    ASSERT_EQ(steps(), 10);
    // The picture is solid red, so the first pixel's red channel is full in step 1.
    EXPECT_EQ(stepValue(1, 1), 255);
    shot("matrix_image.png");
}

TEST_F(MatrixWindowTest, SoundModesPaintThePixelsAndAPreviewWithoutAModeStoresNothing) {
    matrixshow::grid(QStringLiteral("Wall"), 5, 4);
    w().pickFirstMatrix(QStringLiteral("Wall"));
    w().showPage(4);
    w().previewSoundToMatrix();
    // With no mode picked, the preview stores no step and the button's text asks for one instead.
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(w().cmdPickSoundToMatrix->text(), QStringLiteral("Pick Audio Mode"));

    w().chooseAudioMode(1);
    EXPECT_EQ(w().cmdPickSoundToMatrix->text(), QStringLiteral("Normal EQ"));
    w().previewSoundToMatrix();
    EXPECT_EQ(steps(), 1);
    // A sound preview stores its settings as text in a single step, not pixel values; the second
    // field is the matrix name and 65280 is green.
    EXPECT_EQ(frame::routes().getSceneStringLong(ZLC1::currentPlayback, 1),
              QStringLiteral("10,Wall,65280,0"));
    shot("matrix_audio.png");

    // The playback's sound to matrix as the engine starts it, fed a spectrum.
    services::ledMatrix().soundToMatrix(7, QStringLiteral("Wall"), 10, red, blue, true);
    std::vector<float> spectrum(1025, 0.f);
    // The value is divided by 40 before the root: 1000 / 40 = 25, whose root is 5.
    spectrum[30] = 40 * 25; // column 1 of five: sqrt(25) = 5
    services::ledMatrix().soundToMatrixAudio(7, spectrum);
    // Level 5 / 15 rounds to 0: every pixel the back colour.
    EXPECT_EQ(ZLC1::dmxValues(3), 255);
    spectrum[30] = 40.f * 400 * 400; // sqrt gives 400; / 15 gives 27
    services::ledMatrix().soundToMatrixAudio(7, spectrum);
    // A level of 27 is far more than the four rows, so the column is lit up to row 1 and its pixel
    // turns from blue to red.
    EXPECT_EQ(ZLC1::dmxValues(1), 255); // column 1, row 1 lit red
    EXPECT_EQ(ZLC1::dmxValues(3), 0);
    EXPECT_EQ(ZLC1::dmxValues(4 + 2), 255); // column 2 still the back colour
    services::ledMatrix().soundToMatrix(7, QStringLiteral("Wall"), 10, red, blue, false);
    // Stopping the sound sets the matrix's channels back to 0.
    EXPECT_EQ(ZLC1::dmxValues(1), 0);

    // The audio trigger's Sensitivity slider sets the decay: near its top the
    // divisor is 0 and a level of 5 lights the top row of four.
    QSlider* sensitivity = showcontrol::BeatDetect::instance().sensitivitySlider();
    // The slider belongs to a shared instance, so its value is kept here and put back once the
    // check is done.
    const int designed = sensitivity->value();
    sensitivity->setValue(974);
    services::ledMatrix().soundToMatrix(7, QStringLiteral("Wall"), 10, red, blue, true);
    spectrum[30] = 40 * 25;
    services::ledMatrix().soundToMatrixAudio(7, spectrum);
    // The same level of 5 that left the column unlit at the slider's earlier setting now covers
    // all four rows.
    EXPECT_EQ(ZLC1::dmxValues(1), 255);
    EXPECT_EQ(ZLC1::dmxValues(3), 0);
    sensitivity->setValue(designed);
    services::ledMatrix().soundToMatrix(7, QStringLiteral("Wall"), 10, red, blue, false);
}

TEST_F(MatrixWindowTest, TheSnapCountIsKeptToTheLinesTheBarCanShow) {
    // Each pair is the count typed and the lines expected: one less than the count, held between 1
    // and 25. So 21 gives 20, 1 would give 0 and is raised to 1, and 40 would give 39 and is cut
    // to 25.
    const std::pair<int, int> typed[] = {{21, 20}, {2, 1}, {1, 1}, {0, 1}, {26, 25}, {40, 25}};
    for (const auto& [count, lines] : typed) {
        w().setSnapCount(count);
        EXPECT_EQ(w().bar->snapLines, lines) << count;
    }
}
