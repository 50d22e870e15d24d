#include "visualizer/VisualizerScene.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "visualizer/ShowScene.h"

#include <QFileInfo>
#include <cmath>

using namespace ZLC1;

namespace visualizer {

namespace placement {
float roomXFromIcon(double iconLeftTwips, double halfScreenTwips) {
    return float((iconLeftTwips - halfScreenTwips) / 700.0 - 8.0);
}
float roomZFromIcon(double iconTopTwips) {
    return float(iconTopTwips / 200.0 - 8.0);
}
qint32 detachedWidthFromRoomX(float x) {
    return qint32(platform::roundHalfEven(double(x) * 700.0)) + 5600;
}
qint32 detachedDepthFromRoomZ(float z) {
    return qint32(platform::roundHalfEven(double(z) * 200.0)) + 1600;
}
qint32 iconLeftFromRoomX(float x, double halfScreenTwips) {
    return qint32(
        platform::roundHalfEven(halfScreenTwips + platform::roundHalfEven(double(x) * 700.0) + 5600));
}
qint32 iconTopFromRoomZ(float z) {
    return detachedDepthFromRoomZ(z);
}
} // namespace placement

qint32& DetachedPlaces::List::operator[](size_t f) const {
    const long i = long(f);
    switch (which_) {
    case Which::width:
        return ZLC1::detachedLayoutY(i);
    case Which::depth:
        return ZLC1::detachedLayoutX(i);
    case Which::height:
        break;
    }
    return ZLC1::detachedLayoutRotation(i);
}

void DetachedPlaces::clear() {
    for (size_t f = 1; f <= size_t(count); ++f)
        width[f] = depth[f] = height[f] = 0;
}

DetachedPlaces& detachedPlaces() {
    static DetachedPlaces p;
    return p;
}

QString imagesFolder() {
    return platform::inProgramFolder(QStringLiteral("images"));
}
QString wallTexturesFolder() {
    return platform::inProgramFolder(QStringLiteral("3dObjects/Wall Textures"));
}
QString objectsFolder() {
    return platform::inProgramFolder(QStringLiteral("3dObjects"));
}

QString pictureIn(const QString& folder, const QString& name) {
    const QString base = name.trimmed();
    if (!platform::isSafeName(base)) return {};
    return platform::findCaseInsensitive(folder + QLatin1Char('/') + base);
}

Scene::Scene(Control3D& c) : control(c) {}

void Scene::fitStores() {
    if (size_t(numberOfFixtures) + 1 > sent.size()) sent.resize(size_t(numberOfFixtures) + 1);
    const long channels = std::max<long>(numberOfChannels, 1);
    if (sentMixedColours.ubound() < channels) {
        const long old = sentMixedColours.ubound();
        sentMixedColours.redim(1, channels, 0);
        for (long c = std::max(old + 1, 1L); c <= channels; ++c)
            sentMixedColours(c) = 255;
    }
}

void Scene::load() {
    fitStores();
    loadTextures();
    buildScene();
    sendAllObjects();
    applySurfaceTextures();
    setFogDensity(0.45f);
    setShadows(false);
    sentMixedColours.fill(255);
    orient(4, 0);
}

int Scene::modelTypeFor(const QString& t) {
    if (t == QLatin1String("Moving Yoke")) return 1;
    if (t == QLatin1String("Mini Mac")) return 2;
    for (const char* three : {"Par 64", "Strobe", "Color Changer", "Fog Machine", "Other", "LED", "Laser"})
        if (t == QLatin1String(three)) return 3;
    return 5;
}

bool inView(long f) {
    if (!fixtureIsMatrix.inRange(f) || fixtureIsMatrix(f) == QLatin1String("YesMatrix")) return false;
    const long cls = fixtureLightClass(f);
    return cls > 0 && lightClasses.inRange(cls) && !lightClasses.isEmpty(cls);
}

namespace {

ClsFixture& classOf(long f) {
    return *lightClasses.get(fixtureLightClass(f));
}

qint32 level(long channel) {
    return dmxValues.inRange(channel) ? dmxValues(channel) : 0;
}

QString wallOrDefault(const QString& stored, bool floor) {
    if (stored.right(4).toLower() == QLatin1String(".bmp") && QFileInfo(stored).isFile()) return stored;
    return pictureIn(wallTexturesFolder(),
                     floor ? QStringLiteral("floor.bmp") : QStringLiteral("Generic.bmp"));
}
} // namespace

void Scene::loadTextures() {
    textures.clear();
    auto load = [this](const QString& path) {
        control.loadTexture(path);
        textures << path;
    };
    try {
        load(pictureIn(imagesFolder(), QStringLiteral("circle.bmp")));
        for (long k = 1; k <= lightClassCount && k <= lightClasses.ubound(); ++k) {
            if (!lightClasses.inRange(k) || lightClasses.isEmpty(k)) continue;
            const ClsFixture& cls = *lightClasses.get(k);
            const int channels = std::min<int>(cls.ChannelsUsed, ClsFixture::channelCount - 1);
            for (int c = 1; c <= channels; ++c) {
                if (cls.Channel_prop(c).trimmed() != QLatin1String("gobo")) continue;
                for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
                    const QString name = cls.properties(r, c + 1);
                    const QString end = name.right(3).toLower();
                    if (end != QLatin1String("bmp") && end != QLatin1String("ico")) continue;
                    // A name that would lead out of the pictures folder loads
                    // nothing, but keeps its place so the numbers stay in step.
                    load(pictureIn(imagesFolder(), name));
                }
            }
        }
        const clsWallTextures& w = showscene::wallImages();
        for (const QString* s : {&w.ceiling, &w.rightWall, &w.leftWall, &w.backWall, &w.frontWall})
            load(wallOrDefault(*s, false));
        load(wallOrDefault(w.floor, true));
    } catch (const std::exception& e) {
        host::msgBox(QString::fromUtf8(e.what()));
    }
}

void Scene::applySurfaceTextures() {
    const int n = int(textures.size());
    if (n < 6) return;
    control.setSurfaceTexture(0, n - 3);
    control.setSurfaceTexture(1, n - 4);
    control.setSurfaceTexture(2, n - 5);
    control.setSurfaceTexture(3, n);
    control.setSurfaceTexture(4, n - 1);
    control.setSurfaceTexture(5, n - 2);
}

float Scene::fixtureX(long f) const {
    if (detachedFromLayout && f <= DetachedPlaces::count)
        return float(detachedPlaces().width[size_t(f)] / 700.0 - 8.0);
    // Fixtures past the detached lists keep following the stage plot.
    return placement::roomXFromIcon(fixtureIconY(f), halfScreenTwips);
}

float Scene::fixtureZ(long f) const {
    if (detachedFromLayout && f <= DetachedPlaces::count)
        return float(detachedPlaces().depth[size_t(f)] / 200.0 - 8.0);
    return placement::roomZFromIcon(fixtureIconX(f));
}

float Scene::fixtureHeight(long f) {
    return fixture3dRotation(f) == 0 ? 15.0f : float(fixture3dRotation(f) / 100.0);
}

void Scene::buildScene() {
    fitStores();
    for (long i = 1; i <= numberOfFixtures; ++i) {
        if (!inView(i)) continue;
        const ClsFixture& cls = classOf(i);
        const int beam = cls.beamAngle == 0 ? 16 : cls.beamAngle;
        control.addFixture(fixtureX(i), fixtureHeight(i), fixtureZ(i), 0.0f, 0.0f, int(i),
                           QStringLiteral("fixture%1").arg(i), cls.panRange, cls.tiltRange, 1.0f, 0.5f, 1.0f,
                           true, modelTypeFor(cls.fixtureType));
        const float scale = cls.fixtureType == QLatin1String("Par 64") ? 1.0f : 0.5f;
        control.setFixtureScale(int(i), scale, scale, scale);
        control.setFixtureBeamAngle(int(i), beam);
        control.setFixtureGobo(int(i), 1);
        control.setFixtureRotationX(int(i), float(fixture3dX(i) / 100.0 + 0.03));
        control.setFixtureRotationY(int(i), float(fixture3dY(i) / 100.0));
        control.setFixtureRotationZ(int(i), float(fixture3dZ(i) / 100.0));
        control.getFixtureText(int(i));
        if (fixtureDimmerChannel(i) != 0) control.setFixtureIntensity(int(i), level(fixtureDimmerChannel(i)));
        if (fixtureShutterChannel(i) != 0) control.setFixtureShutter(int(i), level(fixtureShutterChannel(i)));
        changeRoomSize(roomHeight, roomWidth, roomLength);
    }
}

void Scene::updateFixtureColourAndGobo(long f) {
    const ClsFixture& cls = classOf(f);
    const long s = fixtureStartChannel(f);
    Sent& st = sent[size_t(f)];
    if (fixtureIsColorMixer(f)) {
        for (int c = 1; c <= cls.ChannelsUsed && c <= ClsFixture::channelCount; ++c) {
            const QString p = cls.Channel_prop(c).trimmed();
            if (p != QLatin1String("red") && p != QLatin1String("green") && p != QLatin1String("blue") &&
                p != QLatin1String("cyan") && p != QLatin1String("magenta") && p != QLatin1String("yellow"))
                continue;
            const long ch = s + c - 1;
            if (!channelDisplayColor.inRange(ch)) continue;
            const double v = std::as_const(channelDisplayColor)(ch);
            if (v != sentMixedColours(ch)) {
                const qint32 colour = platform::toInt32(v);
                control.setFixtureColour(int(f), colour);
                sentMixedColours(ch) = colour;
                break;
            }
        }
    }
    const long k = cls.colorChannel;
    const long g = cls.goboChannel;
    const qint32 L = k >= 1 ? level(s + k - 1) : 0;
    const qint32 G = g > 0 ? level(s + g - 1) : 0;
    bool coloursEnded = false;
    for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
        if (k >= 1 && L != st.colour) {
            try {
                const QString name = cls.properties(r, int(k) + 1).trimmed();
                if (name.isEmpty()) {
                    coloursEnded = true;
                } else if (L < cls.from(r, int(k) + 1)) {
                    control.setFixtureColour(int(f), 0x808080);
                    st.colour = L;
                } else if (L <= cls.too(r, int(k) + 1)) {
                    st.colour = L;
                    if (platform::isNumeric(name))
                        control.setFixtureColour(int(f), platform::toInt32(platform::val(name)));
                }
            } catch (const std::exception&) {
            }
        }
        if (g > 0 && G != st.gobo) {
            try {
                const QString name = cls.properties(r, int(g) + 1).trimmed();
                if (name.isEmpty()) {
                    if (coloursEnded) r = ClsFixture::rangeCount;
                } else if (cls.from(r, int(g) + 1) <= G && G <= cls.too(r, int(g) + 1)) {
                    const QString path = pictureIn(imagesFolder(), name);
                    const qsizetype t = path.isEmpty() ? -1 : textures.indexOf(path);
                    if (t >= 0) {
                        control.setFixtureGobo(int(f), int(t) + 1);
                        st.gobo = G;
                    }
                }
            } catch (const std::exception&) {
            }
        }
    }
}

void Scene::pushPanOrTilt(long f, long channel, long fine, qint32& sentCoarse, qint32& sentFine, bool pan) {
    const qint32 v = level(channel);
    auto send = [&](long value) {
        if (pan)
            control.setFixturePan(int(f), value);
        else
            control.setFixtureTilt(int(f), value);
    };
    if (channelInvert.inRange(channel) && channelInvert(channel)) {
        if (v != sentCoarse) send(std::abs(v - 255) * 255);
        return;
    }
    const bool fineChanged = fine > 0 && level(fine) != sentFine;
    if (v != sentCoarse || fineChanged) send(fine < 1 ? v * 255 : v * 255 + level(fine));
}

void Scene::pushFixtureStates() {
    fitStores();
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!inView(f)) continue;
        Sent& st = sent[size_t(f)];
        const long pan = fixturePanChannel(f), tilt = fixtureTiltChannel(f);
        if (pan != 0 && tilt != 0) {
            pushPanOrTilt(f, pan, fixturePanFineChannel(f), st.pan, st.panFine, true);
            pushPanOrTilt(f, tilt, fixtureTiltFineChannel(f), st.tilt, st.tiltFine, false);
        }
        const long dimmer = fixtureDimmerChannel(f);
        if (dimmer != 0) {
            const qint32 v = level(dimmer);
            if (v != st.dimmer) {
                control.setFixtureIntensity(int(f),
                                            int(platform::roundHalfEven(double(beamIntensityFactor) * v)));
                try {
                    const ClsFixture& cls = classOf(f);
                    const QString name = cls.properties(1, 2);
                    if (platform::isNumeric(name) && cls.from(1, 2) <= v && v <= cls.too(1, 2))
                        control.setFixtureColour(int(f), platform::toInt32(platform::val(name)));
                } catch (const std::exception&) {
                }
            }
        } else if (!st.noDimmerIntensity) {
            // Without a dimmer the beam is at full; it goes out once, and
            // again only when the fog changes the factor.
            control.setFixtureIntensity(int(f),
                                        int(platform::roundHalfEven(double(beamIntensityFactor) * 255)));
            st.noDimmerIntensity = true;
        }
        const long shutter = fixtureShutterChannel(f);
        if (shutter > 0 && level(shutter) != st.shutter) control.setFixtureShutter(int(f), level(shutter));
        try {
            updateFixtureColourAndGobo(f);
        } catch (const std::exception& e) {
            host::msgBox(QStringLiteral("Error in 3D visualizer:") + QString::fromUtf8(e.what()) +
                         QStringLiteral(" ,try Restarting Application to resolve"));
        }
        const long rot = fixtureGoboRotationChannel(f);
        if (rot > 0 && level(rot) > 0 && visualizerChannelState.inRange(f)) {
            float& a = visualizerChannelState(f);
            if (a >= 360)
                a = 0;
            else
                a += float(level(rot) * 0.05);
            control.setGoboRotation(int(f), a);
        }
    }
    if (autoRotateOn) {
        autoRotateAngle = autoRotateAngle > 360 ? 1 : autoRotateAngle + 1;
        setCamera(10, autoRotateAngle, 0);
    }
    // The change tests of the next tick compare with this tick's levels,
    // whether or not they were sent.
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!inView(f)) continue;
        Sent& st = sent[size_t(f)];
        st.pan = level(fixturePanChannel(f));
        st.panFine = level(fixturePanFineChannel(f));
        st.tilt = level(fixtureTiltChannel(f));
        st.tiltFine = level(fixtureTiltFineChannel(f));
        st.dimmer = level(fixtureDimmerChannel(f));
        st.shutter = level(fixtureShutterChannel(f));
        const ClsFixture& cls = classOf(f);
        const long s = fixtureStartChannel(f);
        st.colour = cls.colorChannel >= 1 ? level(s + cls.colorChannel - 1) : 0;
        st.gobo = cls.goboChannel > 0 ? level(s + cls.goboChannel - 1) : 0;
    }
}

void Scene::setCamera(float elevation, float azimuth, float third) {
    control.resetView();
    control.setCameraAngleX(elevation);
    control.setCameraAngleY(azimuth);
    control.setCameraAngleZ(third);
}

void Scene::orient(float elevation, float azimuth) {
    setCamera(elevation, azimuth, 0);
    autoRotateOn = false;
}

void Scene::changeRoomSize(float& height, float& width, float& length) {
    for (float* v : {&height, &width, &length})
        if (!(*v > 0 && *v < 1000)) *v = 20;
    control.setRoomHeight(height);
    control.setRoomWidth(width);
    control.setRoomDepth(length);
    roomLength = length;
    roomHeight = height;
    roomWidth = width;
    control.refresh();
}

void Scene::placeFixturesFromLayout() {
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!inView(f)) continue;
        const bool stored = detachedFromLayout && f <= DetachedPlaces::count;
        const double depth = stored && detachedPlaces().depth[size_t(f)] != 0
                                 ? detachedPlaces().depth[size_t(f)]
                                 : double(fixtureIconX(f));
        const double width = stored && detachedPlaces().width[size_t(f)] != 0
                                 ? detachedPlaces().width[size_t(f)]
                                 : double(fixtureIconY(f)) - halfScreenTwips;
        control.setFixturePositionX(int(f), float(width / 700.0 - 8.0));
        control.setFixturePositionZ(int(f), float(depth / 200.0 - 8.0));
    }
}

void Scene::setBeamQualityAll(int quality) {
    beamQuality = quality;
    for (long f = 1; f <= numberOfFixtures; ++f)
        control.setBeamQuality(int(f), quality);
    // A level no channel has: the next push sends everything again.
    for (Sent& s : sent) {
        s.pan = s.panFine = s.tilt = s.tiltFine = s.dimmer = s.shutter = s.colour = s.gobo = 1000;
    }
    for (long f = 1; f <= numberOfFixtures; ++f)
        control.setFixtureGobo(int(f), 1);
}

void Scene::setFogDensity(float factor) {
    beamIntensityFactor = factor;
    for (Sent& s : sent) {
        s.dimmer = 0;
        s.noDimmerIntensity = false;
    }
}

void Scene::setShadows(bool on) {
    shadowsOn = on;
    control.setShadows(on ? 1 : 0);
    control.refresh();
}

} // namespace visualizer
