// The 65 ms simulation: icons and matrix cells follow the output levels.
// A channel is looked at again only when its level differs from the level
// last shown (displayedValues), so an idle rig costs one block copy a tick.
#include "patch/fixture.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "fixtures/ClsFixture.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

namespace {

bool isMatrixPixel(long f) {
    return ZLC1::fixtureIsMatrix(f) == QLatin1String("YesMatrix");
}

// The display colour kept at a channel (0 for none).
int32_t displayColourAt(long channel) {
    return std::as_const(ZLC1::channelDisplayColor)(channel);
}

} // namespace

void fixture::reportTickFailure(const QString& description) {
    // Reached from a timer: a box that does not block, once while the same
    // failure repeats.
    if (description == lastTickFailure_) return;
    lastTickFailure_ = description;
    platform::notify(QStringLiteral("Error in Fixture Timer, We are trying to resolve the issue press retry "
                                    "to continue or cancel: ") +
                     description);
}

void fixture::Simulation_timer_Timer() {
    long n = ZLC1::numberOfFixtures;
    if (iconCount() - 1 < n) return;
    // Once a range scan has met a named range, a failing step is passed over.
    bool resumeNext = false;
    const QString images = platform::programFolder() + QStringLiteral("/images/");
    try {
        for (long f = 1; f <= n; ++f) {
            try {
                long cls = ZLC1::fixtureLightClass(f);
                long start = ZLC1::fixtureStartChannel(f);
                if (cls == 0 || start == 0) {
                    // Not patched completely: leave this icon alone and say so once.
                    if (reportedUnpatched_.insert(f).second)
                        platform::notify(
                            QStringLiteral("Fixture ") + QString::number(f) +
                            QStringLiteral(" has no fixture profile or start channel, its icon is not "
                                           "updated."));
                    continue;
                }
                reportedUnpatched_.erase(f);
                ClsFixture& L = ZLC1::lightClasses(cls);
                if (isMatrixPixel(f)) {
                    if (ZLC1::fixtureMatrixName(f) == currentFixtureLayer)
                        drawMatrixCell(ZLC1::fixtureMatrixColumn(f) - 1, ZLC1::fixtureMatrixRow(f) - 1,
                                       displayColourAt(start + L.redChannel), icon(f).isSelected());
                    continue;
                }
                FixtureIcon& ic = icon(f);
                if (ZLC1::fixtureIsColorMixer(f)) {
                    if (L.rgbFixture)
                        ic.changeColor(displayColourAt(start + L.redChannel));
                    else if (L.cmyFixture)
                        ic.changeColor(displayColourAt(start + L.cyanChannel));
                }
                for (long k = 0; k < L.ChannelsUsed; ++k) {
                    try {
                        long ch = start + k;
                        int c = int(k + 1);
                        long level = ZLC1::dmxValues(ch);
                        if (level == long(ZLC1::displayedValues(ch)) && !callchange) continue;
                        QString a = L.Channel_prop(c).trimmed();
                        long sc = ZLC1::fixtureShutterChannel(f);
                        bool open = sc <= 0 || ZLC1::dmxValues(sc) > 0;
                        iconShutterOpen_(f) = open;
                        ic.setShutterState(open);
                        if (callchange) callchange = false;
                        for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
                            if (a == QLatin1String("dimmer"))
                                ic.changeDimmerValue(static_cast<int16_t>(level));
                            QString name = L.properties(r, c + 1).trimmed();
                            if (name.isEmpty()) break;
                            resumeNext = true;
                            bool inRange = L.from(r, c + 1) <= level && level <= L.too(r, c + 1);
                            if (!inRange) continue;
                            if (a == QLatin1String("color") || a == QLatin1String("strobe intensity") ||
                                a == QLatin1String("dimmer")) {
                                try {
                                    if (sc > 0 && !iconShutterOpen_(f))
                                        ic.setShutterState(false);
                                    else
                                        ic.changeColor(name);
                                } catch (const std::exception&) {
                                    // A colour range named with a word cannot be shown.
                                }
                                break;
                            }
                            if (a == QLatin1String("gobo")) {
                                try {
                                    ic.changeGobo(images + name);
                                } catch (const std::exception&) {
                                    if (!resumeNext) throw;
                                }
                            }
                        }
                    } catch (const std::exception&) {
                        if (!resumeNext) throw;
                    }
                }
            } catch (const std::exception&) {
                if (!resumeNext) throw;
            }
        }
    } catch (const std::exception& e) {
        reportTickFailure(errorText(e));
        return;
    }
    lastTickFailure_.clear();
    long channels = ZLC1::numberOfChannels;
    for (long ch = 1; ch <= channels; ++ch)
        ZLC1::displayedValues(ch) = ZLC1::dmxValues(ch);
    if (mouseIsDown_) ++holdTicks_;
}

void fixture::forceRefresh() {
    for (long ch = 1; ch <= ZLC1::numberOfChannels; ++ch)
        ZLC1::displayedValues(ch) = 256;
}

void fixture::changesize() {
    try {
        int v = sldrSize->value();
        for (long n = 1; n <= ZLC1::numberOfFixtures; ++n)
            icon(n).changesize(v / 100.0f, v / 100.0f);
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(),
                                           QStringLiteral("FixtureLayout"), QStringLiteral("Size"),
                                           QString::number(v));
    } catch (const std::exception&) {
    }
}
