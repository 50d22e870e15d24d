// Writing a playback's cue list to its sequence file: the full save, the
// update save and the two in-place rewrites. Every write builds the whole file
// in memory and replaces the old one through a temporary file beside it, so a
// failed save leaves the old file whole.
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/StepEvents.h"

#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/BeatDetector.h"
#include "core/services/ButtonScreen.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/TickPump.h"

#include <QDir>
#include <limits>
#include <QFileInfo>
#include <algorithm>

namespace playback {

namespace {

using OwnerT = std::remove_reference_t<decltype(ZLC1::channelOwner(1))>;

long showUniverses() {
    return ZLC1::numberOfChannels / ZLC1::channelsPerUniverse;
}

bool isPanOrTilt(const QString& p) {
    return p.left(3) == QLatin1String("pan") || p.left(4) == QLatin1String("tilt");
}

bool isFileAccessError(const std::exception& ex) {
    const auto* pe = dynamic_cast<const platform::Error*>(&ex);
    if (!pe) return false;
    switch (pe->number()) {
    case platform::ErrBadFileName:
    case platform::ErrFileNotFound:
    case platform::ErrDiskFull:
    case platform::ErrPermissionDenied:
    case platform::ErrPathFileAccess:
    case platform::ErrPathNotFound:
        return true;
    default:
        return false;
    }
}

QString existingFile(const QString& path) {
    if (path.trimmed().isEmpty()) return QString();
    const QString found = platform::findCaseInsensitive(path);
    const QFileInfo fi(found);
    return fi.exists() && fi.isFile() ? found : QString();
}

} // namespace

QString PlaybackOps::showFolder() {
    const QString show = libParsePath::parsePath(ZLC1::showFileName, 4);
    // The show's and the page's names become folders: they must be plain
    // names inside "Sequences".
    const QString folder = platform::inProgramFolder(QStringLiteral("Sequences"));
    if (show.isEmpty()) return folder;
    if (!platform::isSafeName(show)) platform::raise(platform::ErrBadFileName, show);
    return platform::resolveInside(folder, show);
}

QString PlaybackOps::pageFolder() {
    const QString page = services::buttonScreen().currentPage();
    QString folder = showFolder();
    if (!page.isEmpty()) {
        if (!platform::isSafeName(page)) platform::raise(platform::ErrBadFileName, page);
        folder = platform::resolveInside(folder, page);
    }
    return folder;
}

// The universe blocks (step value records and trailers) as the full save
// writes them. The full save (forRewrite false) mends stored values outside
// 0..255 to 0, releases the channels its filters drop and sets the trigger
// mode; the in-place rewrite changes nothing of the playback.
QByteArray PlaybackOps::mainRecords(bool forRewrite, const QString& trigger, long playbackText, long saveMode,
                                    const QStringList& collection, QString& stage) {
    const long U = showUniverses();
    const long n = std::min<long>(e.channelCount(), ZLC1::numberOfChannels);
    const int me = e.myPlaybackNumber;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(U * (e.maxSteps + 1) * zsq::recordSize));
    zsq::SequenceRecord rec;
    rec.fadeFlag = e.useSequenceFadeTime ? -1 : 0;
    rec.motionFadeFlag = e.useMotionfade ? -1 : 0;
    rec.setPlaybackText(QString::number(playbackText));
    rec.universeTotal = 0;
    for (long d = 0; d < U; ++d) {
        for (long s = 1; s <= e.maxSteps; ++s) {
            rec.stepCount = static_cast<int16_t>(platform::checkedInt16(e.maxSteps));
            for (long i = 1; i <= zsq::levelCount; ++i) {
                const long c = d * zsq::levelCount + i;
                if (c > n) break;
                stage = QString::number(c);
                if (ZLC1::channelOwner(c) != me) continue;
                uint8_t& byte = rec.levelBytes[static_cast<size_t>(i - 1)];
                int32_t v = e.chaserValue(c, s);
                if (v < 0 || v > 255) {
                    v = 0;
                    if (!forRewrite) e.setChaserValue(c, s, 0);
                }
                const QString& prop = ZLC1::channelProperty(c);
                auto release = [&](bool dark) {
                    byte = 0;
                    if (forRewrite) return;
                    if (dark) ZLC1::dmxValues(c) = 0;
                    ZLC1::channelOwner(c) = 0;
                };
                if (!forRewrite && !collection.isEmpty()) {
                    if (collection.contains(prop)) {
                        byte = static_cast<uint8_t>(v);
                        ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
                    } else {
                        release(true);
                    }
                } else if (forRewrite || saveMode <= 0) {
                    byte = static_cast<uint8_t>(v);
                    stage += QStringLiteral(":1");
                } else if (saveMode == 1) {
                    if (isPanOrTilt(prop)) {
                        byte = static_cast<uint8_t>(v);
                        stage += QStringLiteral(":2");
                    } else {
                        release(false);
                        stage += QStringLiteral(":3");
                    }
                } else if (saveMode == 2) {
                    if (!isPanOrTilt(prop)) {
                        byte = static_cast<uint8_t>(v);
                        stage += QStringLiteral(":4");
                    } else {
                        release(false);
                        stage += QStringLiteral(":5");
                    }
                }
                stage += QStringLiteral(":6");
            }
            rec.trailerFlag = 0;
            rec.setSceneName(e.sceneNames(s));
            rec.sceneTime = e.sceneTimes(s);
            out += zsq::encode(rec);
        }
        for (long i = 1; i <= zsq::levelCount; ++i) {
            const long c = d * zsq::levelCount + i;
            rec.levelBytes[static_cast<size_t>(i - 1)] = (c <= n && ZLC1::channelOwner(c) == me) ? 255 : 0;
        }
        rec.trailerFlag = -1;
        rec.fadeFlag = e.fadeFromCurrentScene ? -1 : 0;
        rec.sceneTime = e.fadeFromCurrentFadeUpTime;
        rec.setSceneName(zsq::fadeDownText(e.fadeFromCurrentFadeDownTime));
        stage = QStringLiteral("4");
        if (!forRewrite) setAutoTrigger(trigger.toLong(), false);
        rec.setPlaybackText(trigger);
        rec.universeTotal = static_cast<int32_t>(U);
        out += zsq::encode(rec);
        rec.levelBytes.fill(0);
    }
    return out;
}

void PlaybackOps::appendStepRecords(QByteArray& bytes) const {
    const long U = showUniverses();
    for (long s = 1; s <= e.maxSteps; ++s) {
        zsq::StepRecord r;
        r.fadeUpTime = e.fadeUpTimes(s);
        r.fadeDownTime = e.fadeDownTimes(s);
        r.delayUpTime = e.delayUpTimes(s);
        r.delayDownTime = e.delayDownTimes(s);
        r.followTime = e.followTimes(s);
        r.nextScene = e.nextScenes(s);
        r.spareFlag = -1;
        r.waitFlag = e.waitForGo(s) ? -1 : 0;
        r.setMarker();
        r.setCommand(e.sceneCommands(s));
        bytes += zsq::encode(r);
    }
    // The closing record: the last trailer with zero levels.
    {
        platform::FieldReader in(bytes);
        in.seek(zsq::recordOffset(zsq::trailerRecord(e.maxSteps, U)));
        zsq::SequenceRecord closing = zsq::readSequenceRecord(in);
        closing.levelBytes.fill(0);
        bytes += zsq::encode(closing);
    }
}

void PlaybackOps::writeSequenceCopy(const QString& file) {
    const long t = getTriggerType();
    const QString T = t == 3 ? QStringLiteral("0") : t == 2 ? QStringLiteral("2") : QStringLiteral("1");
    QString stage;
    // Written as a rewrite would be: the playback, its owners and its file
    // name stay as they are.
    QByteArray bytes = mainRecords(true, T, e.myPlaybackNumber, 0, {}, stage);
    appendStepRecords(bytes);
    platform::writeFileAtomically(file, bytes);
    uqf::writeFile(uqf::eventFileOf(file), presetEvents ? *presetEvents : EventStore(), e.maxSteps);
}

bool PlaybackOps::saveSequence(bool DoNotAskMe, long playBackToSaveTo, const QString& autoPlay, long saveMode,
                               const QString& fileNameOverride, bool updateOnly,
                               const QStringList& theCollection) {
    QString stage;
    const QString before = e.theSequenceFilename;
    try {
        const QString folder = pageFolder();
        if (!QDir().mkpath(folder)) platform::raise(platform::ErrPathFileAccess, folder);
        stage = QStringLiteral("1");

        QString F;
        if (fileNameOverride.isEmpty()) {
            F = e.theSequenceFilename;
        } else if (MainState::FileExists(fileNameOverride) || QFileInfo(fileNameOverride).isAbsolute()) {
            // A full path is the file itself, whether it exists yet or not.
            F = fileNameOverride;
        } else if (saveMode >= -1) {
            // A bare name becomes a file of the folder: it must be a plain name.
            if (!platform::isSafeName(fileNameOverride))
                platform::raise(platform::ErrBadFileName, fileNameOverride);
            const QString base = saveMode == -1 ? showFolder() : folder;
            F = platform::resolveInside(base, fileNameOverride + QStringLiteral(".ZSQ"));
        }
        stage = QStringLiteral("2");

        if (!DoNotAskMe) {
            F = host::saveFileDialog(QStringLiteral("Save Sequence File"), folder, QStringLiteral("(*.ZSQ)"),
                                     F);
            if (F.isEmpty()) return false; // Cancel saves nothing
        }
        if (F.isEmpty()) platform::raise(platform::ErrBadFileName);

        bool replacement = false;
        if (!updateOnly && MainState::FileExists(F)) {
            if (host::msgBox(QStringLiteral("Button Name Already Exists, would you like to replace the "
                                            "current Sequence Button"),
                             platform::vbYesNo) != platform::vbYes)
                return false;
            // The old file stays until the new one replaces it.
            replacement = true;
        }
        stage = QStringLiteral("3");

        const QString T = autoPlay == QLatin1String("1")   ? QStringLiteral("1")
                          : autoPlay == QLatin1String("0") ? QStringLiteral("0")
                                                           : QStringLiteral("2");
        // The bytes are made on this thread: they start just after a tick, so
        // they are done before the next one is due.
        platform::TickPump::keepTheNextTick(std::numeric_limits<double>::infinity());
        QByteArray bytes = mainRecords(false, T, playBackToSaveTo, saveMode, theCollection, stage);
        stage = QStringLiteral("5");
        appendStepRecords(bytes);
        // Flushed to the disk while the tick goes on: the fades do not stand still for it.
        platform::TickPump::whileTicking([&] { platform::writeFileAtomically(F, bytes); });
        stage = QStringLiteral("6");

        saveStepEvents(F);
        e.theSequenceFilename = F;
        services::buttonScreen().unloadSequenceProperties();
        ZLC1::sequenceChanged = false; // only once the file is in place
        stage = QStringLiteral("7");
        if (!replacement) services::buttonScreen().saveNewButtonPosition(libParsePath::parsePath(F, 4));
        if (saveMode == -1 && !fileNameOverride.isEmpty()) e.theSequenceFilename = before;
        return true;
    } catch (const std::exception& ex) {
        if (isFileAccessError(ex))
            host::msgBox(QStringLiteral("Error Saving Sequence: ") + errorText(ex));
        else
            host::msgBox(QStringLiteral("Sequence Not Recognized Error Caught At: ") + stage +
                         QStringLiteral(" Description:") + errorText(ex));
        return false;
    }
}

void PlaybackOps::updateSave() {
    if (!MainState::FileExists(e.theSequenceFilename)) return;
    const long t = getTriggerType();
    const QString T = t == 3 ? QStringLiteral("0") : t == 2 ? QStringLiteral("2") : QStringLiteral("1");
    const QString file = e.theSequenceFilename;
    if (!saveSequence(true, e.myPlaybackNumber, T, 0, file, true, {})) return;
    // A button that has a picture gets it composed afresh for what it now does.
    const QFileInfo saved(file);
    services::buttonScreen().updateButtonPicture(saved.path() + QLatin1Char('/') + saved.completeBaseName(),
                                                 e.myPlaybackNumber);
}

void PlaybackOps::clkSaveChangesToSequence_Click() {
    services::buttonScreen().openSequencePropertiesFor(e.myPlaybackNumber);
}

// True when the file on disk was written with the playback's step count and
// the show's universe count, so records rewritten in place line up with its own.
bool PlaybackOps::rewriteCountsMatch(const QByteArray& file) const {
    try {
        const zsq::Counts c = zsq::checkCounts(file);
        return c.steps == e.maxSteps && c.universes == showUniverses() &&
               c.records >= zsq::recordCount(c.steps, c.universes);
    } catch (const platform::Error&) {
        return false;
    }
}

void PlaybackOps::saveUseSequenceFadetime() {
    const QString path = existingFile(e.theSequenceFilename);
    if (path.isEmpty()) return;
    try {
        QByteArray file = zsq::readFile(path);
        if (!rewriteCountsMatch(file)) {
            // The records would not line up with the file's: write it whole.
            updateSave();
            return;
        }
        QString stage;
        const QString T = optMode == 0 ? QStringLiteral("1") : QStringLiteral("2");
        const QByteArray main = mainRecords(true, T, e.myPlaybackNumber, 0, {}, stage);
        file.replace(0, main.size(), main);
        platform::writeFileAtomically(path, file);
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error Saving Sequence: ") + errorText(ex));
    }
}

void PlaybackOps::SaveUseSequenceFadetimeShort() {
    const QString path = existingFile(e.theSequenceFilename);
    if (!path.isEmpty()) {
        try {
            QByteArray file = zsq::readFile(path);
            // The file's own counts place the trigger text on its last
            // trailer, whatever the show's universe count is now.
            const zsq::Counts c = zsq::checkCounts(file);
            if (c.universes < 1)
                platform::raise(platform::ErrBadFormat, QStringLiteral("no universe trailer"));
            const qint64 at = zsq::triggerTextOffset(c.steps, c.universes);
            if (at + zsq::playbackTextWidth > file.size()) platform::raise(platform::ErrInputPastEnd);
            zsq::SequenceRecord r;
            r.setPlaybackText(optMode == 0 ? QStringLiteral("1") : QStringLiteral("2"));
            file.replace(at, zsq::playbackTextWidth, r.playbackText);
            platform::writeFileAtomically(path, file);
        } catch (const std::exception& ex) {
            host::msgBox(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ") + errorText(ex));
        }
    }
    if (const auto bpm = services::beatDetector().detectedBpm()) bpmTimer.resetBPM(float(*bpm));
}

} // namespace playback
