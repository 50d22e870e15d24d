/*
 * Copies the selected fixture's channel values, either as one scene or as a run of steps, and
 * writes them back to the selected fixture in the current playback. Both copies are indexed from 1
 * by the channel's position within the fixture, so they can be pasted at another start channel,
 * but only when the light class equals the copied one. The menu entries reach four thin paste
 * commands that share pasteScene and pasteSequence, differing in whether pan and tilt are
 * included. Values go to the playback through the frame's routes, while the engine's priority
 * check decides who owns a channel.
 */
#include "shell/FixtureClipboard.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsolePanel.h"

#include <QAction>
#include <QMenu>

using namespace ZLC1;

namespace shell {

namespace {

frame::PlaybackRoutes& routes() {
    return frame::routes();
}

long fixtureChannelCount() {
    return lightClasses(currentLightClass).ChannelsUsed;
}

// The clipboards hold 32 channels and 300 steps: reaching past them is the
// subscript error a paste reports.
void checkBounds(long k, long step, bool withStep) {
    // The step counts only when withStep is set, so a scene paste may pass 0 for it.
    if (k < 1 || k > FixtureClipboard::kChannels ||
        (withStep && (step < 1 || step > FixtureClipboard::kSteps)))
        platform::raise(platform::ErrSubscript);
}

void emptyEventStore() {
    // The store may not exist yet, in which case there is nothing to empty.
    if (auto& store = playback::eventCollection()) store->clear();
}

} // namespace

// Matches by prefix after trimming and in lower case only: "pan fine" and "tilt" count, "span"
// does not.
bool isPanOrTiltChannel(long channel) {
    const QString name = channelProperty(channel).trimmed();
    return name.left(3) == QLatin1String("pan") || name.left(4) == QLatin1String("tilt");
}

FixtureClipboard& FixtureClipboard::instance() {
    static FixtureClipboard c;
    return c;
}

// Takes the live output values, not the playback's recorded ones. With start channel 101 and 8
// channels, 101 to 108 go to slots 1 to 8; channels past the 32nd are left out.
void FixtureClipboard::copyFixtureScene() {
    if (currentLightClass <= 0) return;
    const long n = std::min<long>(fixtureChannelCount(), kChannels);
    for (long k = 1; k <= n; ++k) {
        scene_[size_t(k)] = dmxValues(currentStartChannel + k - 1);
        copiedLightClass = currentLightClass;
    }
}

// Reads the steps recorded in the current playback, unlike the scene copy, which takes the live
// output.
void FixtureClipboard::copyFixtureSequence() {
    if (currentLightClass <= 0) return;
    frmPlayBackManager& f = frmPlayBackManager::instance();
    const long n = std::min<long>(fixtureChannelCount(), kChannels);
    for (long k = 1; k <= n; ++k) {
        const long steps = std::min<long>(f.getMaxSteps(currentPlayback), kSteps);
        for (long s = 1; s <= steps; ++s)
            sequence_[size_t(s)][size_t(k)] =
                routes().sendChaserValueFromPlayback(currentStartChannel + k - 1, s, currentPlayback);
    }
    copiedLightClass = currentLightClass;
    copiedStepCount = f.getMaxSteps(currentPlayback);
}

void FixtureClipboard::pasteScene(bool withPanAndTilt) {
    // Without a fixture, only the full paste goes on, and then just for the two step commands at
    // its end.
    if (!withPanAndTilt && currentLightClass <= 0) return;
    try {
        if (currentLightClass > 0) {
            if (currentLightClass == copiedLightClass) {
                const long n = fixtureChannelCount();
                for (long k = 1; k <= n; ++k) {
                    const long ch = currentStartChannel + k - 1;
                    if (!withPanAndTilt && isPanOrTiltChannel(ch)) continue;
                    // Raises at the 33rd channel of a larger fixture; the 32 before it have
                    // already been pasted, and the handler below reports the error.
                    checkBounds(k, 0, false);
                    const long value = scene_[size_t(k)];
                    const long s = routes().thecurrentStep(currentPlayback);
                    // The playback's current step receives the value whatever the priority check
                    // says; that check governs only the live output and the ownership below.
                    routes().recieveChaserValueData(ch, s, int32_t(value), currentPlayback, false);
                    const bool mayTake = services::playbackEngine().checkPriorities(ch, false);
                    // The full paste changes the output only where the priority check allows it,
                    // while the paste without pan and tilt writes it regardless. Ownership needs
                    // the check in both cases.
                    if (!withPanAndTilt || mayTake) dmxValues(ch) = qint32(value);
                    if (mayTake) channelOwner(ch) = currentPlayback;
                }
            }
            emptyEventStore();
        }
        if (!withPanAndTilt) return;
        // One step forward and one back, through the same handlers as the panel's step buttons.
        StepFoward_Click();
        StepPrevious_Click();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error pasting Scene:") + errorText(e));
    }
}

void FixtureClipboard::pasteSequence(bool withPanAndTilt) {
    if (currentLightClass <= 0) return;
    try {
        const bool fromCurrent =
            platform::msgBox(QStringLiteral("Would you like to paste Sequence starting on current step?"),
                             platform::vbYesNo) == platform::vbYes;
        // Added to each stored step number: with an offset of 4, stored step 1 is written to step
        // 5. Answering no gives 0, so steps keep their own numbers.
        const long offset = fromCurrent ? routes().returnCurrentStep(currentPlayback) : 0;
        const long steps = frmPlayBackManager::instance().getMaxSteps(currentPlayback);
        if (currentLightClass == copiedLightClass) {
            const long n = fixtureChannelCount();
            for (long k = 1; k <= n; ++k) {
                const long ch = currentStartChannel + k - 1;
                const bool skip = !withPanAndTilt && isPanOrTiltChannel(ch);
                for (long s = 1; s <= steps && !skip; ++s) {
                    // Tests the stored step before the offset is added, since that is the index
                    // into the clipboard; step 301 raises and ends the paste.
                    checkBounds(k, s, true);
                    routes().recieveChaserValueData(ch, s + offset, int32_t(sequence_[size_t(s)][size_t(k)]),
                                                    currentPlayback, false);
                }
                if (services::playbackEngine().checkPriorities(ch, false)) channelOwner(ch) = currentPlayback;
                emptyEventStore();
            }
        }
        if (fromCurrent) {
            int total = int(steps + copiedStepCount);
            routes().setMaxStepsValue(currentPlayback, total);
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error trying to paste data:") + errorText(e));
    }
}

void FixtureClipboard::pasteFixtureScene() {
    pasteScene(true);
}
void FixtureClipboard::pasteFixSceneWithoutPanAndTilt() {
    pasteScene(false);
}
void FixtureClipboard::pasteFixtureSequence() {
    pasteSequence(true);
}
void FixtureClipboard::pasteFixSeqWithoutPanAndTilt() {
    pasteSequence(false);
}

void installFixtureClipboard(QMenu& editfixture) {
    struct Entry {
        const char* name;
        const char* caption;
        void (FixtureClipboard::*command)();
    };
    static const Entry entries[] = {
        {"copyfixturescene", "Copy Fixture Scene", &FixtureClipboard::copyFixtureScene},
        {"copyfixturesequence", "Copy Fixture Sequence", &FixtureClipboard::copyFixtureSequence},
        {"pastefixturescene", "Paste Fixture Scene", &FixtureClipboard::pasteFixtureScene},
        {"pastefixscenewopanandtilt", "Paste Fixture Scene w/o Pan&&Tilt",
         &FixtureClipboard::pasteFixSceneWithoutPanAndTilt},
        {"pastefixturesequence", "Paste Fixture Sequence", &FixtureClipboard::pasteFixtureSequence},
        {"pastefixseqwopanandtilt", "Paste Fixture Sequence w/o Pan/Tilt",
         &FixtureClipboard::pasteFixSeqWithoutPanAndTilt},
    };
    // With fewer than three entries in the menu this is null, and the insertions below then append
    // at the end.
    QAction* before = editfixture.actions().value(2); // after SOLO and Rename
    editfixture.insertSeparator(before);
    for (const Entry& e : entries) {
        auto* a = new QAction(QLatin1String(e.caption), &editfixture);
        a->setObjectName(QLatin1String(e.name));
        // Each entry goes in front of the same action, so the menu shows them in the table's
        // order, below the separator.
        editfixture.insertAction(before, a);
        auto command = e.command;
        QObject::connect(a, &QAction::triggered, &editfixture,
                         [command] { (FixtureClipboard::instance().*command)(); });
    }
}

} // namespace shell
