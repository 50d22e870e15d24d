#include "core/ShowIO.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/MainState.h"
#include "core/ShowReset.h"
#include "core/ShowScene.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/StagePlot.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Replacement.h"
#include "platform/TickPump.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <limits>

using namespace ZLC1;
using showfile::LightClass;
using showfile::ShowFileData;

namespace showio {

QString showNameRefusedMessage(const QString& name, const QString& characters) {
    return QStringLiteral("The show name \"%1\" cannot be used: the show file and zlc.ini keep names in "
                          "the Western European character set (Windows-1252), which has no %2. Choose a "
                          "name of the letters, digits and signs of that set and save again.")
        .arg(name, characters);
}

QString versionText() {
    // Major "." minor, and the revision written straight after the minor:
    // 2.1.5 reads "2.15" wherever the console names its version in a title.
    return QStringLiteral("%1.%2%3").arg(versionMajor).arg(versionMinor).arg(versionRevision);
}

namespace {

constexpr int errCancel = 32755; // the open dialog's "Cancel was selected."

QString zlcIni() {
    return miscGlobalFunctions::settingsFile();
}

// A folder of the program folder, found whatever its letter case; the
// console's spelling when it does not exist yet.
QString programSubfolder(const QString& name) {
    return platform::findCaseInsensitive(platform::inProgramFolder(name));
}

void setTick(bool on) {
    services::playbackFrame().setTickEnabled(on);
}
void setSimulation(bool on) {
    services::stagePlot().setSimulationTimer(on);
}
// Calls f(file item, state table, index) for the tables the file stores
// whose item numbers are first..last.
template <typename D, typename F> void forEachStored(D& d, int first, int last, F&& f) {
    using showtables::Index;
#define SHOW_FILE_TABLE(item, name, E, index, what, ...)                                                     \
    if (item >= first && item <= last) f(d.name, ZLC1::name, Index::index);
#include "core/ShowTables.def"
}

template <typename T> constexpr bool isList = false;
template <typename T> constexpr bool isList<std::vector<T>> = true;

void captureItems(ShowFileData& d, int first, int last) {
    forEachStored(d, first, last, [&](auto& item, const auto& table, showtables::Index index) {
        if constexpr (isList<std::decay_t<decltype(item)>>) {
            item.resize(static_cast<size_t>(showtables::upper(index, d.channels)));
            for (size_t i = 0; i < item.size(); ++i)
                item[i] = table(long(i) + 1);
        } else {
            item = table;
        }
    });
}

void applyItems(const ShowFileData& d, int first, int last) {
    forEachStored(d, first, last, [](const auto& item, auto& table, showtables::Index) {
        if constexpr (isList<std::decay_t<decltype(item)>>) {
            for (size_t i = 0; i < item.size(); ++i)
                table(long(i) + 1) = item[i];
        } else {
            table = item;
        }
    });
}

LightClass captureClass(const ClsFixture& c, bool slotTable) {
    LightClass l;
    l.taken = c.taken;
    l.name = c.Name;
    l.channelsUsed = c.ChannelsUsed;
    l.iconPath = c.iconpath;
    for (int ch = 1; ch <= showfile::storedChannels; ++ch) {
        l.channelProp[size_t(ch - 1)] = c.Channel_prop(ch);
        for (int r = 1; r <= showfile::storedRanges; ++r) {
            auto p = size_t(LightClass::rangeIndex(ch, r));
            l.rangeName[p] = c.properties(r, ch);
            l.rangeFrom[p] = c.from(r, ch);
            l.rangeTo[p] = c.too(r, ch);
        }
    }
    if (slotTable) {
        l.panRange = c.panRange;
        l.tiltRange = c.tiltRange;
        l.beamAngle = c.beamAngle;
        l.fixtureType = c.fixtureType;
    }
    return l;
}

// The show the next start opens: zlc.ini keeps its name in Windows-1252, so a
// name that would not read back (it would come back with "?" in place of
// what the code page lacks, naming no file) is left out, and app.log says why.
void rememberShowForNextStart() {
    if (const QString lost = platform::withoutCp1252(showFileName); !lost.isEmpty()) {
        // app.log is Windows-1252 too: the characters go there by number.
        QStringList codes;
        for (const char32_t c : lost.toUcs4())
            codes << QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
        writeAppLog(QStringLiteral("The show %1 is not named in zlc.ini as the show to open at the next "
                                   "start: zlc.ini keeps names in Windows-1252, which has no %2.")
                        .arg(showFileName, codes.join(QStringLiteral(", "))));
        return;
    }
    // Flushed to the disk while the tick goes on: a busy disk holds the
    // flush for longer than a tick may wait.
    platform::TickPump::whileTicking([file = zlcIni(), name = showFileName] {
        miscGlobalFunctions::writeIniValue(file, QStringLiteral("StartupConfig"), QStringLiteral("File"),
                                           name);
    });
}

QString statusLine() {
    return QStringLiteral("CorvantaDMX Software") + versionText() + QStringLiteral(" || Show Name: ") +
           showName;
}

void copyTree(const QString& source, const QString& target) {
    QDir src(source);
    if (!src.exists())
        platform::raise(platform::ErrPathNotFound, QStringLiteral("Path not found: ") + source);
    if (!QDir().mkpath(target))
        platform::raise(platform::ErrPathFileAccess, QStringLiteral("Cannot create ") + target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QString rel = src.relativeFilePath(path);
        QString dst = target + QLatin1Char('/') + rel;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(dst))
                platform::raise(platform::ErrPathFileAccess, QStringLiteral("Cannot create ") + dst);
        } else {
            QDir().mkpath(QFileInfo(dst).absolutePath());
            platform::writeFileAtomically(dst, platform::readWholeFile(path));
        }
    }
}

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    platform::writeFileAtomically(to, platform::readWholeFile(from));
}

// The file finds a fixture again only by the channel carrying its name and
// that channel's fixture type: it keeps neither start channel nor light
// class. A fixture placed on its channels another way than by the patch (a
// show built in code, an older console's) is written as the patch writes it,
// where the show leaves that blank: a fixture without a name is named as the
// patch names one (its type and a number no other fixture uses), its name
// put on its first channel and its type on its channels.
void writeFixturesFindable(ShowFileData& d) {
    const long fixtures = std::min<long>(numberOfFixtures, long(d.fixtureName.size()));
    QSet<QString> names;
    for (long f = 1; f <= fixtures; ++f)
        names.insert(d.fixtureName[size_t(f - 1)].trimmed());
    QSet<QString> onChannels;
    for (const QString& n : d.channelFixtureName)
        if (!n.trimmed().isEmpty()) onChannels.insert(n.trimmed());
    for (long f = 1; f <= fixtures; ++f) {
        const long start = fixtureStartChannel.inRange(f) ? fixtureStartChannel(f) : 0;
        const long k = fixtureLightClass.inRange(f) ? fixtureLightClass(f) : 0;
        if (start < 1 || start > d.channels || !lightClasses.inRange(k) || lightClasses.isEmpty(k)) continue;
        const ClsFixture& c = *lightClasses.get(k);
        const QString type = c.Name.trimmed();
        if (type.isEmpty()) continue;
        QString& name = d.fixtureName[size_t(f - 1)];
        if (name.trimmed().isEmpty()) {
            for (long n = f;; ++n) {
                name = type + QLatin1Char(' ') + QString::number(n);
                if (!names.contains(name)) break;
            }
            names.insert(name);
        }
        QString& first = d.channelFixtureName[size_t(start - 1)];
        if (!onChannels.contains(name.trimmed()) && first.trimmed().isEmpty()) {
            first = name;
            onChannels.insert(name.trimmed());
        }
        const long last = std::min<long>(start + c.ChannelsUsed - 1, d.channels);
        for (long ch = start; ch <= last; ++ch) {
            QString& t = d.channelFixtureType[size_t(ch - 1)];
            if (t.trimmed().isEmpty() || t.trimmed() == QLatin1String("none")) t = c.Name;
        }
    }
}

} // namespace

namespace {
// The showFileName that showFilePath belongs to; another name (set by a new
// show or by hand) means the path no longer applies.
QString& pathFor() {
    static QString name;
    return name;
}
} // namespace

QString& showFilePath() {
    static QString path;
    return path;
}

QString& refusedShowFile() {
    static QString name;
    return name;
}

QString configurationsFolder() {
    return programSubfolder(QStringLiteral("Configurations"));
}

ShowFileData capture() {
    ShowFileData d;
    const long n = numberOfChannels;
    d.channels = n;
    captureItems(d, 1, 54);
    for (const auto& o : showscene::objectList()) {
        showfile::Object3D r;
        r.objectAlias = o->objectAlias;
        r.fileNamePath = o->fileNamePath.trimmed();
        r.objectColor = o->ObjectColor;
        r.x = o->x;
        r.y = o->Y;
        r.z = o->z;
        r.xRotation = o->xRotation;
        r.yRotation = o->yRotation;
        r.zRotation = o->zRotation;
        r.scaleX = o->ScaleX;
        r.scaleY = o->ScaleY;
        r.scaleZ = o->Scalez;
        d.objects.push_back(r);
    }
    if (showscene::hasWallImages()) {
        const auto& w = showscene::wallImages();
        auto file = [](const QString& p) { return libParsePath::parsePath(p, 6); };
        d.walls = {file(w.ceiling),  file(w.leftWall),  file(w.rightWall),
                   file(w.backWall), file(w.frontWall), file(w.floor)};
    }
    captureItems(d, 57, 62);

    const long top = std::max<long>(showfile::slotTableSize, lightClasses.ubound());
    static const ClsFixture blank;
    for (long k = 1; k <= top; ++k) {
        bool have = lightClasses.inRange(k) && !lightClasses.isEmpty(k);
        d.lightClasses.push_back(
            captureClass(have ? *lightClasses.get(k) : blank, k <= showfile::slotTableSize));
    }
    writeFixturesFindable(d);
    return d;
}

void apply(const ShowFileData& d) {
    applyItems(d, 1, 45);
    showLoadStatus(QStringLiteral("Loading 3D Visualizer Settings"));
    applyItems(d, 50, 54);
    for (const auto& r : d.objects) {
        auto o = std::make_shared<clsThreeDObject>();
        o->x = r.x;
        o->Y = r.y;
        o->z = r.z;
        o->xRotation = r.xRotation;
        o->yRotation = r.yRotation;
        o->zRotation = r.zRotation;
        o->ScaleX = r.scaleX;
        o->ScaleY = r.scaleY;
        o->Scalez = r.scaleZ;
        o->fileNamePath = r.fileNamePath;
        o->ObjectColor = r.objectColor;
        o->objectAlias = r.objectAlias;
        showscene::objectList().push_back(o);
    }
    // The room's pictures are taken only when the ceiling's picture is there.
    QString walls = programSubfolder(QStringLiteral("3dObjects/Wall Textures"));
    // A name that is no plain file name would lead out of the folder.
    if (!d.walls.ceiling.isEmpty() && platform::isSafeName(d.walls.ceiling) &&
        QFileInfo(platform::findCaseInsensitive(walls + QLatin1Char('/') + d.walls.ceiling)).isFile()) {
        auto& w = showscene::wallImages();
        auto in = [&](const QString& name) {
            return walls + QLatin1Char('/') + (platform::isSafeName(name) ? name : QString());
        };
        w.ceiling = in(d.walls.ceiling);
        w.leftWall = in(d.walls.leftWall);
        w.rightWall = in(d.walls.rightWall);
        w.frontWall = in(d.walls.frontWall);
        w.backWall = in(d.walls.backWall);
        w.floor = in(d.walls.floor);
    }
    applyItems(d, 57, 62);

    const long top = long(d.lightClasses.size());
    showLoadStatus(QStringLiteral("Loading More Fixture Types:%1").arg(d.fixtureTypesRead));
    if (top > showfile::slotTableSize) {
        lightClasses.redim(1, top);
        extraLightClassCount = qint32(top);
        for (long k = showfile::slotTableSize + 1; k <= top; ++k) {
            const auto& l = d.lightClasses[size_t(k - 1)];
            lightClasses.release(k);
            auto& c = lightClasses(k);
            c.taken = l.taken;
            c.Name = l.name;
            c.iconpath = l.iconPath;
            c.ChannelsUsed = qint16(l.channelsUsed);
            for (int ch = 1; ch <= showfile::storedChannels; ++ch) {
                c.setChannel_prop(ch, l.channelProp[size_t(ch - 1)]);
                for (int r = 1; r <= showfile::storedRanges; ++r) {
                    auto p = size_t(LightClass::rangeIndex(ch, r));
                    c.setProperties(r, ch, l.rangeName[p]);
                    c.setFrom(r, ch, qint16(l.rangeFrom[p]));
                    c.setToo(r, ch, qint16(l.rangeTo[p]));
                }
            }
        }
    }
    // The slot tables go into light classes 1..25 after the file is read.
    for (long k = 1; k <= showfile::slotTableSize; ++k) {
        const auto& l = d.lightClasses[size_t(k - 1)];
        auto& c = lightClasses(k);
        c.taken = l.taken;
        c.Name = l.name;
        c.ChannelsUsed = qint16(l.channelsUsed);
        c.iconpath = l.iconPath;
        c.panRange = l.panRange;
        c.tiltRange = l.tiltRange;
        c.beamAngle = l.beamAngle;
        c.fixtureType = l.fixtureType;
        if (!l.taken) continue;
        for (int ch = 1; ch <= showfile::storedChannels; ++ch) {
            c.setChannel_prop(ch, l.channelProp[size_t(ch - 1)]);
            for (int r = 1; r <= showfile::storedRanges; ++r) {
                auto p = size_t(LightClass::rangeIndex(ch, r));
                if (l.rangeName[p].isEmpty()) continue;
                c.setProperties(r, ch, l.rangeName[p]);
                c.setFrom(r, ch, qint16(l.rangeFrom[p]));
                c.setToo(r, ch, qint16(l.rangeTo[p]));
                showLoadStatus(QStringLiteral("LOADING FIXTURE TRAITS  '") + l.rangeName[p] +
                               QLatin1Char('\''));
            }
        }
    }
}

QStringList fixturesAcrossUniverses() {
    constexpr qint32 universe = 512;
    QStringList out;
    for (qint32 c = 1; c <= numberOfChannels; ++c) {
        const QString name = channelFixtureName(c).trimmed();
        if (name.isEmpty()) continue;
        const QString type = channelFixtureType(c).trimmed();
        qint32 used = 0;
        for (long k = 1; k <= lightClasses.ubound() && used == 0; ++k)
            if (!lightClasses.isEmpty(k) && lightClasses.get(k)->taken &&
                lightClasses.get(k)->Name.trimmed() == type)
                used = lightClasses.get(k)->ChannelsUsed;
        if ((c - 1) % universe + used <= universe) continue;
        out << QStringLiteral("%1 (Universe %2 channel %3, %4 channels)")
                   .arg(name)
                   .arg((c - 1) / universe + 1)
                   .arg((c - 1) % universe + 1)
                   .arg(used);
    }
    return out;
}

void showLoadStatus(const QString& text) {
    services::appShell().splashStatus(text);
}

namespace {
int& loadDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

bool loadInProgress() {
    return loadDepth() > 0;
}

namespace {
struct Loading {
    Loading() { ++loadDepth(); }
    ~Loading() { --loadDepth(); }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

void reportFailedLoad(const std::exception& e, QString* failure = nullptr) {
    showLoaded = false;
    services::appShell().closeSplash();
    if (failure) *failure = errorText(e);
    host::msgBox(QStringLiteral("Error loading Configuration File ") + errorText(e));
}
} // namespace

bool playbackRefusesLoad() {
    if (!services::playbackFrame().getChaserFlag(currentPlayback)) return false;
    host::msgBox(QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
    return true;
}

std::optional<PendingLoad> prepareLoad(const QString& file, int action, QString* failure) {
    Loading loading;
    // The show's button states left for the disk go there first.
    platform::iniFlushPending();
    try {
        QString path;
        if (action == 1) {
            QDir().mkpath(configurationsFolder());
            path = host::openFileDialog(QStringLiteral("Load Show / Configuration"), configurationsFolder(),
                                        QStringLiteral("Show files (*.ZCF *.zcf)"));
            if (path.isEmpty()) platform::raise(errCancel, QStringLiteral("Cancel was selected."));
        } else {
            path = file;
        }
        // Asked after the dialog: its event loop lets a press start a
        // playback while the operator chooses.
        if (playbackRefusesLoad()) {
            showLoaded = false;
            return std::nullopt;
        }
        currentFilePath = path;
        PendingLoad load;
        load.path = path;
        load.barePattern = path.trimmed().compare(QLatin1String("*.ZCF"), Qt::CaseInsensitive) == 0;
        if (!load.barePattern) {
            load.source = platform::findCaseInsensitive(path);
            try {
                load.data = showfile::read(platform::readWholeFile(load.source, showfile::maxFileSize));
                // Laid out, such a show's fixtures would drive nothing: its
                // layout would stop at the first one with an error.
                if (const QString unplaced = showfile::unplacedFixture(load.data); !unplaced.isEmpty())
                    platform::raise(platform::ErrBadFormat, unplaced);
            } catch (const platform::Error& e) {
                platform::raise(e.number(),
                                libParsePath::parsePath(path, 6) + QStringLiteral(": ") + errorText(e));
            }
        }
        return load;
    } catch (const std::exception& e) {
        reportFailedLoad(e, failure);
        return std::nullopt;
    }
}

void replaceShow(const PendingLoad& load, QString* failure) {
    Loading loading;
    platform::iniFlushPending();
    try {
        setTick(false);
        setSimulation(false);
        QString name = libParsePath::parsePath(load.path, 6);
        if (name.size() > 5 && MainState::FileExists(configurationsFolder() + QLatin1Char('/') + name)) {
            showFileName = name;
            showName = libParsePath::parsePath(name, 4);
        }
        rememberShowForNextStart();
        miscGlobalFunctions::showStatusText(statusLine());

        if (!load.barePattern) {
            // The old show goes at its own size: a smaller new show would
            // leave its fixtures above the new channel count behind.
            const long oldChannels = numberOfChannels;
            endEarlierShowsOutput();
            clear(1, oldChannels, false);
            // Nothing of the old show outlives it: not its auto-pilot, its
            // timers, its locate, nor a table the new file leaves out.
            showreset::resetShow();
            numberOfChannels = qint32(load.data.channels);
            MainState::redimForMoreUniverses(numberOfChannels);
            services::playbackFrame().resizeMyArrays();
            if (numberOfChannels > oldChannels) clearChannels(oldChannels + 1, numberOfChannels);
            showLoadStatus(QStringLiteral("Loading Initial Settings"));
            apply(load.data);
            for (const QString& f : fixturesAcrossUniverses())
                writeAppLog(
                    QStringLiteral("Fixture ") + f +
                    QStringLiteral(" runs into the next universe, which no interface can feed it from; "
                                   "its addresses are kept as stored: move it in the patch dialog."));
            showFilePath() = QFileInfo(load.source).absoluteFilePath();
            pathFor() = showFileName;
            refusedShowFile().clear();
        }

        services::buttonScreen().loadPageButtons();
        showLoaded = true;
        returnLastTakenLightAndRedim();
        services::appShell().closeSplash();
        setTick(true);
        services::buttonScreen().pressActivePageButton();
    } catch (const std::exception& e) {
        reportFailedLoad(e, failure);
    }
}

bool loadConfiguration(const QString& file, int action) {
    if (const auto load = prepareLoad(file, action)) replaceShow(*load);
    return false;
}

void clearChannels(long fromHowMany, long toHowMany) {
    const long top = std::min<long>(toHowMany, channelProperty.ubound());
    forEachTable([&](auto t) {
        if constexpr (t.index != showtables::Index::single)
            if (t.rules.clearValue) {
                const auto v = showtables::element<typename decltype(t)::Element>(*t.rules.clearValue);
                // A table of fixed size is cleared at the channel numbers below its size.
                const long last = std::min(
                    top, showtables::sizedWithChannels(t.index) ? t.table.ubound() : t.table.ubound() - 1);
                for (long ch = fromHowMany; ch <= last; ++ch)
                    t.table(ch) = v;
            }
    });
}

namespace {
// What clearing a fixture sets, table by table.
std::vector<std::function<void(long)>> fixtureClearers() {
    std::vector<std::function<void(long)>> clearers;
    forEachTable([&](auto t) {
        if constexpr (t.index != showtables::Index::single)
            if (t.rules.fixtureClearValue) {
                const auto v = showtables::element<typename decltype(t)::Element>(*t.rules.fixtureClearValue);
                clearers.push_back([t, v](long f) { t.table(f) = v; });
            }
    });
    return clearers;
}
} // namespace

void endEarlierShowsOutput() {
    auto& frame = services::playbackFrame();
    for (int i = frame.documentCount(); i >= 1; --i)
        frame.clearSequenceInChaser(frame.slotPlaybackNumber(i));
    currentPlayback = 1;
    // A released pan or tilt stands at its middle; the next show's channel
    // of that number may be a dimmer.
    dmxValues.fill(0);
}

void clear(long fromHowMany, long toHowMany, bool reDimMe) {
    try {
        const long fixtures = numberOfFixtures;
        // Fixtures beyond the arrays (a show sized down under them) still lose
        // their icons; they have no entries left to clear.
        const long held = fixturePanFineChannel.ubound();
        const auto clearers = fixtureClearers();
        // From the last down: the stage plot deletes an icon only from the
        // end of its row and merely hides one below it, and hidden icons
        // left standing would keep the next show's placement from running.
        for (long f = fixtures; f >= fromHowMany; --f)
            services::stagePlot().removeFixtureIcon(int(f));
        for (long f = fromHowMany; f <= fixtures && f <= held; ++f)
            for (const auto& clearFixture : clearers)
                clearFixture(f);
        lightClasses.redim(1, showfile::slotTableSize);
        for (long k = 1; k <= showfile::slotTableSize; ++k)
            lightClasses.release(k);

        const int groups = clearGroupMenu ? clearGroupMenu() : 0;
        for (int g = 1; g <= groups && g <= fixedTableSize; ++g) {
            groupMembers(g).clear();
            groupNames(g).clear();
        }

        clearChannels(fromHowMany, toHowMany);

        if (services::playbackFrame().getChaserFlag(currentPlayback)) {
            host::msgBox(
                QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
        } else {
            for (const QString& w : {win::shortcuts, win::fixtureList, win::stagePlot, win::visualizer,
                                     win::eventEditor, win::buttonScreen})
                services::appShell().unloadWindow(w);
            for (long i = 1; i <= showlimits::channelsPerUniverse; ++i) {
                shortcutSequences(i).clear();
                dmxPilotFiles(i).clear();
            }
            showscene::dropWallImages();
        }
        showscene::dropObjectList();
        numberOfFixtures = 0;
        lightClassCount = 0;

        if (reDimMe) {
            setTick(false);
            numberOfChannels = channelsPerUniverse;
            MainState::redimForMoreUniverses(numberOfChannels);
            setTick(true);
        }
        services::playbackFrame().refreshShortcuts(1, true);
    } catch (const std::exception&) {
        // Clearing stops at its first error; what was cleared stays cleared.
    }
}

void returnLastTakenLightAndRedim() {
    long highest = 0;
    for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
        if (!lightClasses.isEmpty(k) && lightClasses.get(k)->taken) highest = k;
    lightClassCount = qint32(highest);
    const long keep = std::max<long>(highest, minLightClasses);
    if (keep != lightClasses.ubound()) {
        lightClasses.redim(1, keep);
        showChanged = true;
    }
}

bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming) {
    (void)askForOverwrite; // the save dialog always asks before it replaces a file
    try {
        if (askForFilename) services::appShell().unloadWindow(win::visualizer);
        // The copy of the show is taken on this thread: it starts just after a
        // tick, so it is done before the next one is due.
        platform::TickPump::keepTheNextTick(std::numeric_limits<double>::infinity());
        ShowFileData data = capture();

        QString path;
        const QString named = libParsePath::parsePath(showFileName, 6);
        // The refused file stays as it is until the operator picks it.
        const bool overRefused =
            !refusedShowFile().isEmpty() && named.compare(refusedShowFile(), Qt::CaseInsensitive) == 0;
        if (askForFilename || overRefused) {
            QDir().mkpath(configurationsFolder());
            path = host::saveFileDialog(QStringLiteral("Name and Save Show/Configuration File"),
                                        configurationsFolder(), QStringLiteral("Show files (*.ZCF)"), named);
            if (path.isEmpty()) return false; // cancelled: nothing is saved
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ZCF");
        } else if (!showFilePath().isEmpty() && showFileName == pathFor()) {
            path = showFilePath();
        } else {
            path = configurationsFolder() + QLatin1Char('/') + showFileName;
        }
        const QString name = libParsePath::parsePath(path, 6);
        if (!platform::isSafeName(name) || libParsePath::parsePath(name, 4).isEmpty()) return false;
        // A name typed in the dialog becomes the show's name in the show's
        // own paths and in zlc.ini, which keep it in Windows-1252: one that
        // would not read back is refused before anything is written.
        if (const QString lost = platform::withoutCp1252(name); !lost.isEmpty() && name != named) {
            host::msgBox(showNameRefusedMessage(libParsePath::parsePath(name, 4), lost));
            return false;
        }
        currentFilePath = path;

        if (renaming && showFileName != name) resaveShow(libParsePath::parsePath(name, 4));
        sequenceChanged = false;

        QDir().mkpath(QFileInfo(path).absolutePath());
        // Written from the captured copy while the tick goes on: a big show
        // takes longer to lay out and flush than a fade may stand still.
        platform::TickPump::whileTicking([&] {
            // The button states a press left for the disk are saved with the show.
            platform::iniFlushPending();
            platform::writeFileAtomically(path, showfile::write(data));
        });

        showFileName = name;
        showName = libParsePath::parsePath(name, 4);
        showFilePath() = QFileInfo(path).absoluteFilePath();
        pathFor() = showFileName;
        refusedShowFile().clear();
        rememberShowForNextStart();
        showChanged = false;
        // A show saved under a new name has its palette folders before the
        // palette window asks for them (only missing ones are made).
        services::presetModel().makePaletteFolders();
        return true;
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("error saving file ") + errorText(e));
        return false;
    }
}

void backUpConfiguration(bool silent) {
    platform::iniFlushPending();
    const QString show = libParsePath::parsePath(showFileName, 4);
    const QString base = platform::inProgramFolder(QStringLiteral("Backup/") + show);
    const QString sequences = programSubfolder(QStringLiteral("Sequences"));
    const QString configurations = configurationsFolder();
    QStringList failed;

    try {
        if (!platform::isSafeName(show))
            platform::raise(platform::ErrBadFileName, QStringLiteral("Bad file name"));
        for (const char* sub : {"Sequences", "Configurations"})
            if (!QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub)))
                platform::raise(platform::ErrPathFileAccess, QStringLiteral("Cannot create folder ") + base);
        copyFile(platform::findCaseInsensitive(configurations + QLatin1Char('/') + showFileName),
                 base + QStringLiteral("/Configurations/") + showFileName);
        copyFile(platform::findCaseInsensitive(zlcIni()), base + QStringLiteral("/zlc.ini"));
    } catch (const std::exception& e) {
        // The error's source follows its description in brackets: glued on,
        // it read as part of the path the description ends with.
        host::msgBox(QStringLiteral("Error during back up process. ") + errorText(e) + QStringLiteral(" (") +
                     QCoreApplication::applicationName() + QStringLiteral(")"));
        return;
    }

    // Names stored in the show must stay inside their folders.
    auto copyNamed = [&](const QString& stored, const QString& fromFolder, const QString& toFolder) {
        QString rel = stored.trimmed();
        if (rel.isEmpty()) return;
        try {
            QString from = platform::resolveInside(fromFolder, rel);
            QString to = platform::resolveInside(toFolder, rel);
            copyFile(platform::findCaseInsensitive(from), to);
        } catch (const std::exception& e) {
            failed << rel;
            writeAppLog(QStringLiteral("Backup: not copied ") + rel + QStringLiteral(": ") + errorText(e));
        }
    };
    for (long i = 1; i <= numberOfChannels; ++i) {
        copyNamed(shortcutSequences(i), sequences, base + QStringLiteral("/Sequences"));
        copyNamed(dmxPilotFiles(i), configurations, base + QStringLiteral("/Configurations"));
    }
    if (!failed.isEmpty()) {
        host::msgBox(QStringLiteral("Error during back up process. These files were not copied: ") +
                     failed.join(QStringLiteral(", ")));
        return;
    }
    if (!silent)
        host::msgBox(QStringLiteral("Backup was successful.  Refer to help file to restore back ups."));
}

QString backupFolder() {
    QString show = libParsePath::parsePath(showFileName, 4);
    if (show.trimmed().isEmpty() || !platform::isSafeName(show)) show = QStringLiteral("Unnamed show");
    return platform::inProgramFolder(QStringLiteral("Backup/") + show);
}

void writeShowCopy(const QString& file) {
    platform::iniFlushPending();
    const bool changed = showChanged;
    ShowFileData data = capture();
    showChanged = changed;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        platform::raise(platform::ErrPathFileAccess, QStringLiteral("Cannot create folder ") + file);
    platform::writeFileAtomically(file, showfile::write(data));
}

void resaveShow(const QString& newShowName) {
    platform::iniFlushPending(); // the folders are copied file by file
    const QString old = libParsePath::parsePath(showFileName, 4);
    for (const char* folder : {"Sequences", "Palettes"}) {
        try {
            if (!platform::isSafeName(newShowName) || !platform::isSafeName(old))
                platform::raise(platform::ErrBadFileName, QStringLiteral("Bad file name"));
            const QString root = programSubfolder(QLatin1String(folder));
            const QString from = platform::findCaseInsensitive(root + QLatin1Char('/') + old);
            const QString to = root + QLatin1Char('/') + newShowName;
            // A show without palettes (or sequences) has nothing of that kind
            // to copy: the copy is complete, and the operator is told nothing.
            if (!QFileInfo(from).isDir()) continue;
            const bool made = !QFileInfo::exists(to) && !QFileInfo(to).isSymLink();
            try {
                copyTree(from, to);
            } catch (const std::exception&) {
                // A copy that failed (a full disk) leaves no half or empty
                // folder of the new name behind; one that was there stays.
                if (made) platform::removeTree(to);
                throw;
            }
            // The running sequences go on from the new show's copies: the
            // old show's files stay as they were saved.
            if (QLatin1String(folder) == QLatin1String("Sequences"))
                services::playbackFrame().moveSequencesToFolder(from, to);
        } catch (const std::exception& e) {
            host::msgBox(QStringLiteral("Show Not Fully Copied and Renamed:") + errorText(e));
        }
    }
}

} // namespace showio
