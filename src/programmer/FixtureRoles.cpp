/*
 * Turns the names in the patch into numeric role tables and builds the stage-plot icons from the
 * same names. The layout names an icon first, findlightclass matches that name against the channel
 * names to set start channel and light class, and the role searches then walk the channel range
 * those two values span. Results pass between the steps through shared per-fixture and per-channel
 * tables, so the order of calls decides what a search sees. A name index held for the length of a
 * loop spares the look-ups a new scan of the patch for each fixture.
 */
#include "programmer/FixtureRoles.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/StagePlot.h"
#include "patch/FixtureIcon.h"
#include "patch/fixture.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QHash>
#include <QStringList>
#include <exception>
#include <vector>

using namespace ZLC1;

namespace programmer {

namespace {

const QString kMatrixPixel = QStringLiteral("YesMatrix");

bool isMatrixPixel(int f) {
    return fixtureIsMatrix(f) == kMatrixPixel;
}

// First and last absolute channel of fixture f (last < first when its light
// class has no channels).
struct Range {
    long first;
    long last;
};
// Both ends are included: start 10 with 4 channels used gives 10..13, and with 0 used gives 10..9,
// so the callers' loops make no pass. Start channel and light class must be settled before this is
// read.
Range channelsOf(int f) {
    const long start = fixtureStartChannel(f);
    const ClsFixture& lc = lightClasses(fixtureLightClass(f));
    return {start, start + lc.ChannelsUsed - 1};
}

bool isOneOf(const QString& name, const QStringList& names) {
    return names.contains(name);
}

const QStringList& colourMixerNames() {
    static const QStringList n{QStringLiteral("blue"),   QStringLiteral("green"), QStringLiteral("red"),
                               QStringLiteral("yellow"), QStringLiteral("cyan"),  QStringLiteral("magenta")};
    return n;
}
const QStringList& goboRotationNames() {
    static const QStringList n{QStringLiteral("rotating gobo"), QStringLiteral("gobospin"),
                               QStringLiteral("gobo rotation"), QStringLiteral("goborot")};
    return n;
}
const QStringList& rgbNames() {
    static const QStringList n{QStringLiteral("red"),  QStringLiteral("green"),  QStringLiteral("blue"),
                               QStringLiteral("red1"), QStringLiteral("green1"), QStringLiteral("blue1"),
                               QStringLiteral("red2"), QStringLiteral("green2"), QStringLiteral("blue2"),
                               QStringLiteral("red3"), QStringLiteral("green3"), QStringLiteral("blue3")};
    return n;
}
const QStringList& whiteAmberNames() {
    static const QStringList n{QStringLiteral("white"), QStringLiteral("white1"), QStringLiteral("white2"),
                               QStringLiteral("amber")};
    return n;
}
const QStringList& subtractiveNames() {
    static const QStringList n{QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")};
    return n;
}

int errorNumber(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) return pe->number();
    return 0;
}

// The stage plot is not repainted while its icons are rebuilt.
class RedrawSuspended {
  public:
    explicit RedrawSuspended(QWidget& w) : w_(w) { w_.setUpdatesEnabled(false); }
    // Runs on an exception too, so a failed layout cannot leave the plot unpainted.
    ~RedrawSuspended() { w_.setUpdatesEnabled(true); }
    RedrawSuspended(const RedrawSuspended&) = delete;
    RedrawSuspended& operator=(const RedrawSuspended&) = delete;

  private:
    QWidget& w_;
};

// Icon f of the stage plot, creating it (and any missing below it) first.
FixtureIcon& ensureIcon(fixture& plot, int f) {
    // Icons count from 0 and fixtures from 1, so fixture 5 needs six icons: with three present,
    // the loop adds three.
    while (plot.iconCount() <= f)
        plot.addIcon();
    return plot.icon(f);
}

} // namespace

// The patch's names, trimmed, each table read once on first use: at 63
// universes a scan of every channel for each fixture freezes a show load for
// seconds.
class PatchNames {
  public:
    struct Classes {
        long first = 0; // 0: no light class of that name
        long last = 0;
    };

    // Channels whose trimmed channelFixtureName is `name`, in channel order.
    const std::vector<long>& channelsNamed(const QString& name) {
        if (!channelsRead_) readChannels();
        static const std::vector<long> none;
        const auto it = channels_.constFind(name);
        return it == channels_.cend() ? none : *it;
    }

    // The first and last light class 1..lightClassCount whose trimmed name is `type`.
    Classes classesNamed(const QString& type) {
        if (!classesRead_) readClasses();
        // An unknown type yields a default Classes, 0 and 0, which the callers read as no match.
        return classes_.value(type);
    }

  private:
    void readChannels() {
        channels_.clear();
        for (long c = 1; c <= numberOfChannels; ++c) {
            const QString name = channelFixtureName(c).trimmed();
            if (!name.isEmpty()) channels_[name].push_back(c);
        }
        channelsRead_ = true;
    }
    void readClasses() {
        classes_.clear();
        for (long j = 1; j <= lightClassCount; ++j) {
            // The first sight of a name makes its entry with both ends 0. Classes 2 and 5 of one
            // name end as first 2, last 5; the pictures take the first, findlightclass the last.
            Classes& k = classes_[lightClasses(j).Name.trimmed()];
            if (k.first == 0) k.first = j;
            k.last = j;
        }
        classesRead_ = true;
    }

    QHash<QString, std::vector<long>> channels_;
    QHash<QString, Classes> classes_;
    bool channelsRead_ = false;
    bool classesRead_ = false;
};

namespace {

PatchNames* sharedNames = nullptr;

// The shared names while a PatchNameIndex lives, else `local`.
PatchNames& patchNames(PatchNames& local) {
    return sharedNames ? *sharedNames : local;
}

// The picture of the light class recorded on the channel that carries the
// icon's name; the first light class of that name gives it. An icon without
// a name has no such channel.
void setPictureFromChannels(FixtureIcon& ic) {
    const QString name = ic.myFixtureName.trimmed();
    if (name.isEmpty()) return;
    PatchNames local;
    PatchNames& names = patchNames(local);
    // There is no early exit: with the name on channels 5 and 20, the picture of 20 is set last
    // and stays, unless its type is blank, its class unknown or its picture name unsafe.
    for (long c : names.channelsNamed(name)) {
        if (channelFixtureType(c).isEmpty()) continue;
        const long k = names.classesNamed(channelFixtureType(c).trimmed()).first;
        if (k == 0) continue;
        const ClsFixture& lc = lightClasses(k);
        // The picture's name comes from a file: it must stay a file name
        // inside the pictures folder.
        if (platform::isSafeName(lc.iconpath))
            ic.setFixtureIcon(platform::programFolder() + QStringLiteral("/images/") + lc.iconpath);
    }
}

void placeMatrixIconsInPixelMode(fixture& plot,
                                 const std::function<void(const std::function<void()>&)>& step) {
    for (int f = 1; f <= numberOfFixtures; ++f)
        step([&] {
            if (isMatrixPixel(f)) plot.icon(f).placeInMatrixPixelMode(0, 0);
        });
}

} // namespace

PatchNameIndex::PatchNameIndex() {
    // own_ stays empty here, which tells the destructor that sharedNames is not this object's to
    // clear.
    if (sharedNames) return; // an outer index already serves
    own_ = std::make_unique<PatchNames>();
    sharedNames = own_.get();
}

PatchNameIndex::~PatchNameIndex() {
    // Cleared before the names are freed, since members are destroyed after this body; otherwise
    // the next look-up would follow a dangling pointer.
    if (own_) sharedNames = nullptr;
}

void findlightclass(int f) {
    // The icon must exist and carry its name already: the search starts from the icon's text, not
    // from fixtureName(f).
    const QString iconName = fixture::instance().icon(f).myFixtureName.trimmed();
    if (!iconName.isEmpty()) {
        PatchNames local;
        PatchNames& names = patchNames(local);
        // Later channels overwrite earlier ones: a name on 10 and 40 gives start channel 40. If
        // the type on 40 is unknown, the start still moves there while the class found through 10
        // stays.
        for (long i : names.channelsNamed(iconName)) {
            fixtureStartChannel(f) = platform::checkedInt16(i);
            const long k = names.classesNamed(channelFixtureType(i).trimmed()).last;
            if (k != 0) fixtureLightClass(f) = qint16(k);
        }
    }
    // Only a class still 0 is replaced, so a value left from an earlier run passes without a
    // message. Class 1 gives the searches that follow a channel range to read.
    if (lightClassCount >= 1 && fixtureLightClass(f) == 0) {
        fixtureLightClass(f) = 1;
        platform::msgBox(QStringLiteral("Show File May Be Corrupt! Fixture:") + fixtureName(f));
    }
}

void findifcolormixer(int f) {
    const Range r = channelsOf(f);
    for (long i = r.first; i <= r.last; ++i) {
        // Each miss writes false, so the search must stop at the first hit: for pan, red, gobo it
        // writes false, then true, and returns before gobo could undo it.
        if (isOneOf(channelProperty(i).trimmed(), colourMixerNames())) {
            fixtureIsColorMixer(f) = true;
            return;
        }
        fixtureIsColorMixer(f) = false;
    }
}

bool fixtureHasDimmer(int f) {
    try {
        return lightClasses(fixtureLightClass(f)).dimmmerChannel > 0;
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Finding Dimmer Channel: ") + errorText(e));
        return false;
    }
}

void findIfBeamHasShutter(int f) {
    // Zeroed first because the loop writes only on a match; of two shutter channels the higher one
    // stays.
    fixtureShutterChannel(f) = 0;
    fixtureGoboRotationChannel(f) = 0;
    const bool hasDimmer = fixtureHasDimmer(f);
    bool rgbMarked = false;
    const Range r = channelsOf(f);
    for (long i = r.first; i <= r.last; ++i) {
        const QString name = channelProperty(i).trimmed();
        if (name == QLatin1String("shutter")) fixtureShutterChannel(f) = qint32(i);
        if (isOneOf(name, goboRotationNames())) fixtureGoboRotationChannel(f) = qint32(i);
        // With no dimmer in the light class, red on 10, white on 11 and shutter on 12 end as true,
        // true, false. With one, red and white keep the flag they had, as cyan, magenta and yellow
        // do in either case.
        if (isOneOf(name, rgbNames())) {
            if (!hasDimmer) {
                channelFadeOut(i) = true;
                rgbMarked = true;
            }
        } else if (isOneOf(name, whiteAmberNames())) {
            if (!hasDimmer) channelFadeOut(i) = true;
        } else if (!isOneOf(name, subtractiveNames())) {
            channelFadeOut(i) = false;
        }
    }
    // When the colours fade, a channel named dimmer stays unmarked, or the light would be scaled
    // twice. White or amber alone does not set rgbMarked, so the second pass still runs for them.
    if (rgbMarked) return;
    for (long i = r.first; i <= r.last; ++i) {
        const QString name = channelProperty(i).trimmed();
        // The first pass cleared this channel, as its name is in none of the lists. The prefix
        // test also takes names such as dimmer2, while intensity must match whole.
        if (name.left(6) == QLatin1String("dimmer")) channelFadeOut(i) = true;
        if (name == QLatin1String("intensity")) channelFadeOut(i) = true;
    }
}

void findPanandTilt(int f) {
    try {
        fixturePanChannel(f) = 0;
        fixturePanFineChannel(f) = 0;
        fixtureTiltChannel(f) = 0;
        fixtureTiltFineChannel(f) = 0;
        // With no entries in the table there is no start channel to read, and the four zeros
        // stand.
        if (fixtureStartChannel.ubound() < 1) return;
        const Range r = channelsOf(f);
        for (long i = r.first; i <= r.last; ++i) {
            const QString& name = channelProperty(i);
            const qint16 channel = platform::checkedInt16(i);
            if (name == QLatin1String("pan"))
                fixturePanChannel(f) = channel;
            else if (name == QLatin1String("panfine"))
                fixturePanFineChannel(f) = channel;
            else if (name == QLatin1String("tilt"))
                fixtureTiltChannel(f) = channel;
            else if (name == QLatin1String("tiltfine"))
                fixtureTiltFineChannel(f) = channel;
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in FindPanAndTilt:") + errorText(e) +
                         QStringLiteral("findPanandTilt"));
    }
}

void findSyncChannels() {
    for (long i = 1; i <= numberOfChannels; ++i) {
        const long t = channelSyncTo(i);
        if (t < 1 || t > numberOfChannels) continue;
        // Copies the flag of channel i rather than setting true. Nothing here resets a channel
        // that is no longer named as a target, so it keeps its old value.
        channelIsSyncTarget(t) = channelSync(i);
    }
}

void fixture_layout(int start, bool doNotFind) {
    fixture& plot = fixture::instance();
    RedrawSuspended quiet(plot);
    const PatchNameIndex names;
    // Once the first fixture has been analysed, a failing step is passed
    // over so that one bad fixture or picture does not leave the rest of the
    // plot unbuilt.
    bool passOver = false;
    auto step = [&passOver](const std::function<void()>& statement) {
        if (!passOver) {
            statement();
            return;
        }
        try {
            statement();
        } catch (const std::exception&) {
        }
    };
    try {
        // Start 5 with 3 fixtures laid out covers 5, 6 and 7.
        const int last = start + fixturesLaidOut - 1;
        for (int f = start; f <= last; ++f) {
            step([&] { ensureIcon(plot, f); });
            // passOver stays false on this path, so a failure at any icon ends the layout.
            if (doNotFind) {
                step([&] { plot.icon(f).setVisible(true); });
                continue;
            }
            // Must come before findlightclass, which reads the name from the icon.
            step([&] {
                const QString name = fixtureName(f).trimmed();
                plot.icon(f).setFixtureName(name, QString::number(f));
            });
            step([&] { plot.icon(f).setToolTip(fixtureName(f).trimmed()); });
            step(
                [&] { plot.icon(f).setBackcolor(platform::toInt32(platform::val(fixtureWindowBackColor))); });
            // If the look-up fails and is passed over, this stays false and the fixture is treated
            // as an ordinary icon.
            bool matrixPixel = false;
            step([&] { matrixPixel = isMatrixPixel(f); });
            if (!matrixPixel) {
                step([&] { plot.icon(f).setTop(f + 100); });
                step([&] { plot.icon(f).setVisible(true); });
            }
            // Comes before the three searches below, whose channel range rests on the start
            // channel and class it writes.
            step([&] { findlightclass(f); });
            step([&] { findifcolormixer(f); });
            step([&] { findIfBeamHasShutter(f); });
            step([&] { findPanandTilt(f); });
            step([&] { plot.icon(f).hasDimmer = lightClasses(fixtureLightClass(f)).dimmmerChannel != 0; });
            // Set before the picture is loaded, so that a bad picture does not end the layout even
            // at the first fixture.
            passOver = true;
            if (!matrixPixel) step([&] { setPictureFromChannels(plot.icon(f)); });
        }
        if (!doNotFind) placeMatrixIconsInPixelMode(plot, step);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Fixture Layout:") + errorText(e) + QString::number(errorNumber(e)));
    }
}

void fixtureLayout(int first) {
    // Standard exceptions in the layout are reported inside it, so the stored places are applied
    // even after a layout that ended early.
    fixture_layout(first, false);
    // Placing the icons at their stored places is the stage plot's work.
    services::stagePlot().setFixturePosition();
}

// In the order of the show load, which has cleared the role tables first.
void deriveFixtureRoles(int first, int last) {
    const PatchNameIndex names;
    for (int f = first; f <= last; ++f) {
        findPanandTilt(f);
        findIfBeamHasShutter(f);
        findifcolormixer(f);
        findlightclass(f);
        // Repeated because findlightclass may have changed the channel range; the first call saw
        // the start channel and class held before.
        findPanandTilt(f);
    }
}

} // namespace programmer
