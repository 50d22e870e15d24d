/*
 * Loads, runs and saves multi buttons: .MUL files in a page's folder that list sequences to be
 * started or released together. Loading fills multiCollection and currentMultiName, and
 * executeLoaded works from those two, so a load has to come before each run. Saving goes the other
 * way, filling multiCollection from running buttons or from visible playbacks before
 * saveMultiButton writes it. The screen keeps the record of what runs, and its port drives the
 * playbacks.
 */
#include "buttons/MultiButtons.h"

#include "buttons/ButtonScreenModel.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Scheduler.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace buttons {

namespace {

// The member's page folder name, or nothing when it is no safe name; an
// empty page is the show folder itself.
bool memberParts(const ButtonListRecord& m, QString& name, QString& page) {
    name = validName(m.name);
    page = m.page.trimmed();
    if (name.isEmpty()) return false;
    // The page is only tested with validName; the trimmed text itself is what gets used.
    if (!page.isEmpty() && validName(page).isEmpty()) return false;
    return true;
}

} // namespace

// Gives the path on disk, empty for an unusable name. The file need not exist, so executeLoaded
// tests for it before loading.
QString memberSequenceFile(const ButtonListRecord& m) {
    QString name, page;
    if (!memberParts(m, name, page)) return {};
    const QString folder = page.isEmpty() ? showFolder() : pageFolder(page);
    return platform::findCaseInsensitive(folder + QLatin1Char('/') + name + QStringLiteral(".ZSQ"));
}

// Gives the name under which the port knows a loaded file. Show "Gala", page "P1" and name "Red"
// give Gala\P1\Red.ZSQ; without a page it is Gala\Red.ZSQ.
QString memberRelativeFile(const ButtonListRecord& m) {
    QString name, page;
    if (!memberParts(m, name, page)) return {};
    QString rel = ZLC1::showName + QLatin1Char('\\');
    if (!page.isEmpty()) rel += page + QLatin1Char('\\');
    return rel + name + QStringLiteral(".ZSQ");
}

// The first page that knows the name decides. 0 stands for no group and is also the answer when
// the pages cannot be read.
int groupOnAnyPage(const QString& name) {
    try {
        for (const QString& page : listPages()) {
            const int g = returnButtonGroupByName(page, name);
            if (g != 0) return g;
        }
    } catch (const platform::Error&) {
    }
    return 0;
}

void MultiButtons::load(const ButtonScreenModel& screen, const QString& button) {
    const QString name = validName(button);
    if (name.isEmpty()) platform::raise(platform::ErrBadFileName);
    loadFile(pageFolder(screen.currentPage) + QLatin1Char('/') + name + QStringLiteral(".MUL"), name);
}

void MultiButtons::loadFile(const QString& path, const QString& name) {
    // Emptied first, so a missing file leaves a multi with no members, and running it does
    // nothing. The name is set last: if reading throws, the previous name stays beside an empty
    // collection.
    multiCollection.clear();
    const QString found = platform::findCaseInsensitive(path);
    if (QFileInfo(found).isFile()) multiCollection = readButtonList(found);
    currentMultiName = name;
}

void MultiButtons::execute(ButtonScreenModel& screen, const QString& button, bool turnOn) {
    // Called after the run as well as after a failed load, so both paths leave the same schedule
    // entry.
    const auto record = [&] {
        services::scheduler().recordEvent(ZLC1::showName + QLatin1Char('\\') + screen.currentPage +
                                              QLatin1Char('\\') + button + QStringLiteral(".MUL"),
                                          QStringLiteral("Multi Button"));
    };
    try {
        load(screen, button);
    } catch (const platform::Error& e) {
        host::notify(QStringLiteral("Execute Multi: ") + platform::describeError(e.number()));
        // A press the file refused is still a press the schedule replays.
        record();
        return;
    }
    executeLoaded(screen, turnOn);
    record();
}

bool MultiButtons::startFromFile(ButtonScreenModel& screen, const QString& path) {
    const QFileInfo info(platform::findCaseInsensitive(path));
    const QString show = QFileInfo(showFolder()).canonicalFilePath();
    const QString file = info.canonicalFilePath();
    // Both paths are canonical, so links and ".." are resolved before comparing, and a missing
    // file gives an empty path. The added slash keeps a folder "Gala2" from passing as part of
    // show "Gala".
    if (file.isEmpty() || show.isEmpty() || !file.startsWith(show + QLatin1Char('/'))) return false;
    // Running multis are released only once the path has been accepted; a refused file leaves them
    // playing.
    screen.releaseAllMultiOnPage(0, true);
    screen.refreshPageOnly();
    loadFile(file, info.completeBaseName());
    executeLoaded(screen, true);
    if (!screen.runningMultiButtons.contains(currentMultiName))
        screen.runningMultiButtons.append(currentMultiName);
    return true;
}

// Turning on loads each member whose file exists and registers it as a running button. Turning off
// finds each member's playback through its relative file and skips those no playback holds.
void MultiButtons::executeLoaded(ButtonScreenModel& screen, bool turnOn) {
    PlaybackPort& port = screen.port();
    int lastGroup = 0;
    bool started = false;
    for (const ButtonListRecord& m : multiCollection) {
        const QString full = memberSequenceFile(m);
        const QString rel = memberRelativeFile(m);
        const QString key = m.name.trimmed();
        if (!turnOn) {
            if (rel.isEmpty()) continue;
            const int p = port.playbackHolding(rel);
            if (p == 0) continue;
            // A locked playback goes too: the multi started it.
            port.fadeOut(p);
            port.hide(p);
            screen.shortcutCollection.remove(key);
            continue;
        }
        if (full.isEmpty() || !QFileInfo(full).isFile()) continue;
        // The multi's own group comes first and the member's group is used only when it has none.
        // The group's level becomes the dimmer the sequence starts with.
        int group = groupOnAnyPage(currentMultiName);
        if (group == 0) group = groupOnAnyPage(key);
        const int dimmer = screen.groupLevel(group);
        // A playback already holding the file is passed along, or 0 when none does; the playback
        // actually used comes back.
        const int p = port.loadInto(port.playbackHolding(rel), full, dimmer);
        clsSequence r;
        r.theName = key;
        r.myPage = screen.currentPage;
        r.myPlayback = p;
        r.myMulti = currentMultiName;
        r.myButtonGroup = QString::number(group);
        screen.addRunningButton(r, key);
        lastGroup = group;
        started = true;
    }
    // The group of the last member started is the one given the multi's name; if nothing started,
    // no group changes.
    if (turnOn && started) port.setGroupsCurrentSequence(lastGroup, currentMultiName);
}

// Keeps the order in which the buttons were started, so the saved multi starts them in that order.
void MultiButtons::collectRunningButtons(const ButtonScreenModel& screen) {
    multiCollection.clear();
    for (const clsSequence& s : screen.runningInStartOrder()) {
        ButtonListRecord m;
        m.name = s.theName;
        m.page = s.myPage;
        multiCollection.push_back(m);
    }
}

bool MultiButtons::saveRunningButtonsAsMulti(ButtonScreenModel& screen, const QString& name) {
    screen.runningMultiButtons.clear();
    collectRunningButtons(screen);
    if (multiCollection.empty()) {
        host::msgBox(QStringLiteral("Try Again. Please Select one or More buttons to create a Multi Button"));
        return false;
    }
    if (!saveMultiButton(screen, name, false)) return false;
    screen.refreshCurrentPage();
    return true;
}

bool MultiButtons::saveVisiblePlaybacksAsMulti(ButtonScreenModel& screen, const QString& name) {
    // The name is checked before any sequence is written under it.
    const QString base = validName(name);
    if (base.isEmpty()) {
        host::msgBox(QStringLiteral("Please enter a name that can be a file name: ") + name);
        return false;
    }
    try {
        pageFolder(screen.currentPage); // the multi's page, before anything is saved
    } catch (const platform::Error& e) {
        host::notify(QStringLiteral("Save Multi: ") + platform::describeError(e.number()));
        return false;
    }
    // The members carry no page, which makes memberSequenceFile look for them in the show folder
    // itself.
    multiCollection.clear();
    for (const QString& saved : services::playbackFrame().saveMultiSequences(QStringLiteral("True"), base)) {
        ButtonListRecord member;
        member.name = saved;
        addToMultiCollection(member);
    }
    if (!saveMultiButton(screen, base, true)) return false;
    screen.refreshCurrentPage();
    return true;
}

bool MultiButtons::saveMultiButton(ButtonScreenModel& screen, const QString& name, bool hidden) {
    QString chosen = name;
    if (chosen.trimmed().isEmpty()) {
        // No name yet: the operator names the file; a cancel saves nothing.
        QString folder;
        try {
            folder = pageFolder(screen.currentPage);
        } catch (const platform::Error& e) {
            host::notify(QStringLiteral("Save Multi: ") + platform::describeError(e.number()));
            return false;
        }
        const QString path = host::saveFileDialog(QStringLiteral("Save Multi Button"), folder,
                                                  QStringLiteral("(*.MUL)|*.MUL"), QStringLiteral("*.MUL"));
        if (path.trimmed().isEmpty()) return false;
        // The button is a file of this page, whichever folder was browsed to.
        chosen = QFileInfo(path).completeBaseName();
    }
    const QString base = validName(chosen);
    if (base.isEmpty()) {
        host::msgBox(QStringLiteral("Please enter a name that can be a file name: ") + chosen);
        return false;
    }
    // Works on a copy, so the type and page changes reach the file but not multiCollection.
    std::vector<ButtonListRecord> records = multiCollection;
    for (ButtonListRecord& r : records) {
        r.type = hidden ? 99 : 0;
        // With the page cleared, a hidden member resolves to the show folder.
        if (hidden) r.page.clear();
    }
    // The button gets its place on the screen only after its file has been written.
    if (!writeButtonListOrSay(
            pageFolder(screen.currentPage) + QLatin1Char('/') + base + QStringLiteral(".MUL"), records))
        return false;
    screen.saveNewButtonPosition(base, false);
    screen.promptPlacement(base);
    return true;
}

} // namespace buttons
