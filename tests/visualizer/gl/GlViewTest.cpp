// The 3D view drawn with OpenGL, on an X display (see CMakeLists.txt): lit
// beams in their colours, read back from the frame the view drew.
#include "VisTestShow.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"
#include "visualizer/GlRenderer.h"
#include "visualizer/Renderer.h"
#include "visualizer/VisualizerScene.h"
#include "visualizer/yarvexVisualizerForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QThread>
#include <memory>

using namespace ZLC1;
using visualizer::yarvexVisualizerForm;

namespace {
// Light class 4, an LED par: dimmer, red, green, blue and "strobe rate" as
// its only shutter. Light class 5, a moving head: pan, tilt, dimmer and a
// colour wheel of red, green, blue and white.
void rig() {
    vistest::freshShow();
    ClsFixture& par = lightClasses(4);
    par.Name = QStringLiteral("LED Par");
    par.fixtureType = QStringLiteral("LED");
    par.beamAngle = 25;
    par.ChannelsUsed = 5;
    const char* parRoles[] = {"dimmer", "red", "green", "blue", "strobe rate"};
    for (int c = 1; c <= 5; ++c)
        par.setChannel_prop(c, QLatin1String(parRoles[c - 1]));
    par.taken = true;
    ClsFixture& head = lightClasses(5);
    head.Name = QStringLiteral("Head");
    head.fixtureType = QStringLiteral("Moving Yoke");
    head.panRange = 540;
    head.tiltRange = 270;
    head.beamAngle = 16;
    head.ChannelsUsed = 4;
    const char* headRoles[] = {"pan", "tilt", "dimmer", "color"};
    for (int c = 1; c <= 4; ++c)
        head.setChannel_prop(c, QLatin1String(headRoles[c - 1]));
    const char* wheel[] = {"255", "65280", "16711680", "16777215"}; // red, green, blue, white
    for (int r = 1; r <= 4; ++r) {
        head.setProperties(r, 5, QLatin1String(wheel[r - 1]));
        head.setFrom(r, 5, qint16(r * 10));
        head.setToo(r, 5, qint16(r * 10 + 9));
    }
    head.taken = true;
    lightClassCount = 5;
    vistest::patch(1, 4, 1);  // the par on 1..5
    vistest::patch(2, 5, 10); // the head on 10..13
    fixture3dRotation(1) = fixture3dRotation(2) = 1500;
}

// The mean colour of a 5 x 5 patch.
QColor patch(const QImage& img, QPointF at) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(int(at.x()) + dx, int(at.y()) + dy);
            if (!img.rect().contains(p)) continue;
            const QColor c = img.pixelColor(p);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(r / n, g / n, b / n) : QColor();
}
// How many threads of this process carry `name` (the name a QThread gives
// the system from its object name).
int threadsNamed(const QString& name) {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name) ++n;
    }
    return n;
}

// The same once a joined thread has left: the kernel wakes the joiner before
// it takes the thread's entry out of /proc, which a loaded machine may leave
// there a moment longer. A thread still running stays past the bound.
int threadsNamedOnceJoinedOnesLeft(const QString& name) {
    QElapsedTimer t;
    t.start();
    int n = threadsNamed(name);
    while (n > 0 && t.elapsed() < 1000) {
        QThread::msleep(5);
        n = threadsNamed(name);
    }
    return n;
}
} // namespace

class GlViewTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        rig();
        installAllSeams();
        visualizer::detachedPlaces().clear();
        writeFile("zlc.ini", "[Visualizer]\nDisconnect=True\n");
        visualizer::detachedPlaces().width[1] = 700 * 5;  // x -3
        visualizer::detachedPlaces().depth[1] = 200 * 8;  // z 0
        visualizer::detachedPlaces().width[2] = 700 * 11; // x 3
        visualizer::detachedPlaces().depth[2] = 200 * 8;
        services::appShell().showWindow(win::visualizer);
        w = yarvexVisualizerForm::current();
        ASSERT_NE(w, nullptr);
        gl = dynamic_cast<visualizer::GlRenderer*>(w->view);
        ASSERT_NE(gl, nullptr) << "no OpenGL context: " << visualizer::glSupport().description.toStdString();
        w->resize(1280, 800);
        settle();
    }
    void TearDown() override {
        services::appShell().unloadWindow(win::visualizer);
        ProgramFolderTest::TearDown();
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // One push of the live levels, and the events that follow it.
    void tick() {
        platform::ManualTime::advance(50);
        frmPlayBackManager::instance().runMasterTick();
        settle();
    }
    // Points along the middle of a fixture's beam, where it is drawn.
    std::vector<QPointF> alongBeam(int fixture) const {
        const visualizer::View3D::Beam b = w->view->beamOf(w->view->fixtures().at(fixture));
        std::vector<QPointF> out;
        for (float t : {0.35f, 0.5f, 0.65f}) {
            QPointF p;
            if (w->view->project(b.apex + b.dir * b.length * t, p)) out.push_back(p);
        }
        return out;
    }
    void save(const QImage& img, const QString& name) {
        EXPECT_TRUE(img.save(testsupport::screenshotFolder() + QLatin1Char('/') + name + ".png"));
    }
    yarvexVisualizerForm* w = nullptr;
    visualizer::GlRenderer* gl = nullptr;
};

TEST_F(GlViewTest, AnLedParAtStrobeZeroShowsItsBeamInItsColour) {
    struct Case {
        const char* name;
        qint32 red, green, blue;
    };
    const QImage dark = gl->grabFramebuffer();
    const std::vector<QPointF> points = alongBeam(1);
    ASSERT_EQ(points.size(), 3u);
    for (const Case& c : {Case{"white", 255, 255, 255}, Case{"red", 255, 0, 0}, Case{"blue", 0, 0, 255}}) {
        dmxValues(1) = 255; // full, strobe rate 0
        dmxValues(2) = c.red;
        dmxValues(3) = c.green;
        dmxValues(4) = c.blue;
        tick();
        EXPECT_EQ(w->view->fixtures().at(1).shutter, 255) << "strobe rate 0 is open";
        const QImage lit = gl->grabFramebuffer();
        save(lit, QStringLiteral("visualizer_gl_par_strobe0_%1").arg(QLatin1String(c.name)));
        for (const QPointF& p : points) {
            const QColor before = patch(dark, p), now = patch(lit, p);
            const int dr = now.red() - before.red(), dg = now.green() - before.green(),
                      db = now.blue() - before.blue();
            EXPECT_GT(std::max({dr, dg, db}), 40)
                << c.name << " beam lights the pixels at " << p.x() << "," << p.y();
            EXPECT_EQ(dr > 20, c.red > 0) << c.name;
            EXPECT_EQ(dg > 20, c.green > 0) << c.name;
            EXPECT_EQ(db > 20, c.blue > 0) << c.name;
        }
    }
    dmxValues(1) = 0;
    tick();
    const QImage off = gl->grabFramebuffer();
    for (const QPointF& p : points)
        EXPECT_LT(std::abs(patch(off, p).red() - patch(dark, p).red()), 8) << "dimmer 0: no beam";
}

TEST_F(GlViewTest, AMovingHeadShowsEachWheelColourWhereverItPoints) {
    struct Case {
        const char* name;
        qint32 wheel, pan, tilt;
        bool red, green, blue;
    };
    const std::vector<Case> cases = {{"red", 15, 128, 100, true, false, false},
                                     {"green", 25, 110, 128, false, true, false},
                                     {"blue", 35, 150, 110, false, false, true},
                                     {"white", 45, 128, 140, true, true, true}};
    dmxValues(12) = 255; // the head's dimmer
    for (const Case& c : cases) {
        dmxValues(10) = c.pan;
        dmxValues(11) = c.tilt;
        dmxValues(13) = c.wheel;
        // The dark frame of this direction: the head at the same place, off.
        dmxValues(12) = 0;
        tick();
        const QImage dark = gl->grabFramebuffer();
        dmxValues(12) = 255;
        tick();
        const QImage lit = gl->grabFramebuffer();
        save(lit, QStringLiteral("visualizer_gl_head_%1").arg(QLatin1String(c.name)));
        const std::vector<QPointF> points = alongBeam(2);
        ASSERT_FALSE(points.empty()) << c.name;
        for (const QPointF& p : points) {
            const QColor before = patch(dark, p), now = patch(lit, p);
            const int d[3] = {now.red() - before.red(), now.green() - before.green(),
                              now.blue() - before.blue()};
            EXPECT_GT(std::max({d[0], d[1], d[2]}), 25) << c.name << " at " << p.x() << "," << p.y();
            EXPECT_EQ(d[0] > 12, c.red) << c.name;
            EXPECT_EQ(d[1] > 12, c.green) << c.name;
            EXPECT_EQ(d[2] > 12, c.blue) << c.name;
        }
    }
    for (QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        w->resize(size);
        settle();
        gl->grabFramebuffer(); // the frame of the new size, drawn
        save(w->grab().toImage(), QStringLiteral("visualizer_gl_window_%1").arg(size.width()));
    }
}

TEST_F(GlViewTest, AFrameIsDrawnOnlyWhenSomethingPushedChangedOrTheCameraMoved) {
    tick();
    const long start = gl->framesDrawn();
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(gl->framesDrawn(), start) << "nothing changed: no frame";
    dmxValues(10) = 90; // the head's pan
    tick();
    EXPECT_EQ(gl->framesDrawn(), start + 1);
    dmxValues(10) = 91;
    dmxValues(12) = 200;
    dmxValues(13) = 25; // pan, dimmer and colour in one push: one frame
    tick();
    EXPECT_EQ(gl->framesDrawn(), start + 2);
    w->scene.orient(0, 90); // "Left"
    settle();
    EXPECT_EQ(gl->framesDrawn(), start + 3);
    tick();
    EXPECT_EQ(gl->framesDrawn(), start + 3);
}

// The stage plot hangs fixtures beyond the room's walls at most screen sizes
// (at 1280 x 800 a patched row runs past the right wall): from every side the
// view is turned to, such a fixture and its beam stay in sight.
TEST_F(GlViewTest, AFixtureHungBeyondAWallIsSeenFromEverySide) {
    ASSERT_EQ(w->view->getRoomWidth(), 20.0f);
    w->view->setFixturePositionX(1, 14); // 4 room units right of the right wall
    dmxValues(2) = 255;                  // red, the dimmer still at 0
    struct Side {
        const char* text;
        float elevation, azimuth;
    };
    for (const Side& s : {Side{"Isometric Top", 4, 0}, Side{"Front", 0, 0}, Side{"Left", 0, 90},
                          Side{"Right", 0, -90}, Side{"Back", 0, 180}, Side{"Isometric Side", 4, 25}}) {
        const char* side = s.text;
        w->scene.orient(s.elevation, s.azimuth);
        dmxValues(1) = 0;
        tick();
        const QImage dark = gl->grabFramebuffer();
        dmxValues(1) = 255;
        tick();
        const QImage lit = gl->grabFramebuffer();
        save(lit, QStringLiteral("visualizer_gl_beyond_wall_%1").arg(QLatin1String(side)).replace(' ', '_'));
        const std::vector<QPointF> points = alongBeam(1);
        ASSERT_FALSE(points.empty()) << side;
        int seen = 0;
        for (const QPointF& p : points) {
            EXPECT_TRUE(QRectF(lit.rect()).contains(p)) << side << ": the beam is framed";
            seen += patch(lit, p).red() - patch(dark, p).red() > 40;
        }
        EXPECT_EQ(seen, int(points.size())) << side << ": the beam beyond the wall is hidden";
    }
}

// Once the context has said its largest texture side, a picture one pixel
// wider is left out undecoded; one that fits is kept.
TEST_F(GlViewTest, APictureWiderThanTheContextTakesIsLeftOut) {
    const int side = gl->maxTextureSide();
    ASSERT_GE(side, 64);
    const int first = int(w->scene.textures.size()) + 1;
    ASSERT_NE(w->view->texture(first - 1), nullptr);
    for (int width : {side + 1, side}) {
        QImage strip(width, 1, QImage::Format_RGB32);
        strip.fill(Qt::green);
        const QString path = file(QStringLiteral("images/strip%1.png").arg(width));
        QDir().mkpath(file(QStringLiteral("images")));
        ASSERT_TRUE(strip.save(path));
        w->view->loadTexture(path);
    }
    EXPECT_EQ(w->view->texture(first), nullptr);
    ASSERT_NE(w->view->texture(first + 1), nullptr);
    EXPECT_EQ(w->view->texture(first + 1)->width(), side);
    w->view->refresh();
    settle();
    EXPECT_TRUE(
        readFile(QStringLiteral("app.log"))
            .contains(QStringLiteral("strip%1.png is too large for the 3D view").arg(side + 1).toUtf8()));
}

// The render thread draws a snapshot as it was taken, whatever the view was
// sent after it; and of snapshots handed over faster than it draws, the last
// one is what the view ends on.
TEST_F(GlViewTest, ASnapshotIsDrawnAsItWasTakenWhateverComesAfter) {
    dmxValues(1) = 255;
    dmxValues(2) = 255; // red
    tick();
    const std::vector<QPointF> points = alongBeam(1);
    ASSERT_EQ(points.size(), 3u);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    auto lightAt = [&](const QImage& img) {
        int r = 0, b = 0;
        for (const QPointF& p : points) {
            r += patch(img, p).red();
            b += patch(img, p).blue();
        }
        return QColor(std::min(255, r / 3), 0, std::min(255, b / 3));
    };
    const QColor dark = [&] {
        gl->setFixtureIntensity(1, 0);
        return lightAt(gl->grabFramebuffer());
    }();
    struct Case {
        const char* name;
        QColor taken, after;
        int afterIntensity;
    };
    for (const Case& c : {Case{"red, then blue", red, blue, 255}, Case{"blue, then off", blue, red, 0},
                          Case{"red, then off", red, blue, 0}}) {
        gl->setFixtureIntensity(1, 255);
        gl->setFixtureColour(1, long(c.taken.red()) | long(c.taken.blue()) << 16);
        visualizer::View3D::Snapshot s = gl->snapshot();
        gl->setFixtureColour(1, long(c.after.red()) | long(c.after.blue()) << 16);
        gl->setFixtureIntensity(1, c.afterIntensity);
        gl->setCameraAngleY(30); // the camera too turns after the snapshot
        const quint64 n = gl->draw(std::move(s));
        ASSERT_TRUE(gl->waitForPicture(n));
        const QColor drawn = lightAt(gl->picture());
        EXPECT_EQ(drawn.red() > dark.red() + 30, c.taken == red) << c.name;
        EXPECT_EQ(drawn.blue() > dark.blue() + 30, c.taken == blue) << c.name;
        gl->setCameraAngleY(0);
    }
    // A burst: every snapshot alternates red and blue, the last is blue.
    quint64 last = 0;
    gl->setFixtureIntensity(1, 255);
    for (int i = 0; i < 40; ++i) {
        gl->setFixtureColour(1, i % 2 ? 0xFF0000 : 0x0000FF);
        last = gl->draw(gl->snapshot());
    }
    ASSERT_TRUE(gl->waitForPicture(last));
    const QColor end = lightAt(gl->picture());
    EXPECT_GT(end.blue(), dark.blue() + 30);
    EXPECT_LE(end.red(), dark.red() + 10);
}

// Resizing while frames are drawn ends on a picture of the last size, and a
// view closed while its thread draws goes cleanly (the sanitizers watch the
// thread's context and the surface it draws on).
TEST_F(GlViewTest, AViewResizedAndClosedWhileItsFramesAreDrawnGoesCleanly) {
    for (int round = 0; round < 4; ++round) {
        auto view = std::make_unique<visualizer::GlRenderer>(visualizer::glSupport().format);
        view->resize(640, 400);
        view->show();
        for (int f = 1; f <= 24; ++f) {
            view->addFixture(-8 + (f % 8) * 2.0f, 15, -6 + (f / 8) * 3.0f, 0, 0, f, QString(), 540, 270, 1, 1,
                             1, true, 1);
            view->setFixtureIntensity(f, 255);
            view->setFixtureColour(f, 0x00FF00);
        }
        for (QSize size : {QSize(1600, 1000), QSize(300, 200), QSize(1200, 700)}) {
            view->resize(size);
            view->drawNewest();
            QCoreApplication::processEvents();
        }
        const QImage last = view->grabFramebuffer();
        EXPECT_EQ(last.deviceIndependentSize(), QSizeF(1200, 700)) << "round " << round;
        // Closed with a frame handed over, in the middle of it or before
        // the picture came back to the widget, by turns.
        view->setCameraAngleY(float(10 * round));
        view->drawNewest();
        if (round % 2) QThread::msleep(2);
        view.reset();
        QCoreApplication::processEvents();
    }
}

// However the program ends (the Close button and SIGTERM close every window;
// the end of a show may leave the view open), the view's render thread ends
// before the application closes the X display it draws through.
TEST_F(GlViewTest, TheRenderThreadEndsWithTheWindowHoweverTheProgramEnds) {
    const QString renderThread = QStringLiteral("3D view");
    ASSERT_EQ(threadsNamed(renderThread), 1);
    gl->drawNewest(); // a frame on its way as the window goes
    // Closed as the program's end closes each window.
    QPointer<yarvexVisualizerForm> closed(w);
    w->close();
    EXPECT_EQ(threadsNamedOnceJoinedOnesLeft(renderThread), 0)
        << "the render thread still runs after its window closed";
    EXPECT_EQ(yarvexVisualizerForm::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "a closed window is never deleted";

    // Left open to the end: the program's last step stops it.
    services::appShell().showWindow(win::visualizer);
    ASSERT_NE(yarvexVisualizerForm::current(), nullptr);
    ASSERT_EQ(threadsNamed(renderThread), 1);
    shell::stopConsoleThreads();
    EXPECT_EQ(threadsNamedOnceJoinedOnesLeft(renderThread), 0);
    EXPECT_EQ(yarvexVisualizerForm::current(), nullptr);
}
