/*
 * Builds a 3D view of the patched fixtures and keeps it in step with the live channel levels. The
 * load sends textures, fixtures, objects and surfaces in an order its later steps rely on. Each
 * tick then refreshes the plans, which resolve profile and patch into absolute channels, and
 * pushes the fixtures whose levels moved since the last tick. Plans, sent states and last levels
 * are indexed by number from 1, so they must be sized before they are read. Fixture places come
 * from the stage plot or, when detached, from the show's own tables.
 */
#include "visualizer/VisualizerScene.h"

#include "core/Host.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <cmath>

using namespace ZLC1;

namespace visualizer {

namespace placement {
// With a half screen of 10000 twips, an icon at 17000 gives 7000 / 700 - 8 = 2.0;
// iconLeftFromRoomX turns 2.0 back into 17000.
float roomXFromIcon(double iconLeftTwips, double halfScreenTwips) {
    return float((iconLeftTwips - halfScreenTwips) / 700.0 - 8.0);
}
float roomZFromIcon(double iconTopTwips) {
    return float(iconTopTwips / 200.0 - 8.0);
}
// Leaves the half screen out, because detached widths are stored without it: room 2.0 gives 1400 +
// 5600 = 7000. A width that includes it would shift the fixture when fixtureX reads it back.
qint32 detachedWidthFromRoomX(float x) {
    return qint32(platform::roundHalfEven(double(x) * 700.0)) + 5600;
}
qint32 detachedDepthFromRoomZ(float z) {
    return qint32(platform::roundHalfEven(double(z) * 200.0)) + 1600;
}
// The inner rounding matches detachedWidthFromRoomX, so both forms agree on the twips within the
// plot; the outer one settles a fractional half screen.
qint32 iconLeftFromRoomX(float x, double halfScreenTwips) {
    return qint32(
        platform::roundHalfEven(halfScreenTwips + platform::roundHalfEven(double(x) * 700.0) + 5600));
}
// The plot's top needs no screen offset, so the detached and the plot form are the same number:
// room 2.0 gives 400 + 1600 = 2000.
qint32 iconTopFromRoomZ(float z) {
    return detachedDepthFromRoomZ(z);
}
} // namespace placement

// Returns a reference into the show's tables, so an assignment through a const List still changes
// the show. The axes are crossed: width lives in the Y table and depth in the X table. The index
// goes through unchecked here; callers keep it within 1..count.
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

// Writes zeros straight into the show's tables, from entry 1 as fixture numbers do.
// placeFixturesFromLayout takes such a 0 as "no place stored" and uses the stage plot.
void DetachedPlaces::clear() {
    for (size_t f = 1; f <= size_t(count); ++f)
        width[f] = depth[f] = height[f] = 0;
}

// The shared instance holds just the three table selectors; the places themselves are in the show
// state, so nothing has to be copied in or out here.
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

// Blanks around the name are dropped before the check, and a refused name returns before any path
// is built from it. Callers must be ready for an empty result.
QString pictureIn(const QString& folder, const QString& name) {
    const QString base = name.trimmed();
    if (!platform::isSafeName(base)) return {};
    return platform::findCaseInsensitive(folder + QLatin1Char('/') + base);
}

// Keeps a reference to the view, which must therefore outlive the scene. Nothing is sent until
// load or another method is called.
Scene::Scene(Control3D& c) : control(c) {}

// The extra entry lets numbers from 1 index directly, leaving entry 0 unused. The stores grow but
// never shrink, so references by number stay meaningful when the show gets smaller. New channels
// start at -1, which differs from a real level of 0 and so makes the first comparison report a
// change.
void Scene::fitStores() {
    const size_t fixtures = size_t(std::max<long>(numberOfFixtures, 0)) + 1;
    if (fixtures > sent.size()) sent.resize(fixtures);
    if (fixtures > plans.size()) plans.resize(fixtures);
    const size_t channels = size_t(std::max<long>(numberOfChannels, 1)) + 1;
    if (channels > lastLevels_.size()) lastLevels_.resize(channels, -1);
}

// The order matters: buildScene resolves gobo names against the texture list, and
// applySurfaceTextures counts from that list's end, so loadTextures comes before both. The fog
// comes after the fixtures, because it marks them to have their intensity sent again with the
// factor applied.
void Scene::load() {
    fitStores();
    loadTextures();
    buildScene();
    sendAllObjects();
    applySurfaceTextures();
    setFogDensity(0.45f);
    setShadows(false);
    orient(4, 0);
}

// The comparison is exact, including case; a type not named here, an empty one too, gets 5.
int Scene::modelTypeFor(const QString& t) {
    if (t == QLatin1String("Moving Yoke")) return 1;
    if (t == QLatin1String("Mini Mac")) return 2;
    for (const char* three : {"Par 64", "Strobe", "Color Changer", "Fog Machine", "Other", "LED", "Laser"})
        if (t == QLatin1String(three)) return 3;
    return 5;
}

// The range tests stand before the reads they protect. Code that dereferences a fixture's class,
// such as classOf and planFor, relies on this having returned true.
bool inView(long f) {
    if (!fixtureIsMatrix.inRange(f) || fixtureIsMatrix(f) == QLatin1String("YesMatrix")) return false;
    const long cls = fixtureLightClass(f);
    return cls > 0 && lightClasses.inRange(cls) && !lightClasses.isEmpty(cls);
}

namespace {

// Dereferences without a check, so call it only for a fixture that passed inView.
ClsFixture& classOf(long f) {
    return *lightClasses.get(fixtureLightClass(f));
}

// Levels are read through const access, so that reading them does not count
// as a change of the array.
qint32 level(long channel) {
    const auto& v = std::as_const(dmxValues);
    return v.inRange(channel) ? v(channel) : 0;
}

// A stored picture counts only if it ends in .bmp, in either case, and exists as a file; otherwise
// the default from the wall textures folder stands in, so a show moved to another machine still
// gets its walls.
QString wallOrDefault(const QString& stored, bool floor) {
    if (stored.right(4).toLower() == QLatin1String(".bmp") && QFileInfo(stored).isFile()) return stored;
    return pictureIn(wallTexturesFolder(),
                     floor ? QStringLiteral("floor.bmp") : QStringLiteral("Generic.bmp"));
}
} // namespace

// Texture numbers are positions in this list, counted from 1: circle.bmp is 1, then the gobos by
// class, channel and range, then six room pictures. Both applySurfaceTextures and planFor depend
// on this order.
void Scene::loadTextures() {
    textures.clear();
    // The view's load and the list entry must stay paired; one without the other would shift the
    // number of every later texture.
    auto load = [this](const QString& path) {
        control.loadTexture(path);
        textures << path;
    };
    try {
        load(pictureIn(imagesFolder(), QStringLiteral("circle.bmp")));
        for (long k = 1; k <= lightClassCount && k <= lightClasses.ubound(); ++k) {
            if (!lightClasses.inRange(k) || lightClasses.isEmpty(k)) continue;
            const ClsFixture& cls = *lightClasses.get(k);
            // One short of channelCount, because the ranges of channel c are read from column c +
            // 1.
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
        // The room pictures go last and in this fixed order, since the number of gobos before them
        // varies from show to show.
        const clsWallTextures& w = showscene::wallImages();
        for (const QString* s : {&w.ceiling, &w.rightWall, &w.leftWall, &w.backWall, &w.frontWall})
            load(wallOrDefault(*s, false));
        load(wallOrDefault(w.floor, true));
    } catch (const std::exception& e) {
        host::msgBox(QString::fromUtf8(e.what()));
    }
}

// Counts back from the end of the list. With 10 textures the ceiling is 5, right wall 6, left wall
// 7, back wall 8, front wall 9 and floor 10, so surface 0 gets the left wall and surface 3 the
// floor. Fewer than six entries would give numbers below 1, hence the early return.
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

// A detached width already lacks the half screen, so 7000 gives 2.0 directly. On the stage plot
// the position across is held in fixtureIconY and the depth in fixtureIconX, which is why the
// names look swapped here and in fixtureZ.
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

// The height is kept in fixture3dRotation in hundredths: 1250 gives 12.5. A stored 0 means no
// height was set and gives 15.
float Scene::fixtureHeight(long f) {
    return fixture3dRotation(f) == 0 ? 15.0f : float(fixture3dRotation(f) / 100.0);
}

void Scene::buildScene() {
    // Needed before the loop, as shutterSent reads the strobe-rate flag from the plans.
    refreshPlans();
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
        // Texture 1 is circle.bmp, the plain beam shown until a gobo range is matched.
        control.setFixtureGobo(int(i), 1);
        control.setFixtureRotationX(int(i), float(fixture3dX(i) / 100.0 + 0.03));
        control.setFixtureRotationY(int(i), float(fixture3dY(i) / 100.0));
        control.setFixtureRotationZ(int(i), float(fixture3dZ(i) / 100.0));
        control.getFixtureText(int(i));
        // The level goes out unscaled here; in load, setFogDensity follows and makes the next push
        // send it again multiplied by the beam factor.
        if (fixtureDimmerChannel(i) != 0) control.setFixtureIntensity(int(i), level(fixtureDimmerChannel(i)));
        if (fixtureShutterChannel(i) != 0)
            control.setFixtureShutter(int(i), shutterSent(i, level(fixtureShutterChannel(i))));
        changeRoomSize(roomHeight, roomWidth, roomLength);
    }
}

namespace {
// Reads through const access like level, so that looking at the patch does not advance the
// generations refreshPlans compares. An index outside the array gives 0, which stands for no
// channel.
template <class A> long at(const A& arr, long i) {
    const auto& a = std::as_const(arr);
    return a.inRange(i) ? long(a(i)) : 0;
}
} // namespace

// Gathers everything a push needs from the profile and the patch. A fixture not in view keeps the
// default plan, whose shown flag makes the tick skip it.
Scene::Plan Scene::planFor(long f) const {
    Plan p;
    if (!inView(f)) return p;
    p.shown = true;
    const ClsFixture& cls = *lightClasses.peek(at(fixtureLightClass, f));
    const long s = at(fixtureStartChannel, f);
    // Profile channels count from 1 within the fixture: with start channel 101, channel 3 becomes
    // 103. A 0 stays 0, so a missing role is not mistaken for a channel. The roles read with at()
    // are taken as absolute already.
    auto abs = [s](long c) { return c > 0 ? s + c - 1 : 0L; };
    p.pan = at(fixturePanChannel, f);
    p.panFine = at(fixturePanFineChannel, f);
    p.tilt = at(fixtureTiltChannel, f);
    p.tiltFine = at(fixtureTiltFineChannel, f);
    p.dimmer = at(fixtureDimmerChannel, f);
    p.shutter = at(fixtureShutterChannel, f);
    p.goboRotation = at(fixtureGoboRotationChannel, f);
    p.wheel = abs(cls.colorChannel);
    p.gobo = abs(cls.goboChannel);
    // A fixture of colour segments shows the colour of its first.
    p.red = abs(cls.redChannel ? cls.redChannel : cls.redChannel1);
    p.green = abs(cls.greenChannel ? cls.greenChannel : cls.greenChannel1);
    p.blue = abs(cls.blueChannel ? cls.blueChannel : cls.blueChannel1);
    p.white = abs(cls.whiteChannel ? cls.whiteChannel : cls.white1Channel);
    p.amber = abs(cls.amberChannel ? cls.amberChannel : cls.amber1Channel);
    p.cyan = abs(cls.cyanChannel);
    p.magenta = abs(cls.magentaChannel);
    p.yellow = abs(cls.YellowChannel);
    p.mixes = p.red || p.green || p.blue || p.white || p.amber;
    p.subtractive = p.cyan || p.magenta || p.yellow;
    const int used = std::clamp<int>(cls.ChannelsUsed, 0, ClsFixture::channelCount);
    // The flag holds only if the shutter role sits on a "strobe rate" channel and no channel of
    // the profile is named "shutter"; with a real shutter, level 0 must go out as 0.
    if (cls.shutterChannel > 0 && cls.shutterChannel <= ClsFixture::channelCount &&
        cls.Channel_prop(cls.shutterChannel) == QLatin1String("strobe rate")) {
        bool shutterNamed = false;
        for (int c = 1; c <= ClsFixture::channelCount; ++c)
            shutterNamed = shutterNamed || cls.Channel_prop(c) == QLatin1String("shutter");
        p.strobeRateShutter = !shutterNamed;
    }
    // Collects the named ranges of channel k from column k + 1; a k that is 0 or whose column
    // would lie past channelCount gives an empty list. Unnamed ranges are left out.
    auto ranges = [&](int k, bool pictures) {
        std::vector<Plan::Range> out;
        if (k < 1 || k + 1 > ClsFixture::channelCount) return out;
        for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
            const QString name = cls.properties(r, k + 1).trimmed();
            if (name.isEmpty()) continue;
            Plan::Range range{cls.from(r, k + 1), cls.too(r, k + 1), 0, platform::isNumeric(name)};
            if (pictures) {
                const QString path = pictureIn(imagesFolder(), name);
                // indexOf gives -1 for a missing picture, so adding 1 yields 0 for "none" and a
                // texture number otherwise. The empty path is tested first because loadTextures
                // may have put empty entries in the list, which indexOf would find.
                range.value = path.isEmpty() ? 0 : int(textures.indexOf(path)) + 1;
            } else if (range.numeric) {
                range.value = platform::toInt32(platform::val(name));
            }
            out.push_back(range);
        }
        return out;
    };
    try {
        p.wheelRanges = ranges(cls.colorChannel, false);
        p.goboRanges = ranges(cls.goboChannel, true);
        // Row 1 of column 2, which by the k + 1 rule above is the column of channel 1. A numeric
        // name there is a colour that pushFixture applies while the dimmer level lies within the
        // range.
        const QString name = cls.properties(1, 2);
        if (platform::isNumeric(name)) {
            p.dimmerColour = true;
            p.dimmerRange = {cls.from(1, 2), cls.too(1, 2), platform::toInt32(platform::val(name)), true};
        }
    } catch (const std::exception&) {
        // A range that cannot be read gives no colour or gobo.
    }
    // The span starts as the fixture's own block and widens to roles patched outside it: start 101
    // with 10 channels gives 101..110, and a pan on 95 makes it 95..110. With no channels at all
    // it ends as 1..-1, which the tick's loop passes over. The upper limit keeps the index within
    // lastLevels_.
    long lo = used > 0 ? s : 0, hi = used > 0 ? s + used - 1 : -1;
    for (long c : {p.pan, p.panFine, p.tilt, p.tiltFine, p.dimmer, p.shutter, p.goboRotation}) {
        if (c <= 0) continue;
        lo = lo > 0 ? std::min(lo, c) : c;
        hi = std::max(hi, c);
    }
    p.lo = std::max(lo, 1L);
    p.hi = std::min<long>(hi, numberOfChannels);
    return p;
}

// Works in two stages. Unchanged generations and counts end it at once; otherwise the values
// themselves are gathered into a key, so an array that was touched but holds the same values does
// not cause the profiles to be parsed again.
void Scene::refreshPlans() {
    fitStores();
    // What the plans hang on; the window is closed before profiles change.
    // While no array of the patch was even touched, nothing is compared.
    const std::array<quint64, 13> generations = {std::as_const(fixturePanChannel).generation(),
                                                 std::as_const(fixturePanFineChannel).generation(),
                                                 std::as_const(fixtureTiltChannel).generation(),
                                                 std::as_const(fixtureTiltFineChannel).generation(),
                                                 std::as_const(fixtureDimmerChannel).generation(),
                                                 std::as_const(fixtureShutterChannel).generation(),
                                                 std::as_const(fixtureGoboRotationChannel).generation(),
                                                 std::as_const(fixtureLightClass).generation(),
                                                 std::as_const(fixtureStartChannel).generation(),
                                                 std::as_const(fixtureIsMatrix).generation(),
                                                 quint64(numberOfFixtures),
                                                 quint64(numberOfChannels),
                                                 quint64(textures.size())};
    if (generations == planGenerations_) return;
    planGenerations_ = generations;
    std::vector<qint32>& key = keyScratch_;
    key.clear();
    key.push_back(qint32(numberOfFixtures));
    key.push_back(qint32(numberOfChannels));
    key.push_back(qint32(textures.size()));
    for (long f = 1; f <= numberOfFixtures; ++f) {
        const auto& matrix = std::as_const(fixtureIsMatrix);
        key.push_back(matrix.inRange(f) && matrix(f) == QLatin1String("YesMatrix"));
        for (long v :
             {at(fixturePanChannel, f), at(fixturePanFineChannel, f), at(fixtureTiltChannel, f),
              at(fixtureTiltFineChannel, f), at(fixtureDimmerChannel, f), at(fixtureShutterChannel, f),
              at(fixtureGoboRotationChannel, f), at(fixtureLightClass, f), at(fixtureStartChannel, f)})
            key.push_back(qint32(v));
    }
    if (key == planKey_) return;
    // Swapping keeps the old key's storage as the next scratch buffer, so repeated comparisons
    // need not allocate afresh.
    planKey_.swap(key);
    for (long f = 1; f <= numberOfFixtures; ++f) {
        plans[size_t(f)] = planFor(f);
        // A new plan can point to other channels while no level moved, so the fixture must be
        // tested on the next tick regardless.
        sent[size_t(f)].recheck = true;
    }
}

qint32 Scene::shutterSent(long f, qint32 v) const {
    const bool strobe = size_t(f) < plans.size() ? plans[size_t(f)].strobeRateShutter : false;
    return strobe && v == 0 ? 255 : v;
}

// Starts from white, replaces it with the mixing channels, then filters it by cyan, magenta and
// yellow and by the wheel colour. Red 100 and amber 80 give 180, 60, 0; a wheel at 0x808080 scales
// that to 90, 30, 0. The result is packed with red in the low byte.
long Scene::beamColour(long f) const {
    const Plan& p = plans[size_t(f)];
    double r = 255, g = 255, b = 255;
    if (p.mixes) {
        // White adds to all three; amber is a warm orange.
        const double w = level(p.white), a = level(p.amber);
        r = level(p.red) + w + a;
        g = level(p.green) + w + 0.75 * a;
        b = level(p.blue) + w;
    }
    if (p.subtractive) {
        r *= (255 - level(p.cyan)) / 255.0;
        g *= (255 - level(p.magenta)) / 255.0;
        b *= (255 - level(p.yellow)) / 255.0;
    }
    const long wheel = sent[size_t(f)].wheelColour;
    r *= (wheel & 0xFF) / 255.0;
    g *= ((wheel >> 8) & 0xFF) / 255.0;
    b *= ((wheel >> 16) & 0xFF) / 255.0;
    // Clamped only here, after the filters: red 255 plus white 255 is 510, and a half-grey wheel
    // still leaves it at full 255.
    auto byte = [](double v) { return long(std::clamp(platform::roundHalfEven(v), 0.0, 255.0)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

void Scene::updateFixtureColourAndGobo(long f) {
    const Plan& p = plans[size_t(f)];
    Sent& st = sent[size_t(f)];
    // The walk relies on ranges in rising order. With 10..20 and 30..40, level 25 falls below 30
    // and turns grey, while 45 passes both and keeps the colour. A range whose name is not a
    // number keeps it too.
    if (p.wheel > 0) {
        const qint32 L = level(p.wheel);
        if (L != st.colour) {
            // Below a range is between colours: mid grey; above the last
            // named range the wheel keeps what it showed.
            for (const Plan::Range& r : p.wheelRanges) {
                if (L < r.from) {
                    st.wheelColour = 0x808080;
                    break;
                }
                if (L <= r.too) {
                    if (r.numeric) st.wheelColour = r.value;
                    break;
                }
            }
        }
    }
    // The first range that holds the level and has a picture wins; without one the view keeps its
    // present gobo.
    if (p.gobo > 0) {
        const qint32 G = level(p.gobo);
        if (G != st.gobo)
            for (const Plan::Range& r : p.goboRanges)
                if (r.from <= G && G <= r.too && r.value > 0) {
                    control.setFixtureGobo(int(f), r.value);
                    break;
                }
    }
    // Computed after the wheel, whose colour it uses. The mixing levels are not remembered one by
    // one; comparing the packed result is what avoids sending the same colour twice.
    const long colour = beamColour(f);
    if (colour != st.beamColour) {
        control.setFixtureColour(int(f), colour);
        st.beamColour = colour;
    }
}

// Coarse and fine combine as coarse * 255 + fine: 128 and 64 give 32704. The two sent values are
// only compared here; pushFixture stores the new ones afterwards.
void Scene::pushPanOrTilt(long f, long channel, long fine, qint32& sentCoarse, qint32& sentFine, bool pan) {
    const qint32 v = level(channel);
    auto send = [&](long value) {
        if (pan)
            control.setFixturePan(int(f), value);
        else
            control.setFixtureTilt(int(f), value);
    };
    const auto& invert = std::as_const(channelInvert);
    // An inverted channel mirrors the coarse level and ignores the fine one: 0 gives 65025, 200
    // gives 14025 and 255 gives 0.
    if (invert.inRange(channel) && invert(channel)) {
        if (v != sentCoarse) send(std::abs(v - 255) * 255);
        return;
    }
    const bool fineChanged = fine > 0 && level(fine) != sentFine;
    if (v != sentCoarse || fineChanged) send(fine < 1 ? v * 255 : v * 255 + level(fine));
}

// Compares each level with the one last sent, sends the differences and then records the levels.
// The dimmer comes before the colour step, because it may set the wheel colour which that step
// reads.
void Scene::pushFixture(long f) {
    const Plan& p = plans[size_t(f)];
    Sent& st = sent[size_t(f)];
    if (st.force) {
        // A level no channel has: every value goes out again.
        st.pan = st.panFine = st.tilt = st.tiltFine = st.dimmer = st.shutter = st.colour = st.gobo = -1;
        st.beamColour = -1;
    }
    // Pan and tilt go out only when the fixture has both channels.
    if (p.pan != 0 && p.tilt != 0) {
        pushPanOrTilt(f, p.pan, p.panFine, st.pan, st.panFine, true);
        pushPanOrTilt(f, p.tilt, p.tiltFine, st.tilt, st.tiltFine, false);
    }
    if (p.dimmer != 0) {
        const qint32 v = level(p.dimmer);
        // With the default factor 0.45, a level of 200 goes out as 90. The comparison uses the raw
        // level, so a changed factor alone is not noticed; setFogDensity resets the stored level
        // for that.
        if (v != st.dimmer) {
            control.setFixtureIntensity(int(f),
                                        int(platform::roundHalfEven(double(beamIntensityFactor) * v)));
            if (p.dimmerColour && p.dimmerRange.from <= v && v <= p.dimmerRange.too)
                st.wheelColour = p.dimmerRange.value;
        }
    } else if (!st.noDimmerIntensity) {
        // Without a dimmer the beam is at full; it goes out once, and again
        // only when the fog changes the factor.
        control.setFixtureIntensity(int(f), int(platform::roundHalfEven(double(beamIntensityFactor) * 255)));
        st.noDimmerIntensity = true;
    }
    if (p.shutter > 0 && level(p.shutter) != st.shutter)
        control.setFixtureShutter(int(f), shutterSent(f, level(p.shutter)));
    try {
        updateFixtureColourAndGobo(f);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in 3D visualizer:") + QString::fromUtf8(e.what()) +
                     QStringLiteral(" ,try Restarting Application to resolve"));
    }
    // Recorded last, since the tests above need the previous values. It also happens after a
    // caught error, so the message does not return on every tick while the levels stand still. Raw
    // levels are kept, so a shutter at 0 that went out as 255 is stored as 0.
    st.pan = level(p.pan);
    st.panFine = level(p.panFine);
    st.tilt = level(p.tilt);
    st.tiltFine = level(p.tiltFine);
    st.dimmer = level(p.dimmer);
    st.shutter = level(p.shutter);
    st.colour = level(p.wheel);
    st.gobo = level(p.gobo);
    st.force = st.recheck = false;
}

// One tick of the view. The plans are refreshed first, which also sizes the stores that the loop
// indexes.
void Scene::pushFixtureStates() {
    refreshPlans();
    for (long f = 1; f <= numberOfFixtures; ++f) {
        const Plan& p = plans[size_t(f)];
        if (!p.shown) continue;
        const Sent& st = sent[size_t(f)];
        // Only a fixture whose levels moved (or that is asked to) is pushed.
        bool changed = st.force || st.recheck || (p.dimmer == 0 && !st.noDimmerIntensity);
        for (long c = p.lo; !changed && c <= p.hi; ++c)
            changed = level(c) != lastLevels_[size_t(c)];
        if (changed) pushFixture(f);
        // Runs whether or not a level changed, because a steady speed level must keep the gobo
        // turning. Each tick adds level * 0.05, so 100 adds 5; once the angle has reached 360 it
        // restarts at 0.
        const qint32 rot = level(p.goboRotation);
        if (p.goboRotation > 0 && rot > 0 && visualizerChannelState.inRange(f)) {
            float& a = visualizerChannelState(f);
            if (a >= 360)
                a = 0;
            else
                a += float(rot * 0.05);
            control.setGoboRotation(int(f), a);
        }
    }
    if (autoRotateOn) {
        autoRotateAngle = autoRotateAngle > 360 ? 1 : autoRotateAngle + 1;
        // Calls setCamera rather than orient, which would switch the auto rotation off.
        setCamera(10, autoRotateAngle, 0);
    }
    // The change tests of the next tick compare with this tick's levels,
    // whether or not they were sent.
    const auto& levels = std::as_const(dmxValues);
    // The copy stops at the shortest of the show's channel count, the level array and the store.
    // Offsetting by lbound makes channel 1 the first value copied whether the array starts at 0 or
    // 1, and channel 1 must be in range for that pointer to be valid.
    const long n = std::min({long(numberOfChannels), levels.ubound(), long(lastLevels_.size()) - 1});
    if (n >= 1 && levels.inRange(1))
        std::copy(levels.data() + (1 - levels.lbound()), levels.data() + (n + 1 - levels.lbound()),
                  lastLevels_.begin() + 1);
}

// The reset comes first so that it cannot undo the angles set after it.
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
    // Written as a negated range test so that a value that is not a number also becomes 20; 0 and
    // 1000 are outside as well.
    for (float* v : {&height, &width, &length})
        if (!(*v > 0 && *v < 1000)) *v = 20;
    control.setRoomHeight(height);
    control.setRoomWidth(width);
    control.setRoomDepth(length);
    // buildScene passes these members themselves, in which case the corrections have already
    // reached them.
    roomLength = length;
    roomHeight = height;
    roomWidth = width;
    control.refresh();
}

// Moves fixtures already in the view instead of adding them. Each axis falls back to the stage
// plot by itself when its stored value is 0. The half screen is subtracted only from the plot's
// value, so both sources fit the same formula.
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

// Puts each fixture back to the circle at once; the forced push then sends the gobo its level
// selects, along with the other values.
void Scene::setBeamQualityAll(int quality) {
    beamQuality = quality;
    for (long f = 1; f <= numberOfFixtures; ++f)
        control.setBeamQuality(int(f), quality);
    // The next push sends everything again.
    for (Sent& s : sent)
        s.force = true;
    for (long f = 1; f <= numberOfFixtures; ++f)
        control.setFixtureGobo(int(f), 1);
}

void Scene::setFogDensity(float factor) {
    beamIntensityFactor = factor;
    // Every lit fixture's intensity goes out again with the new factor.
    for (Sent& s : sent) {
        // A lit fixture now differs from the stored 0 and is sent again, while a dark one needs
        // nothing, as 0 times any factor is still 0. The recheck is required because the channel
        // levels themselves have not moved.
        s.dimmer = 0;
        s.noDimmerIntensity = false;
        s.recheck = true;
    }
}

void Scene::setShadows(bool on) {
    shadowsOn = on;
    control.setShadows(on ? 1 : 0);
    control.refresh();
}

} // namespace visualizer
