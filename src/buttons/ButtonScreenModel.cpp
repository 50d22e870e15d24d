/*
 * Holds the page strip, the buttons of the open page and the records of running buttons, and turns
 * presses from the mouse, MIDI and the scheduler into calls on the playbacks behind port_.
 * switchSequenceButton() starts or fades a sequence; what its button shows is then read back from
 * the playbacks by playbackStateOf() and showPlaybackState(), which also store it and pass it to
 * the remote. Slot 0 of pages and buttons is no real entry, so indexes count from 1. currentPage
 * must be set before buttons are built or looked up, since the paths come from it.
 */
#include "buttons/ButtonScreenModel.h"

#include "buttons/KeyboardShortcuts.h"
#include "buttons/MultiButtons.h"
#include "core/AppLog.h"
#include "core/Host.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "core/services/Scheduler.h"
#include "platform/DialogScript.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"
#include "playback/engine/SequenceFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace buttons {

using platform::Error;

namespace {
// An error raised with a number alone still gets a text, looked up by that number.
QString errorText(const Error& e) {
    return e.description().isEmpty() ? platform::describeError(e.number()) : e.description();
}
} // namespace

ButtonScreenModel::ButtonScreenModel(PlaybackPort& port) : port_(port) {
    // Slot 0 is the face that releases the page or starts a new button. Its left edge lies one
    // width outside the page, so that gridPlace() puts button 1 at -1125 + 1125 + 30 = 30.
    buttons.resize(1);
    buttons[0].left = -buttonWidth;
    buttons[0].top = firstRowTop;
    // Held in a member, so the time source can be replaced; doneWithFade() compares its values in
    // seconds.
    secondsClock = [] { return double(platform::nowMs()) / 1000.0; };
}

QString ButtonScreenModel::fullFileName(const QString& name) const {
    // The path on disk, used for loading and for file checks. pageFolder() raises when currentPage
    // is empty or no valid folder name.
    return pageFolder(currentPage) + QLatin1Char('/') + name + QStringLiteral(".ZSQ");
}

QString ButtonScreenModel::relativeFileName(const QString& name) const {
    // The form by which the playbacks and the scheduler know a sequence, as in "Show\Page
    // 1\Red.ZSQ". The separators are backslashes on whatever platform, and
    // processSequenceButtonFromScheduler() splits at them.
    return ZLC1::showName + QLatin1Char('\\') + currentPage + QLatin1Char('\\') + name +
           QStringLiteral(".ZSQ");
}

void ButtonScreenModel::report(const QString& text, bool interactive) {
    // A modal box holds up the press until it is answered, so it is kept for interactive presses;
    // those from MIDI and the scheduler pass false and leave a notice.
    if (interactive)
        host::msgBox(text);
    else
        host::notify(text);
}

// ---------------------------------------------------------------- pages

QString ButtonScreenModel::getPageShortcut(const QString& page) const {
    const QString show = showFolder();
    // A page's own shortcut has the page name as section and as key, whereas a button's has the
    // button as section and the page as key. The keyboard file goes before the MIDI file.
    QString s = miscGlobalFunctions::readIniValue(show + QStringLiteral("/keyboardShortcuts.ini"), page, page,
                                                  QString());
    if (s.isEmpty())
        s = miscGlobalFunctions::readIniValue(show + QStringLiteral("/MIDIShortcuts.ini"), page, page,
                                              QString());
    return s;
}

void ButtonScreenModel::loadPageButtons() {
    // The playbacks keep running while the strip is rebuilt, so their
    // buttons keep their stored state; the next page build finds them again.
    shortcutCollection.clear();
    // Slot 0 is put back first: the strip counts from 1, and a size below 2 means that there is no
    // page.
    pages.assign(1, PageButton{});
    highlightedPage = 0;
    for (const QString& name : listPages()) {
        PageButton b;
        b.name = name;
        b.caption = name;
        const QString shortcut = getPageShortcut(name);
        // The shortcut goes behind the name, as in "Page 1(A)". pressPageButton() matches the
        // start of the caption, so the name has to lead.
        if (!shortcut.isEmpty()) b.caption += QLatin1Char('(') + shortcut + QLatin1Char(')');
        pages.push_back(b);
    }
    pageChanged();
}

void ButtonScreenModel::newPage() {
    if (!platform::isSafeName(ZLC1::showName)) return;
    const QString typed = host::inputBox(QStringLiteral("Please Enter Name for New Page"), QString(),
                                         QStringLiteral("New Page"));
    // A blank answer makes no page, but the web interface is still updated below.
    if (!typed.trimmed().isEmpty()) {
        const QString name = newPageName(typed);
        if (name.isEmpty()) platform::raise(platform::ErrBadFileName, typed);
        const QString folder = platform::resolveInside(showFolder(), name);
        // Searched ignoring case, so "page 1" is refused when "Page 1" exists, also on a disk that
        // could hold both.
        if (QFileInfo::exists(platform::findCaseInsensitive(folder)))
            platform::raise(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
        if (!QDir().mkpath(folder)) platform::raise(platform::ErrPathFileAccess, folder);
        loadPageButtons();
    }
    services::buttonAutomation().updateWebInterface();
}

void ButtonScreenModel::openPage(int index) {
    try {
        // Slot 0 and an empty strip both lead to the question for a new page. Otherwise the index
        // must be a slot of pages.
        if (index <= 0 || pages.size() < 2) {
            newPage();
        } else {
            turnOffWingIndicators();
            // Set before the build, which finds the page's files, positions and groups through
            // currentPage.
            currentPage = pages[size_t(index)].name;
            buildPageButtons(currentPage);
            getGroupSubMaster();
        }
        // A press on slot 0 leaves no page highlighted. For a page, currentPageIndex is kept as
        // the number under which the remote is told its button states.
        highlightedPage = 0;
        if (index > 0 && size_t(index) < pages.size()) {
            highlightedPage = index;
            currentPage = pages[size_t(index)].name;
            currentPageIndex = index;
        }
        pageChanged();
        services::scheduler().listButtonsForCurrentPage();
        // Page 1 is note 98 on the wing, page 6 is note 103.
        lightWingPageButton(index + 97);
    } catch (const Error& e) {
        // The error ends in the log, so a caller gets no sign that the page did not open.
        writeAppLog(QStringLiteral("CmdPAges:") + errorText(e));
    }
}

void ButtonScreenModel::pressActivePageButton() {
    // A show without a page yet (a new show) has none to open; the new-page
    // question is the operator's "Add New Page", not a side effect of this.
    if (pages.size() < 2) return;
    // After loadPageButtons() nothing is highlighted, and the first page stands in.
    openPage(highlightedPage > 0 ? highlightedPage : 1);
}

void ButtonScreenModel::pressPageButton(const QString& text) {
    // The first caption that starts with the text wins. "Page 1" also fits "Page 10", but the
    // strip is sorted by name and the shorter one comes first. An empty text opens the first page.
    for (size_t i = 1; i < pages.size(); ++i)
        if (pages[i].caption.startsWith(text)) {
            openPage(int(i));
            return;
        }
}

void ButtonScreenModel::refreshCurrentPage() {
    // Looked up by name, as the page may have moved in the strip; a page no longer listed is not
    // opened.
    for (size_t i = 1; i < pages.size(); ++i)
        if (pages[i].name == currentPage) {
            openPage(int(i));
            return;
        }
}

void ButtonScreenModel::placeButtonOnGrid(int count, int perRow, double& rowTop) {
    // Buttons must be placed in order from 1, because a grid place is counted on from the left
    // edge of the button before, wherever that one lies.
    Button& b = buttons[size_t(count)];
    selectedButtonName = b.name;
    selectedButtonIndex = count;
    double top = 0, left = 0;
    if (readButtonPosition(currentPage, b.name, top, left)) {
        b.top = top;
        b.left = left;
    } else {
        gridPlace(count, perRow, buttons[size_t(count - 1)].left, rowTop, top, left);
        b.top = top;
        b.left = left;
        // Stored at once, so the button keeps this place when others are added or removed.
        savePosition(currentPage, b.name, top, left);
    }
    // The width can just grow here. The buttons per row were worked out before, so the new width
    // counts from the next build on.
    if (b.left + buttonWidth > windowWidth) windowWidth = b.left + buttonWidth;
}

void ButtonScreenModel::buildPageButtons(const QString& page) {
    try {
        // Listed before anything is changed: a missing page folder raises here, and the old
        // buttons stay in place.
        const std::vector<ButtonFile> files = listButtons(page);
        // Notes 0 to 15 are pads that lightWingPad() lights for the buttons of a page, so they go
        // dark before another page is built.
        for (int note = 0; note <= 15; ++note)
            services::midi().sendWingNoteOff(1, note, 0);
        double rowTop = firstRowTop;
        const int perRow = buttonsPerRow(windowWidth);
        // Slot 0 is carried over as it is; the page's buttons follow from index 1 in the order of
        // listButtons().
        std::vector<Button> built(1, buttons[0]);
        for (const ButtonFile& f : files) {
            Button b;
            b.name = f.name;
            b.kind = f.kind;
            b.tag = offWord(f.kind);
            b.picture = f.kind == ButtonKind::Multi ? Picture::MultiOff : Picture::Off;
            built.push_back(b);
        }
        buttons = built;
        currentPageButtonCount = int(files.size());
        for (int i = 1; i <= currentPageButtonCount; ++i) {
            // A button whose place cannot be read or saved gives a notice, and the rest of the
            // page is still built.
            try {
                placeButtonOnGrid(i, perRow, rowTop);
            } catch (const Error& e) {
                host::notify(QStringLiteral("Error in savePosition:") + errorText(e));
            }
            Button& b = buttons[size_t(i)];
            if (b.kind == ButtonKind::Sequence) {
                // The sequence may still run from an earlier visit to the page. Its face is lit,
                // its group is told the current sequence, and it gets a record again if
                // loadPageButtons() cleared the old one.
                if (returnButtonPlayback(b.name) != 0) {
                    // Stored, so the remote and the next start find it on
                    // (a button just saved from a running playback).
                    showPlaybackState(i);
                    const QString key = b.name.trimmed();
                    if (const int group = returnButtonGroupByName(currentPage, b.name); group >= 1)
                        port_.setGroupsCurrentSequence(group, key);
                    if (!shortcutCollection.contains(key)) {
                        clsSequence r;
                        r.myPage = currentPage;
                        r.myIndex = i;
                        r.theName = b.name;
                        addRunningButton(r, key);
                    }
                }
            } else if (b.kind == ButtonKind::Multi) {
                // Running multis are remembered by name, and the name alone decides here. Tag and
                // picture are set without storing anything.
                for (const QString& m : runningMultiButtons)
                    if (m.trimmed() == b.name) {
                        b.tag = onWord(b.kind);
                        b.picture = Picture::MultiOn;
                    }
            } else if (b.kind == ButtonKind::AutoPilot && !runningAutoPilot.isEmpty() &&
                       b.name == runningAutoPilot) {
                // The auto-pilot stepping through other pages is still on here.
                b.tag = onWord(b.kind);
                b.picture = Picture::On;
            }
        }
        // The buttons become visible once the places of the whole page are known.
        for (int i = 1; i <= currentPageButtonCount; ++i)
            buttons[size_t(i)].visible = true;
        // The page's sequences are read now, so a press finds its file in
        // memory and only asks whether it changed on disk.
        for (int i = 1; i <= currentPageButtonCount; ++i)
            if (buttons[size_t(i)].kind == ButtonKind::Sequence)
                zsq::warmFile(platform::findCaseInsensitive(fullFileName(buttons[size_t(i)].name)));
    } catch (const Error& e) {
        host::notify(QStringLiteral("Error IN Page Please Delete Page:  ") + errorText(e));
    }
}

void ButtonScreenModel::deleteCurrentPage() {
    const int a =
        host::msgBox(QStringLiteral("Are you sure you Would like to DELETE the current Page. THIS WILL "
                                    "DELETE ALL SEQUECES ON THIS PAGE FOREVER!!!"),
                     platform::vbYesNo);
    if (a == platform::vbYes) {
        try {
            // Has to go first: the shortcuts are found by listing the button files, which the next
            // step removes.
            deletePageShortcuts();
            QDir(pageFolder(currentPage)).removeRecursively();
            // If the last page was removed, listPages() makes a new "Page 1", so there is a page
            // to open.
            loadPageButtons();
            openPage(1);
        } catch (const Error& e) {
            writeAppLog(QStringLiteral("Delete Page:") + errorText(e));
            return;
        }
    }
    services::buttonAutomation().updateWebInterface();
}

void ButtonScreenModel::deletePageShortcuts() {
    KeyboardShortcuts shortcuts(*this);
    const QString show = showFolder();
    for (const ButtonFile& f : listButtons(currentPage)) {
        selectedButtonName = f.name;
        // A button can hold a key and a note at once: both go.
        const QString note = miscGlobalFunctions::readIniValue(show + QStringLiteral("/MIDIShortcuts.ini"),
                                                               f.name, currentPage, QString());
        // The entry has the form "note,channel": "60,1" is deleted as note 60 on channel 1.
        if (!note.isEmpty())
            shortcuts.deleteOldMidiAssignment(note.section(QLatin1Char(','), 0, 0),
                                              note.section(QLatin1Char(','), 1, 1), true);
        shortcuts.deleteKeyboardShortcut(f.name);
    }
}

// Asks nothing, unlike deleteCurrentPage(), so a confirmation is up to the caller. The page
// folders go first, then the files beside them, settings and states included. The show folder
// itself stays, or is made if it was missing, since listPages() raises without it.
void ButtonScreenModel::deleteAllPages() {
    // The show's folder as it is now: the strip may still list another
    // show's pages, whose names must not be joined to this folder.
    const QString show = showFolder();
    QDir dir(show);
    if (dir.exists()) {
        for (const QString& page : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            currentPage = page;
            QDir(show + QLatin1Char('/') + page).removeRecursively();
        }
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(show + QLatin1Char('/') + f);
    } else {
        QDir().mkpath(show);
    }
    try {
        loadPageButtons();
    } catch (const Error& e) {
        writeAppLog(QStringLiteral("deleteAllPages:") + errorText(e));
    }
    openPage(1);
}

void ButtonScreenModel::markPagesWithRunningButtons() {
    // Worked out afresh from the records, so a page loses its mark when its last running button is
    // dropped.
    for (size_t i = 1; i < pages.size(); ++i) {
        pages[i].running = false;
        for (const clsSequence& r : shortcutCollection)
            if (r.myPage.trimmed() == pages[i].name) pages[i].running = true;
    }
    stripChanged();
}

// ---------------------------------------------------------------- presses

void ButtonScreenModel::beginButtonPress(int index, int mouseButton, int shift, double x, double y) {
    // Slot 0 is let through, as it can be pressed too; moving and bumping below ask for a real
    // button.
    if (index < 0 || index > currentPageButtonCount) return;
    selectedButtonName = buttons[size_t(index)].name;
    selectedButtonIndex = index;
    if (mouseButton == 1) {
        // Arms the hold: runButtonTimerTick() counts up from 0 and starts a move unless a press
        // ends the hold first.
        holdTicks = 0;
        holdActive = true;
        buttonTimer(true);
    } else if (mouseButton == 2) {
        holdTicks = 0;
        holdActive = false;
        buttonTimer(false);
    }
    // A bump button that is off is pressed here at once. pressSequenceButton() disarms the hold
    // again, so holding such a button lights it and does not move it.
    if (index > 0 && isBump(currentPage, selectedButtonName) && !wordIsOn(buttons[size_t(index)].tag))
        pressSequenceButton(index, mouseButton, shift, x, y);
}

void ButtonScreenModel::pressSequenceButton(int index, int mouseButton, int shift, double x, double y,
                                            bool interactive) {
    try {
        // A press ends the hold before anything else, so a short click cannot turn into a move.
        holdActive = false;
        buttonTimer(false);
        // Raised inside the try, so a bad index is reported like the other errors of a press.
        if (index < 0 || index > currentPageButtonCount) platform::raise(platform::ErrSubscript);
        Button& b = buttons[size_t(index)];
        selectedButtonName = b.name;
        selectedButtonIndex = index;
        bumpChecked = index > 0 && isBump(currentPage, b.name);
        pageMode = shift != 0 ? QStringLiteral("Stack") : QStringLiteral("Release");
        // Shift is kept as a position: 501 lies above the 500 tested below and means stack, while
        // 0 lies under the 400 tested by pressListButton() and means release the others.
        theCurrentY = shift != 0 ? 501 : 0;
        if (mouseButton == 2) {
            contextMenu(index);
            return;
        }
        if (mouseButton != 1) return;
        if (b.tag == QLatin1String("on") || b.tag == QLatin1String("off")) {
            if (index == 0) {
                // While a button is being moved, a press on slot 0 does nothing; otherwise the
                // click that sets the button down could release the page.
                if (movingButtonIndex != 0) return;
                // The lower part of the face, y above 500, starts the wizard for a new button; the
                // upper part releases the page.
                releaseAllAndCreateNew(!(y > 500));
                return;
            }
            const int p = returnButtonPlayback(b.name);
            // The zones answer on a running button alone. On one that is off, the same point is an
            // ordinary press.
            if (p > 0) {
                const HotZone zone = hotZoneAt(x, y);
                if (zone == HotZone::Audio) {
                    // Type 2 is what isButtonAudioTriggered() takes as audio. A type other than 2
                    // becomes 2, and 2 becomes 1.
                    port_.setTriggerType(p, port_.triggerType(p) != 2 ? 2 : 1);
                    setButtonPicture(index);
                    buttons[size_t(index)].fading = false;
                    buttonChanged(index);
                    return;
                }
                if (zone == HotZone::Lock) {
                    const bool lock = !isButtonLocked(index);
                    // Priority 10 is the lock and 5 the normal value. releaseAllOnPage() and
                    // switchSequenceButton() test for it, which is why a locked button keeps
                    // playing.
                    port_.setPriority(p, lock ? 10 : 5, true);
                    setButtonPicture(index);
                    buttons[size_t(index)].fading = false;
                    buttonChanged(index);
                    writeLockState(buttons[size_t(index)].name, lock);
                    // The remote lists the lock with the button's state.
                    services::buttonAutomation().setWebButtonState(QString::number(index),
                                                                   QString::number(currentPageIndex),
                                                                   buttons[size_t(index)].tag);
                    return;
                }
            }
            services::buttonAutomation().recordButtonPress(currentPage, b.name, theCurrentY > 500);
            // Shift goes in twice: as stack, by way of theCurrentY, and as crossfade.
            toggleSequenceButton(index, theCurrentY > 500 ? 1 : 0, shift, interactive);
        } else if (b.tag == QLatin1String("multi on") || b.tag == QLatin1String("multi off") ||
                   b.tag == QLatin1String("auto on") || b.tag == QLatin1String("auto off") ||
                   b.tag == QLatin1String("timeline on") || b.tag == QLatin1String("timeline off")) {
            pressListButton(index);
        }
    } catch (const Error& e) {
        report(QStringLiteral(" Error in Sequence Button Event. Error Description:") + errorText(e) +
                   QStringLiteral(" Error Number:") + QString::number(e.number()),
               interactive);
    }
}

void ButtonScreenModel::pressListButton(int index) {
    Button& b = buttons[size_t(index)];
    // Worked out before saveButtonState() changes the tag it comes from.
    const bool on = !wordIsOn(b.tag);
    const QString name = b.name;
    if (b.kind == ButtonKind::Multi) {
        // Starting without shift replaces what runs: first the multis of this button's group, then
        // the ungrouped sequences. Switching off releases no other button here.
        if (on && theCurrentY < 400) {
            releaseAllMultiOnPage(index, false);
            releaseAllOnPage(index);
        }
        buttons[size_t(index)].picture = on ? Picture::MultiOn : Picture::MultiOff;
        saveButtonState(index, on ? onWord(ButtonKind::Multi) : offWord(ButtonKind::Multi));
        if (on) {
            // Listed before executeMulti() and refreshPageOnly() run, because the refresh lights a
            // multi by this list. The test keeps a name from being entered twice.
            if (!runningMultiButtons.contains(name)) runningMultiButtons.append(name);
        } else {
            runningMultiButtons.removeAll(name);
        }
        buttonChanged(index);
        services::buttonAutomation().executeMulti(currentPage, name, on);
        refreshPageOnly();
        return;
    }
    // Auto-pilot and timeline buttons: the automation runs them.
    saveButtonState(index, on ? onWord(b.kind) : offWord(b.kind));
    buttons[size_t(index)].picture = on ? Picture::On : Picture::Off;
    buttonChanged(index);
    if (buttons[size_t(index)].kind == ButtonKind::AutoPilot)
        services::buttonAutomation().autoPilotPressed(currentPage, name, on);
    else
        services::buttonAutomation().timelinePressed(currentPage, name, on);
}

void ButtonScreenModel::stopRunningAutoPilot() {
    if (runningAutoPilot.isEmpty()) return;
    // A copy, so the loop compares with one name whatever the automation does to runningAutoPilot.
    // An auto-pilot whose button is not on the open page is not stopped here.
    const QString running = runningAutoPilot;
    for (int i = 1; i <= currentPageButtonCount; ++i) {
        Button& b = buttons[size_t(i)];
        if (b.kind != ButtonKind::AutoPilot || b.name != running) continue;
        // Not stored: the page opens with the auto-pilot as it was saved.
        b.tag = offWord(ButtonKind::AutoPilot);
        b.picture = Picture::Off;
        buttonChanged(i);
        services::buttonAutomation().autoPilotPressed(currentPage, b.name, false);
    }
}

void ButtonScreenModel::stopRunningTimelineButtons() {
    for (int i = 1; i <= currentPageButtonCount; ++i) {
        const Button& b = buttons[size_t(i)];
        // The button is on, so pressing it switches it off.
        if (b.kind == ButtonKind::Timeline && wordIsOn(b.tag)) pressListButton(i);
    }
}

void ButtonScreenModel::processSequenceButtonFromScheduler(const QString& relative) {
    try {
        // "Show\Page 1\Red.ZSQ" gives page "Page 1" and file "Red.ZSQ"; the show's name is not
        // compared. A text with too few parts gives empty names and finds no page.
        const QStringList fields = relative.split(QLatin1Char('\\'));
        const QString pageName = fields.value(1);
        const QString fileName = fields.value(2);
        int page = 0;
        for (size_t i = 1; i < pages.size() && page == 0; ++i)
            if (pages[i].name == pageName) page = int(i);
        if (page == 0) return;
        // Opening a page rebuilds the buttons, so the button is looked for afterwards. The page
        // that is already open is not built again.
        if (page != currentPageIndex) openPage(page);
        // The sequence buttons come first on a page, in the page's file order.
        int index = 0;
        for (int i = 1; i <= currentPageButtonCount && index == 0; ++i) {
            const Button& b = buttons[size_t(i)];
            if (b.kind == ButtonKind::Sequence &&
                (b.name + extensionOf(b.kind)).compare(fileName, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index == 0) return;
        // This is a toggle like a press at the screen: a button that already runs is faded out.
        toggleSequenceButton(index, 0, 0, false);
    } catch (const std::exception&) {
        report(QStringLiteral("Error Executing Timeline Button: ") + relative, false);
    }
}

void ButtonScreenModel::toggleSequenceButton(int index, int stack, int crossfade, bool interactive) {
    // Taken before the switch, so the recorded event names the button as it was pressed.
    const QString relative = relativeFileName(buttons[size_t(index)].name);
    switchSequenceButton(index, stack, crossfade, interactive);
    // Every press ends here, also one the button refused: a recording
    // schedule replays the press as the operator made it.
    services::scheduler().recordEvent(relative, QStringLiteral("Sequence Button"));
}

// One press either starts the sequence, when the face is off, fading or stopped, or fades it out.
// A start stores the state, releases the others, loads the file and keeps a record. Both ways end
// in showPlaybackState(), so the face follows what the playback really does.
void ButtonScreenModel::switchSequenceButton(int index, int stack, int crossfade, bool interactive) {
    Button& b = buttons[size_t(index)];
    const QString name = b.name;
    const QString key = name.trimmed();
    const QString full = fullFileName(name);
    // Asked before the branches: it halts a fade-out under way, so a press during the fade brings
    // the sequence back instead of releasing it again.
    const bool wasFading = port_.stopFadeOutByName(full);
    // A face that shows on while its playback holds the sequence stopped (a
    // schedule's Stop or the console's cleared it: the stage is dark) plays
    // again on the next press instead of fading out a look nobody sees.
    const bool stopped = b.tag == QLatin1String("on") && !wasFading &&
                         playbackStateOf(name) == RunState::Off &&
                         port_.playbackHolding(relativeFileName(name)) > 0;
    if (b.tag == QLatin1String("off") || wasFading || stopped) {
        if (!QFileInfo(full).isFile()) {
            // Nothing could run: the button stays off and says why.
            report(QStringLiteral("The sequence file of the button ") + name +
                       QStringLiteral(" is missing: ") + relativeFileName(name),
                   interactive);
            saveButtonState(index, QStringLiteral("off"));
            buttons[size_t(index)].picture = Picture::Off;
            buttons[size_t(index)].fading = false;
            buttonChanged(index);
            return;
        }
        saveButtonState(index, QStringLiteral("on"));
        // With stack the other buttons keep playing.
        if (stack != 1) {
            releaseAllMultiOnPage(index, false);
            releaseAllOnPage(index);
        }
        Button& on = buttons[size_t(index)];
        // The tag was already on during the release above, so showPlaybackState() may have turned
        // this button off there.
        on.tag = QStringLiteral("on");
        clsSequence r;
        r.myPage = currentPage;
        r.theName = key;
        r.myIndex = index;
        const int group = returnButtonGroupByName(currentPage, name);
        r.myButtonGroup = QString::number(group);
        // An ungrouped button reads section "0". With nothing stored there it gets the defaults,
        // Dimmer mode and level 100.
        const GroupSettings g = readGroupSettings(currentPage, group);
        // A Dimmer group passes speed 0. Another mode passes the time worked out from SubSpeed,
        // 1250 for a value of 50.
        const int speed = g.mode != QLatin1String("Dimmer") ? subSpeedValue(g.subSpeed) : 0;
        r.myPlayback = executecmdSequence(index, crossfade, g.subMaster, speed);
        r.currentX = on.left;
        r.currentY = on.top;
        if (group >= 1) {
            bringToFront(index);
            port_.setGroupsCurrentSequence(group, key);
        }
        addRunningButton(r, key);
        // A sequence that could not be read runs nowhere: the button is off
        // on its face, in the saved states and on the remote alike.
        if (playbackStateOf(name) != RunState::On) {
            dropRecord(key);
            // The playback that could not take it lets go of what it read,
            // so it is free again for the next press.
            const int p = port_.playbackHolding(relativeFileName(name));
            if (p > 0) port_.clearSequence(p);
            markPagesWithRunningButtons();
        }
        // Comes last because it stores the true state: addRunningButton() has written "off" if the
        // key was in the records already.
        showPlaybackState(index);
    } else if (b.tag == QLatin1String("on")) {
        // The playback that lights the face is the one released, not merely
        // the first that holds the file (the playback it was saved from, say).
        const int p = buttonPlayback(name);
        ZLC1::currentPlayback = qint16(p);
        // A locked button is refused before anything is faded or dropped. The hold is ended too,
        // so it does not run on into a move behind the message.
        if (port_.priority(p) >= 10) {
            holdTicks = 0;
            holdActive = false;
            buttonTimer(false);
            report(QStringLiteral("Button is Locked Please Unlock to Release"), interactive);
            return;
        }
        if (p == 0) {
            // Nothing holds its sequence, so nothing can fade: it is off now.
            dropRecord(key);
            showPlaybackState(index);
            return;
        }
        // The fade must have begun before showPlaybackState() below, which then finds the playback
        // fading and leaves the word "on" on the face.
        port_.fadeOut(p);
        port_.setPriority(p, 5, false);
        port_.hide(p);
        if (const int group = returnButtonGroupByName(currentPage, name); group >= 1)
            port_.setGroupsCurrentSequence(group, QStringLiteral("Current"));
        dropRecord(key);
        // Comes after the record is dropped, so the released sequence no longer counts among the
        // running ones.
        services::mediaPlayer().checkIfINeedToStopVideo(key);
        showPlaybackState(index);
    }
}

// Gives the playback that took the sequence, or 0 when it was refused. The playback becomes
// ZLC1::currentPlayback, which is how editButtonSequence() gets at a button it has just started.
int ButtonScreenModel::executecmdSequence(int index, int crossfade, int dimmer, int speed) {
    const QString full = fullFileName(buttons[size_t(index)].name);
    if (QFileInfo(full).isFile()) {
        // A press may come from a key, MIDI, a timer or the remote, and one
        // at the screen runs beside the tick: a sequence that cannot be read
        // is told in a notice, never in a modal box whose loop would run the
        // tick and the timers inside the press.
        platform::PromptsAsNotices notices;
        const auto current = ZLC1::currentPlayback;
        // The number from load() alone does not prove that the file was taken, so
        // playbackHolding() decides below.
        const int p = port_.load(full, crossfade != 0, dimmer, speed);
        if (port_.playbackHolding(relativeFileName(buttons[size_t(index)].name)) == 0) {
            // Refused: the playbacks stay as they were, and the one that was
            // current stays current, so the programmer still writes through it.
            port_.hide(p);
            ZLC1::currentPlayback = current;
            return 0;
        }
        lastLoadedPlayback = p;
    }
    ZLC1::currentPlayback = qint16(lastLoadedPlayback);
    port_.hide(lastLoadedPlayback);
    return lastLoadedPlayback;
}

void ButtonScreenModel::dropRecord(const QString& key) {
    auto it = shortcutCollection.find(key);
    if (it == shortcutCollection.end()) return;
    // Copied because the erase ends the entry. The state is stored under the page in the record,
    // which need not be the open one.
    const clsSequence r = it.value();
    shortcutCollection.erase(it);
    writeButtonState(r.theName.trimmed(), r.myPage.trimmed(), QStringLiteral("off"));
}

void ButtonScreenModel::stepButtonPlayback(int keyCode, int playback) {
    switch (keyCode) {
    case 37:
        port_.stepBack(playback);
        break;
    case 38:
        port_.playAuto(playback);
        break;
    case 39:
        port_.stepForward(playback);
        break;
    default:
        break;
    }
}

void ButtonScreenModel::buttonKeyDown(int index, int keyCode) {
    if (index <= 0 || index > currentPageButtonCount) return;
    // buttonPlayback() also finds a playback that holds the sequence without running, so a stopped
    // one can still be stepped.
    const int p = buttonPlayback(buttons[size_t(index)].name);
    if (p > 0) stepButtonPlayback(keyCode, p);
}

// Fades the page's running sequences. With -1 the group is ignored; another value releases the
// ungrouped buttons alone, whichever button called. Locked buttons stay as they are, and so do
// buttons without a running playback, such as one that is already fading.
void ButtonScreenModel::releaseAllOnPage(int callingIndex) {
    try {
        // The page has no group areas, so the group at any point is 0.
        const int callingGroup = 0;
        for (int i = 1; i <= currentPageButtonCount; ++i) {
            Button& b = buttons[size_t(i)];
            if (b.tag != QLatin1String("on")) continue;
            const int p = returnButtonPlayback(b.name);
            if (p == 0 || port_.priority(p) == 10) continue;
            if (returnButtonGroupByName(currentPage, b.name) == callingGroup || callingIndex == -1) {
                // The record goes first and the face is set last, when the fade has begun, so that
                // it shows as fading and not as on.
                dropRecord(b.name.trimmed());
                port_.fadeOut(p);
                showPlaybackState(i);
            }
        }
    } catch (const Error&) {
    }
}

// Turns off lit multis of the open page and fades their members. With all set the group does not
// matter; otherwise a multi must belong to the calling button's group.
void ButtonScreenModel::releaseAllMultiOnPage(int callingIndex, bool all) {
    // A grouped button lies in its group's area, so the group at the calling
    // button's place is its own group; without a calling button, no group.
    const int callingGroup = callingIndex > 0 && callingIndex <= currentPageButtonCount
                                 ? returnButtonGroupByName(currentPage, buttons[size_t(callingIndex)].name)
                                 : 0;
    for (int i = 1; i <= currentPageButtonCount; ++i) {
        Button& b = buttons[size_t(i)];
        if (b.tag != QLatin1String("multi on")) continue;
        if (!all && returnButtonGroupByName(currentPage, b.name) != callingGroup) continue;
        const QString name = b.name;
        // Members give way as other buttons do: a locked one keeps running,
        // and none is hidden, so the operator still sees what faded.
        try {
            MultiButtons members;
            members.load(*this, name);
            for (const ButtonListRecord& m : members.multiCollection) {
                const QString rel = memberRelativeFile(m);
                const int p = rel.isEmpty() ? 0 : port_.playbackHolding(rel);
                if (p == 0 || port_.priority(p) >= 10) continue;
                port_.setPriority(p, 5, false);
                port_.fadeOut(p);
                shortcutCollection.remove(m.name.trimmed());
            }
        } catch (const Error&) {
        }
        // Reached also when the member list could not be read, as the catch above swallows that
        // error: the multi itself still goes off.
        runningMultiButtons.removeAll(name);
        buttons[size_t(i)].picture = Picture::MultiOff;
        saveButtonState(i, QStringLiteral("multi off"));
        buttonChanged(i);
    }
}

void ButtonScreenModel::releaseAllAndCreateNew(bool release) {
    if (release) {
        releaseAllMultiOnPage(0, true);
        releaseAllOnPage(-1);
    } else {
        // editButtonSequence() leaves the name of the edited multi here. It is cleared so that the
        // wizard does not start with that multi still set.
        currentMultiEditing.clear();
        startWizard();
    }
}

void ButtonScreenModel::removeAllButtonCollections() {
    releaseAllMultiOnPage(0, true);
    releaseAllOnPage(-1);
    // keys() returns a list of its own, so dropRecord() may erase while the loop runs. Records
    // left by now, such as those of locked buttons or of other pages, are stored as off, but their
    // playbacks are not touched here.
    for (const QString& key : shortcutCollection.keys())
        dropRecord(key);
    runningMultiButtons.clear();
}

bool ButtonScreenModel::isButtonLocked(int index) {
    const int p = returnButtonPlayback(buttons[size_t(index)].name);
    return p > 0 && port_.priority(p) == 10;
}

bool ButtonScreenModel::isButtonAudioTriggered(int index) {
    const int p = returnButtonPlayback(buttons[size_t(index)].name);
    return p > 0 && port_.triggerType(p) == 2;
}

// ---------------------------------------------------------------- running buttons

int ButtonScreenModel::returnButtonPlayback(const QString& buttonName) {
    // Before a page is open this gives 0, where pageFolder() would raise.
    if (currentPage.isEmpty() || !platform::isSafeName(currentPage)) return 0;
    const QString stem = pageFolder(currentPage) + QLatin1Char('/') + buttonName;
    const int count = port_.documentCount();
    for (int p = 1; p <= count; ++p) {
        const QString file = port_.sequenceOf(p);
        if (file.isEmpty()) continue;
        // The ending may be in small or capital letters; the rest of the path has to match
        // exactly.
        if (file == stem + QStringLiteral(".zsq") || file == stem + QStringLiteral(".ZSQ"))
            if (port_.isRunning(p)) return p;
    }
    return 0;
}

int ButtonScreenModel::buttonPlayback(const QString& buttonName) {
    // A running playback goes before one that merely holds the file, and 0 means there is neither.
    const int running = returnButtonPlayback(buttonName);
    return running != 0 ? running : port_.playbackHolding(relativeFileName(buttonName));
}

void ButtonScreenModel::setButtonPicture(int index) {
    // Meant for a button whose playback runs: without one both tests are false and the face
    // becomes plain On.
    const bool locked = isButtonLocked(index);
    const bool audio = isButtonAudioTriggered(index);
    buttons[size_t(index)].picture = locked && audio ? Picture::LockedAudio
                                     : locked        ? Picture::Locked
                                     : audio         ? Picture::Audio
                                                     : Picture::On;
}

ButtonScreenModel::RunState ButtonScreenModel::playbackStateOf(const QString& buttonName) {
    // Tested first, so a sequence that runs in one playback while it fades out in another counts
    // as on.
    if (returnButtonPlayback(buttonName) != 0) return RunState::On;
    if (currentPage.isEmpty() || !platform::isSafeName(currentPage)) return RunState::Off;
    // A playback releasing the sequence still holds its file but no longer
    // answers it as its sequence.
    const int p = port_.playbackHolding(relativeFileName(buttonName));
    return p > 0 && port_.sequenceOf(p).isEmpty() ? RunState::FadingOut : RunState::Off;
}

// Turns the state of the playbacks into face, tag, stored word and remote. It reads that state
// afresh, so it has to be called after the playback was changed.
void ButtonScreenModel::showPlaybackState(int index) {
    Button& b = buttons[size_t(index)];
    switch (playbackStateOf(b.name)) {
    case RunState::On:
        setButtonPicture(index);
        b.fading = false;
        b.fadePercent = 100;
        saveButtonState(index, QStringLiteral("on"));
        break;
    case RunState::FadingOut:
        // The face keeps its word "on" until the playback lets go (a press
        // brings it straight back); stored and on the remote it is off, as
        // it will not play on.
        b.tag = QStringLiteral("on");
        // The picture stays as it was before the fade; fading and fadePercent carry the change.
        b.fading = true;
        writeButtonState(b.name, currentPage, QStringLiteral("off"));
        services::buttonAutomation().setWebButtonState(
            QString::number(index), QString::number(currentPageIndex), QStringLiteral("off"));
        break;
    case RunState::Off:
        b.picture = Picture::Off;
        b.fading = false;
        b.fadePercent = 100;
        saveButtonState(index, QStringLiteral("off"));
        break;
    }
    buttonChanged(index);
}

// Sets the tag, the stored word and the remote together. Code that sets the tag alone, as
// refreshPageOnly() does for a multi, leaves the stored word as it was.
void ButtonScreenModel::saveButtonState(int index, const QString& word) {
    Button& b = buttons[size_t(index)];
    b.tag = word;
    writeButtonState(b.name, currentPage, word);
    services::buttonAutomation().setWebButtonState(QString::number(index), QString::number(currentPageIndex),
                                                   word);
}

void ButtonScreenModel::addRunningButton(const clsSequence& record, const QString& key) {
    if (services::midi().quillonControlWing()) {
        // Group 1 gives note 52 and group 2 note 57, the notes that turnOffWingIndicators()
        // clears.
        const int note = (platform::toInt32(platform::val(record.myButtonGroup)) - 1) * 5 + 52;
        if (record.myPage != currentPage || returnButtonPlayback(record.theName) == 0)
            services::midi().sendWingNoteOff(1, note, 127);
        else
            services::midi().sendWingNoteOn(1, note, 127);
    }
    if (shortcutCollection.contains(key)) {
        // The record that was not added is let go: its button counts as off
        // on its own page.
        writeButtonState(record.theName.trimmed(), record.myPage.trimmed(), QStringLiteral("off"));
        return;
    }
    clsSequence started = record;
    // The number grows with each record that is kept, and runningInStartOrder() sorts by it.
    started.startOrder = ++nextStartOrder_;
    shortcutCollection.insert(key, started);
    markPagesWithRunningButtons();
}

std::vector<clsSequence> ButtonScreenModel::runningInStartOrder() const {
    // The collection does not keep the order of starting, so a copy is sorted and the records stay
    // untouched.
    std::vector<clsSequence> out(shortcutCollection.begin(), shortcutCollection.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const clsSequence& a, const clsSequence& b) { return a.startOrder < b.startOrder; });
    return out;
}

int ButtonScreenModel::groupLevel(int group) const {
    // A group outside the table counts as full level. Slot 0 is no group.
    if (group < 1 || group >= int(groupLevels.size())) return 100;
    return groupLevels[size_t(group)];
}

void ButtonScreenModel::getGroupSubMaster() {
    // Filled first, so an error while reading leaves the groups not yet reached at full level.
    groupLevels.fill(100);
    if (currentPage.isEmpty()) return;
    for (int g = 1; g < int(groupLevels.size()); ++g) {
        const GroupSettings s = readGroupSettings(currentPage, g);
        const bool speed = s.mode.compare(QLatin1String("Speed"), Qt::CaseInsensitive) == 0;
        // Not taken from s: a missing SubSpeed counts as 100 here but as 0 in readGroupSettings().
        const QString stored = miscGlobalFunctions::readIniValue(
            pageSettingFile(currentPage), QString::number(g),
            speed ? QStringLiteral("SubSpeed") : QStringLiteral("SubMaster"), QStringLiteral("100"));
        groupLevels[size_t(g)] = std::clamp(platform::toInt32(platform::val(stored)), 0, 100);
    }
}

void ButtonScreenModel::adjustCurrentPageGroup(int group, int value) {
    if (group < 1 || group >= int(groupLevels.size()) || currentPage.isEmpty()) return;
    try {
        // Brought into 0 to 100 before it is shown, applied or stored.
        value = std::clamp(value, 0, 100);
        groupLevels[size_t(group)] = value;
        const bool speed =
            readGroupSettings(currentPage, group).mode.compare(QLatin1String("Speed"), Qt::CaseInsensitive) ==
            0;
        const QString groupText = QString::number(group);
        // The group's running buttons follow at once. Those started later pick up the stored value
        // in switchSequenceButton().
        for (const clsSequence& r : shortcutCollection) {
            if (r.myButtonGroup.trimmed() != groupText || r.myPage != currentPage) continue;
            // Without a number in the record, the playback is looked up by the button's name.
            const int p = r.myPlayback > 0 ? r.myPlayback : returnButtonPlayback(r.theName);
            if (p <= 0) continue;
            if (!speed) {
                port_.setDimmer(p, value, false);
            } else if (r.myMulti.isEmpty()) {
                port_.setFadeTime(p, subSpeedValue(value));
            } else {
                // A multi's members take the gentler curve of the multi faders.
                const int t = platform::toInt32(double(value) * (double(value) / 127.0) * 70.0);
                // For value 100, t is 100 * 100 / 127 * 70, about 5512. Value 0 gives 0, which is
                // raised to 11, the lower limit that subSpeedValue() keeps too.
                port_.setFadeTime(p, std::max(t, 11));
            }
        }
        // Stored under the key that getGroupSubMaster() reads, also when no button of the group
        // runs.
        miscGlobalFunctions::writeIniValue(pageSettingFile(currentPage), groupText,
                                           speed ? QStringLiteral("SubSpeed") : QStringLiteral("SubMaster"),
                                           QString::number(value));
    } catch (const Error& e) {
        report(QStringLiteral("error in dimming group:") + errorText(e), false);
    }
}

void ButtonScreenModel::placeButtonInGroup(int group) {
    // Writes the group by itself, to be used after the place is stored, because savePosition()
    // sets the group to 0. Group 0 is allowed and takes the button out of its group.
    if (pendingNewButtonName.isEmpty() || group < 0 || currentPage.isEmpty()) return;
    miscGlobalFunctions::writeIniValue(pageSettingFile(currentPage), pendingNewButtonName,
                                       QStringLiteral("group"), QString::number(group));
}

// Compares the open page with the playbacks and stores the result. A multi can go off here but is
// not lit, which refreshPageOnly() does. When no multi runs at all, the multi buttons are left as
// they are.
void ButtonScreenModel::updateCurrentPage() {
    for (int i = 1; i <= currentPageButtonCount; ++i) {
        Button& b = buttons[size_t(i)];
        if (b.tag == QLatin1String("on") || b.tag == QLatin1String("off")) {
            showPlaybackState(i);
        } else if ((b.tag == QLatin1String("multi on") || b.tag == QLatin1String("multi off")) &&
                   !runningMultiButtons.isEmpty()) {
            bool running = false;
            for (const QString& m : runningMultiButtons)
                running = running || m.trimmed() == b.name;
            const bool on = running && b.tag == QLatin1String("multi on");
            saveButtonState(i, on ? QStringLiteral("multi on") : QStringLiteral("multi off"));
            b.picture = on ? Picture::MultiOn : Picture::MultiOff;
            buttonChanged(i);
        }
    }
}

void ButtonScreenModel::refreshPageOnly() {
    try {
        const QString schedule = services::scheduler().runningScheduleFile();
        // Backslashes become slashes first, so the name is also found where a backslash is an
        // ordinary character in a file name: "Show\Page 1\Intro.ZSC" gives "Intro".
        const QString scheduleName =
            QFileInfo(QString(schedule).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
        for (int i = 1; i <= currentPageButtonCount; ++i) {
            Button& b = buttons[size_t(i)];
            if (b.kind == ButtonKind::Sequence) {
                const RunState state = playbackStateOf(b.name);
                if (state == RunState::On) {
                    const QString key = b.name.trimmed();
                    // A sequence started by other means gets its record here, under the same key
                    // that a press would use.
                    if (!shortcutCollection.contains(key)) {
                        clsSequence r;
                        r.myPage = currentPage;
                        r.myIndex = i;
                        r.theName = b.name;
                        addRunningButton(r, key);
                    }
                }
                // A button that was off and still is gets skipped, which saves storing its word at
                // each refresh.
                if (state != RunState::Off || b.tag == QLatin1String("on") || b.fading) showPlaybackState(i);
            } else if (b.kind == ButtonKind::Timeline) {
                // Lit while the schedule of its name runs, whoever started it.
                const bool running = !schedule.isEmpty() && scheduleName == b.name.trimmed();
                // Acts on a change alone, so the word is stored once per start and once per stop.
                if (running != wordIsOn(b.tag)) {
                    b.picture = running ? Picture::On : Picture::Off;
                    saveButtonState(i, running ? onWord(b.kind) : offWord(b.kind));
                    buttonChanged(i);
                }
            } else if (b.kind == ButtonKind::Multi && !runningMultiButtons.isEmpty()) {
                bool running = false;
                for (const QString& m : runningMultiButtons)
                    running = running || m.trimmed() == b.name;
                if (running) {
                    // Tag and picture change but nothing is stored; storing is left to the press
                    // or release that changed the multi.
                    b.picture = Picture::MultiOn;
                    b.tag = QStringLiteral("multi on");
                    buttonChanged(i);
                } else if (b.tag == QLatin1String("multi on")) {
                    b.picture = Picture::MultiOff;
                    b.tag = QStringLiteral("multi off");
                    buttonChanged(i);
                }
            }
        }
    } catch (const Error& e) {
        host::notify(QStringLiteral("Error IN RefreshPage:  ") + errorText(e));
    }
}

void ButtonScreenModel::refreshCurrentlyPlaying() {
    // Each refresh re-takes its playback's channels at equal priority, so the
    // last one refreshed holds a channel two buttons share: in start order,
    // the button started last keeps it, as it had it when it started.
    for (const clsSequence& r : runningInStartOrder()) {
        // Built from the record's page, since relativeFileName() uses the open page and a running
        // button may belong to another.
        const QString rel = ZLC1::showName + QLatin1Char('\\') + r.myPage.trimmed() + QLatin1Char('\\') +
                            r.theName.trimmed() + QStringLiteral(".ZSQ");
        const int p = port_.playbackHolding(rel);
        if (p > 0) port_.refreshChannels(p);
    }
    markPagesWithRunningButtons();
    pageChanged();
}

void ButtonScreenModel::updateFadeOutText(const QString& sequenceFile, int percent) {
    const QString name =
        QFileInfo(QString(sequenceFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    // Names are compared without their ending. During the fade the first match gets the
    // percentage; sequence buttons have the lowest numbers, so a sequence goes before a multi of
    // the same name.
    for (int i = 1; i <= currentPageButtonCount; ++i) {
        if (buttons[size_t(i)].name != name) continue;
        if (percent < 100) {
            buttons[size_t(i)].fadePercent = percent;
            buttonChanged(i);
            return;
        }
        // The bar is full; the face stays "FADING OUT" for as long as the
        // playback still fades out to clear (its fade up may last longer).
        for (int j = i; j <= currentPageButtonCount; ++j)
            if (buttons[size_t(j)].name == name) {
                buttons[size_t(j)].fadePercent = 100;
                const Button& f = buttons[size_t(j)];
                // Once "FADING OUT" shows, the later steps of a long fade up
                // leave the face and the stored state as they are.
                if (f.kind == ButtonKind::Sequence && !(f.fading && f.tag == QLatin1String("on")))
                    showPlaybackState(j);
                else
                    buttonChanged(j);
            }
        return;
    }
}

// Limits the refreshes when many fades end close together. A report more than 0.8 seconds after
// the last one refreshes at once; a sooner one sets fadeDonePending and leaves the work to the
// next timer tick. With reports at 10.0, 10.3 and 10.9 the first refreshes and the others wait,
// because each report moves the time on.
void ButtonScreenModel::doneWithFade(bool bypass) {
    const double t = secondsClock();
    if (t > lastFadeDoneTime_ + 0.8 || bypass) {
        lastFadeDoneTime_ = t;
        refreshCurrentlyPlaying();
        refreshPageOnly();
    } else {
        lastFadeDoneTime_ = t;
        fadeDonePending = true;
    }
}

void ButtonScreenModel::checkDoneWithFadeDelay() {
    if (!fadeDonePending) return;
    doneWithFade(true);
    // Cleared after the refresh, which does not set it again when called with bypass.
    fadeDonePending = false;
}

void ButtonScreenModel::runButtonTimerTick() {
    if (holdActive) {
        ++holdTicks;
        // The fourth tick of an unbroken hold starts the move. Slot 0 cannot be moved.
        if (holdTicks > 3 && selectedButtonIndex > 0) {
            holdTicks = 0;
            buttonTimer(false);
            flashButton = false;
            movingButtonIndex = selectedButtonIndex;
            // Kept for endButtonMove(), which gives this place to a button the moved one is
            // dropped on.
            moveStartTop = platform::toInt32(buttons[size_t(movingButtonIndex)].top);
            moveStartLeft = platform::toInt32(buttons[size_t(movingButtonIndex)].left);
            beginButtonMove();
        }
    }
    if (fadeDonePending) {
        doneWithFade(true);
        fadeDonePending = false;
    }
    if (!firstLoad) {
        // The first tick after start-up opens the first page; a show without
        // pages is not asked for one from a timer.
        startUpSequencesFromIniFile();
        // Set before the page is opened, so a tick that arrives during the opening does not start
        // it again.
        firstLoad = true;
        buttonTimer(false);
        if (pages.size() >= 2) openPage(1);
    }
}

int ButtonScreenModel::returnNameCount(const QString& text) const {
    // Starts at 1, so the result is one more than the buttons of that name: an unused name gives
    // 1, and one used twice gives 3.
    int n = 1;
    for (int i = 1; i <= currentPageButtonCount; ++i)
        if (buttons[size_t(i)].name == text) ++n;
    return n;
}

int ButtonScreenModel::returnButtonIndex(const QString& name) const {
    // Among several buttons of one name the last wins. 0 means there is none.
    int found = 0;
    for (int i = 1; i <= currentPageButtonCount; ++i)
        if (buttons[size_t(i)].name == name) found = i;
    return found;
}

// ---------------------------------------------------------------- assignments and the wing

QString ButtonScreenModel::getMyKeyboardShortcut(int index, const QString& name) const {
    // A valid index goes before the name; the name serves for a button that is not on the page
    // yet.
    const QString button = index > 0 && index <= currentPageButtonCount ? buttons[size_t(index)].name : name;
    const QString show = showFolder();
    QString s = miscGlobalFunctions::readIniValue(show + QStringLiteral("/keyboardShortcuts.ini"), button,
                                                  currentPage, QString());
    if (s.isEmpty())
        s = miscGlobalFunctions::readIniValue(show + QStringLiteral("/MIDIShortcuts.ini"), button,
                                              currentPage, QString());
    return s;
}

void ButtonScreenModel::lightWingPageButton(int note) {
    // The six page keys show one choice, so the others go dark before the new one is lit.
    for (int n = 98; n <= 103; ++n)
        if (n != note) services::midi().sendWingNoteOff(1, n, 0);
    services::midi().sendWingNoteOn(1, note, 127);
}

namespace {
// A MIDI velocity as a level of 0 to 100 (127 gives 100, 63 gives 49).
int midiLevel(int velocity) {
    // Adding 1 first and taking 1 off last makes both ends exact: velocity 0 gives 0.79, rounded
    // to 1, less 1 is 0; velocity 127 gives 100.79, rounded to 101, less 1 is 100.
    return int(platform::roundHalfEven((std::clamp(velocity, 0, 127) + 1) / 127.0 * 100.0)) - 1;
}
// The wing's fader keys: note 48 + 5 (n - 1) of fader n.
bool isWingFaderKey(int note) {
    return note >= 48 && note <= 83 && (note - 48) % 5 == 0;
}
} // namespace

void ButtonScreenModel::lightWingPad(int index) {
    auto& midi = services::midi();
    if (!midi.quillonControlWing() || index <= 0 || index > currentPageButtonCount) return;
    const QString assigned = getMyKeyboardShortcut(index, QString());
    // An entry "note,channel" has at least three characters, as in "5,1". A shorter text is no
    // such entry and has no pad to light.
    if (assigned.size() <= 2) return;
    const int note = int(platform::roundHalfEven(platform::val(assigned.section(QLatin1Char(','), 0, 0))));
    // Pads 0 to 15 answer on their own note, the fader strips on the note above.
    const int pad = note < 16 ? note : note >= 48 && note <= 84 ? note + 1 : -1;
    if (pad < 0) return;
    const QString tag = buttons[size_t(index)].tag;
    // Sequences and multis light the pad; the words of auto-pilot and timeline buttons lead to the
    // dark branch.
    if (tag == QLatin1String("on") || tag == QLatin1String("multi on"))
        midi.sendWingNoteOn(1, pad, 64);
    else
        midi.sendWingNoteOff(1, pad, 0);
}

bool ButtonScreenModel::isButtonTimerActive(const QString& buttonName) const {
    // The section is page and button together, as in "Page 1,Red". The word True counts in either
    // case, a number does not.
    const QString active = miscGlobalFunctions::readIniValue(
        showFolder() + QStringLiteral("/buttonTimers.ini"), currentPage + QLatin1Char(',') + buttonName,
        QStringLiteral("Active"), QStringLiteral("False"));
    return active.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Carries out what is assigned to a note or controller. Note and channel are first adapted for the
// wing, then looked up as section "note,channel"; the assignment is a page, a button of the open
// page or a named target such as "Sub,3". True means that something was done, for which setting a
// button's dimmer alone does not count.
bool ButtonScreenModel::recieveMidiNote(QString note, QString channel, const QString& velocity,
                                        const QString& sequenceName) {
    auto& midi = services::midi();
    const bool wing = midi.quillonControlWing();
    const int noteNumber = note.trimmed().toInt();
    if (wing && noteNumber == 47) midi.setMidiShiftHeld(velocity.trimmed().toInt() > 0);
    // A held shift moves channel 1 to 2, which gives a key a second assignment. This comes before
    // the fader rule below, so a fader key with shift is looked up on channel 2 and not on 33.
    if (midi.midiShiftHeld() && channel.trimmed() == QLatin1String("1")) channel = QStringLiteral("2");
    QString level = velocity;
    // A wing fader's key works as its fader pushed to full and pulled to 0.
    if (wing && channel.trimmed() == QLatin1String("1") && isWingFaderKey(noteNumber)) {
        // Note 53 on channel 1 is thus looked up as "53,33", the assignment of the fader itself.
        channel = QStringLiteral("33");
        if (level.trimmed().toInt() > 0) level = QStringLiteral("127");
    }
    const int v = level.trimmed().toInt();
    const int ch = channel.trimmed().toInt();
    bool result = false;
    try {
        const QString ini = showFolder() + QStringLiteral("/MIDIShortcuts.ini");
        const QString section = note.trimmed() + QLatin1Char(',') + channel.trimmed();
        auto read = [&](const QString& key, const QString& def) {
            return miscGlobalFunctions::readIniValue(ini, section, key, def);
        };
        QString button = sequenceName;
        QString page, stored = channel, trigger = QStringLiteral("1"), proportional = QStringLiteral("0");
        // A caller that names the sequence skips the lookup; stored then equals channel and passes
        // the test below.
        if (sequenceName.isEmpty()) {
            button = read(currentPage, QString());
            page = read(QStringLiteral("PageName"), QString());
            stored = read(QStringLiteral("Channel"), QString());
            trigger = read(QStringLiteral("Trigger") + button, QStringLiteral("1"));
            proportional = read(QStringLiteral("Proportional") + button, QStringLiteral("0"));
        }
        // A note without an assignment has no stored channel, so it ends here.
        if (stored != channel) return false;
        if (button.isEmpty() && !page.isEmpty()) {
            for (int i = 1; i < int(pages.size()); ++i)
                if (pages[size_t(i)].name == page) {
                    openPage(i);
                    break;
                }
            return true;
        }
        const bool wingKey = wing && ch <= 2 && noteNumber >= 16 && noteNumber <= 96;
        const bool controller = ch >= 33;
        // Controllers also work in programming mode, whereas plain notes press no button there.
        if (controller || (!button.isEmpty() && !services::appShell().programingMode())) {
            for (int i = 1; i <= currentPageButtonCount; ++i) {
                if (buttons[size_t(i)].name != button) continue;
                const QString tag = buttons[size_t(i)].tag;
                bool press;
                // For a sequence button, a fader or wing key presses when the value rises over 1
                // on a button that is off, and again at 0 on one that is on; values between change
                // nothing. Other notes press at a velocity over 1, and with Trigger 0 on the
                // release as well.
                if (wingKey || controller)
                    press = (!tag.endsWith(QLatin1String("on")) && v > 1) ||
                            (v == 0 && tag != QLatin1String("off"));
                else
                    press = v > 1 || platform::val(trigger) == 0;
                if (press) {
                    // The point 0, 600 lies above both hot zones, so the press cannot switch audio
                    // or the lock.
                    pressSequenceButton(i, 1, 0, 0, 600, false);
                    result = true;
                } else {
                    holdTicks = 0;
                    holdActive = false;
                    buttonTimer(false);
                }
                break;
            }
        }
        const int L = midiLevel(v);
        // Comes after the press, so a button just started gets its level from the same message.
        // One that is off or fading has no running playback and is skipped.
        if (!button.isEmpty() && (controller || wingKey)) {
            const int p = returnButtonPlayback(button);
            if (p != 0) port_.setDimmer(p, L, platform::val(proportional) != 0);
        }
        // "Sub,3" gives target "Sub" and n 3.
        const QString target = button.section(QLatin1Char(','), 0, 0);
        const int n = int(platform::val(button.section(QLatin1Char(','), 1, 1)));
        if (target == QLatin1String("Sub")) {
            port_.setGroupSubMaster(n, L);
            result = true;
        } else if (target == QLatin1String("GrandMMAASSTTEERR")) {
            port_.setGrandMaster(L);
            result = true;
        } else if (target == QLatin1String("BumpP") || target == QLatin1String("BlackOOUUTT") ||
                   target == QLatin1String("GO") || target == QLatin1String("Fwd") ||
                   target == QLatin1String("Bwd")) {
            // One reference level for all of them: a rising fader acts once
            // it has risen more than 3 above the lowest value since.
            if (v > midiTargetLevel + 3) {
                result = true;
                if (target == QLatin1String("BumpP")) {
                    port_.setGroupSubMaster(n, L);
                } else if (target == QLatin1String("BlackOOUUTT")) {
                    port_.clickBlackOut();
                } else if (target == QLatin1String("GO")) {
                    port_.groupGo(n);
                } else {
                    // Fwd and Bwd raise the reference to the value, so a fader pushed further
                    // steps again after 4 more: from 0 it steps at 4, then at 8. For the other
                    // targets the reference stays where it is.
                    midiTargetLevel = v;
                    if (target == QLatin1String("Fwd"))
                        port_.groupForward(n);
                    else
                        port_.groupBack(n);
                }
            } else if (v < midiTargetLevel - 3) {
                // Following the fader down prepares the next rise: with the reference at 100, a
                // value of 96 becomes the new one, while 97 changes nothing.
                midiTargetLevel = v;
            }
        }
    } catch (const platform::Error& e) {
        report(QStringLiteral("Error Recieveing MIDI cmd1:") + e.description(), false);
    }
    return result;
}

// Handles the keys that belong to the wing itself. True means the note is used up, false that it
// is still to be handled.
bool ButtonScreenModel::recieveMidiForWing(QString& note, QString& channel, QString& velocity) {
    auto& midi = services::midi();
    if (!midi.quillonControlWing()) return false;
    const int n = note.trimmed().toInt();
    const int v = velocity.trimmed().toInt();
    const int ch = channel.trimmed().toInt();
    if (ch == 1 && n >= 97 && n <= 104 && v > 0) {
        if (services::appShell().programingMode()) services::appShell().playbackMode();
        const int last = int(pages.size()) - 1;
        // The key belongs to the pages even when there is none to open, so the note counts as used
        // up.
        if (last < 1) return true;
        if (n == 97 || n == 104) {
            // The page keys step round the strip.
            int open = highlightedPage;
            // With three pages, key 104 goes from page 3 to page 1, and key 97 goes to page 3 from
            // page 1 or when no page is highlighted.
            if (n == 104)
                open = open >= last ? 1 : open + 1;
            else
                open = open <= 1 ? last : open - 1;
            openPage(open);
        } else if (n - 97 <= last) {
            // Keys 98 to 103 open pages 1 to 6; one beyond the last page does nothing.
            openPage(n - 97);
        }
        return true;
    }
    if (ch != 1) return false;
    if (n == 47) midi.setMidiShiftHeld(v > 0);
    const bool programming = services::appShell().programingMode();
    if (n == 46 && v > 0 && !programming) {
        // Key 46 clears the open page: ungrouped multis, sequences of whatever group, the
        // auto-pilot and the timelines. Locked buttons keep playing.
        releaseAllMultiOnPage(0, false);
        releaseAllOnPage(-1);
        stopRunningAutoPilot();
        stopRunningTimelineButtons();
        return true;
    }
    // The palette window's Misc and user pages take the faders and column keys.
    if (programming &&
        (services::paletteWindow().userPageShown() || services::paletteWindow().miscPageShown()))
        return false;
    if (n < 48 || n > 87) return false;
    // Column k's keys follow its fader's key b: GO, fade time up and down, pause.
    const int b = 43 + 5 * ((n - 43) / 5);
    // The whole-number division finds the column: notes 48 to 52 give b = 48, and 53 to 57 give
    // 53. The button is the one assigned to that column's fader, section "48,33" for the first, on
    // the open page.
    const QString button =
        miscGlobalFunctions::readIniValue(showFolder() + QStringLiteral("/MIDIShortcuts.ini"),
                                          QString::number(b) + QStringLiteral(",33"), currentPage, QString());
    if (n == b + 2 || n == b + 3) {
        if (!button.isEmpty()) {
            // The fade time is changed on a running playback. Pause and GO below use
            // playbackHolding(), which also finds one that has stopped.
            const int p = returnButtonPlayback(button);
            if (p != 0) port_.stepFadeTime(p, n == b + 2);
        }
        return true;
    }
    // Pause and GO act on the press, so a release goes no further.
    if (v == 0) return false;
    if (n == b + 4) {
        const int p = button.isEmpty() ? 0 : port_.playbackHolding(relativeFileName(button));
        if (p != 0) port_.togglePause(p);
        return true;
    }
    if (n == b + 1) {
        port_.goLoaded(button.isEmpty() ? 0 : port_.playbackHolding(relativeFileName(button)));
        return true;
    }
    // What remains is the fader's own key b, which recieveMidiNote() treats as a fader.
    return false;
}

void ButtonScreenModel::turnOffWingIndicators() {
    if (!services::midi().quillonControlWing()) return;
    // Groups 1 to 8 have notes 52 to 87, the ones addRunningButton() lights.
    for (int g = 1; g <= 8; ++g)
        services::midi().sendWingNoteOff(1, g * 5 + 47, 0);
}

void ButtonScreenModel::editButtonSequence() {
    const int i = selectedButtonIndex;
    if (i <= 0 || i > currentPageButtonCount) return;
    // Tag and name are copied, because the presses below change the tag by which the branch is
    // chosen.
    const QString tag = buttons[size_t(i)].tag;
    const QString name = buttons[size_t(i)].name;
    const auto releaseAndPress = [this, i] {
        releaseAllOnPage(0);
        pressSequenceButton(i, 1, 0, 0, 0);
    };
    const auto disarm = [this] {
        // Ends the hold, so that the button does not start to move while it is being edited.
        holdTicks = 0;
        holdActive = false;
        buttonTimer(false);
    };
    if (tag == QLatin1String("off") || tag == QLatin1String("on")) {
        // A button that is off is started first, which makes its playback the current one. For a
        // button that is on, the current playback is set directly and the sequence plays on
        // undisturbed.
        if (tag == QLatin1String("off"))
            releaseAndPress();
        else
            ZLC1::currentPlayback = qint16(returnButtonPlayback(name));
        disarm();
        services::programmer().selectCurrentChaserActiveFixtures();
        services::appShell().programmingMode();
    } else if (tag == QLatin1String("multi off") || tag == QLatin1String("multi on")) {
        if (tag == QLatin1String("multi off"))
            pressSequenceButton(i, 1, 0, 0, 0);
        else
            releaseAndPress();
        currentMultiEditing = name;
        disarm();
        services::appShell().programmingMode();
    }
}

// ---------------------------------------------------------------- layout

void ButtonScreenModel::saveNewButtonPosition(const QString& name, bool overRide) {
    double top = 0, left = 0;
    // The place 1200 short of the lower right corner marks a button that still waits for its
    // place; autoAssignPosition() compares with exactly these values. With overRide a stored place
    // is replaced without being read.
    if (overRide || !readButtonPosition(currentPage, name, top, left))
        savePosition(currentPage, name, windowHeight - 1200, windowWidth - 1200);
    selectedButtonName = name;
    pendingNewButtonName = name;
}

void ButtonScreenModel::promptPlacement(const QString& name) {
    selectedButtonName = name;
    pendingNewButtonName = name;
    // placeButtonOnPage() does nothing unless this is set, and clears it once the button has its
    // place.
    flashButton = true;
    placementPrompt();
}

void ButtonScreenModel::placeButtonOnPage() {
    const int i = returnButtonIndex(pendingNewButtonName);
    if (i == 0 || !flashButton) return;
    double rowTop = 0, rowRight = 0;
    // The first pass finds the lowest row of ungrouped buttons, the second the left edge of the
    // last button in it. The new button is left out of both, as its own place is not settled yet.
    for (int k = 1; k <= currentPageButtonCount; ++k) {
        if (k == i || returnButtonGroupByName(currentPage, buttons[size_t(k)].name) != 0) continue;
        if (buttons[size_t(k)].top > rowTop) rowTop = platform::roundHalfEven(buttons[size_t(k)].top);
    }
    for (int k = 1; k <= currentPageButtonCount; ++k) {
        if (k == i || returnButtonGroupByName(currentPage, buttons[size_t(k)].name) != 0) continue;
        if (buttons[size_t(k)].top == rowTop && buttons[size_t(k)].left > rowRight)
            rowRight = platform::roundHalfEven(buttons[size_t(k)].left);
    }
    double left, top;
    // No other ungrouped button has a place yet, so the new one goes to the start of the page. On
    // the grid of 29 twips this becomes left 174 and top 580.
    if (rowRight == 0 && rowTop == 0) {
        left = 180;
        top = 585;
    } else if (rowRight + buttonWidth + 800 < windowWidth) {
        // Beside the last button while more than 800 is free to the right of it: from 2000 the
        // next place is 2000 + 1125 + 20 = 3145. Otherwise a new row starts at left 116, 1515
        // further down.
        left = rowRight + buttonWidth + 20;
        top = rowTop;
    } else {
        left = 116;
        top = rowTop + buttonHeight + 15;
    }
    // The row counts only the ungrouped buttons: its next place may hold a
    // button of another group or one moved there by hand. The new button goes
    // on along the row to the first place no other button covers, so it never
    // lies hidden under one. (A button at 0, 0 has no place yet: the page's
    // next build gives it one.)
    const auto covered = [&](double t, double l) {
        for (int k = 1; k <= currentPageButtonCount; ++k) {
            const Button& o = buttons[size_t(k)];
            // Two faces overlap when each begins before the other ends, across and down. Edges
            // that merely touch do not count.
            if (k != i && (o.top != 0 || o.left != 0) && l < o.left + buttonWidth &&
                o.left < l + buttonWidth && t < o.top + buttonHeight && o.top < t + buttonHeight)
                return true;
        }
        return false;
    };
    // The snapped place is tested, since that is the one stored. The tries are limited to two per
    // button plus one, after which the place reached is taken as it is.
    for (int tries = 0;
         tries <= 2 * currentPageButtonCount && covered(snapToGrid(top, 0.02), snapToGrid(left, 0.02));
         ++tries) {
        if (left + buttonWidth + 800 < windowWidth) {
            left += buttonWidth + 20;
        } else {
            left = 116;
            top += buttonHeight + 15;
        }
    }
    Button& b = buttons[size_t(i)];
    b.top = snapToGrid(top, 0.02);
    b.left = snapToGrid(left, 0.02);
    savePosition(currentPage, b.name, b.top, b.left);
    flashButton = false;
    buttonChanged(i);
}

bool ButtonScreenModel::autoAssignPosition(const QString& name) {
    if (!services::midi().quillonControlWing()) return false;
    const int i = returnButtonIndex(name);
    // A button that has left the waiting corner in both directions already has its place and is
    // left there. A name that is not on the page goes on.
    if (i > 0 && buttons[size_t(i)].top != windowHeight - 1200 &&
        buttons[size_t(i)].left != windowWidth - 1200)
        return false;
    const QString label = returnMidiWingString(getMyKeyboardShortcut(i, name), true);
    if (!label.startsWith(QLatin1Char('F'))) return false;
    // The last character is the fader's number: "F2" gives a left edge of (1125 + 70) * 2 + 6575 =
    // 8965.
    const double n = platform::val(label.right(1));
    // The fader columns start at the right edge of the bottom-left tool area.
    savePosition(currentPage, name, windowHeight - 2400, (buttonWidth + 70) * n + 6575);
    // This button's wait is over, so placeButtonOnPage() below does not move it again.
    if (flashButton && pendingNewButtonName == name) flashButton = false;
    // Builds the page anew, which reads the place just stored.
    refreshCurrentPage();
    // The page click that ends the placement, for another button waiting.
    placeButtonOnPage();
    return true;
}

void ButtonScreenModel::followPageMouse(double x, double y) {
    // A point outside the page is ignored, so the button stays at its last place within it.
    if (x < 0 || y < 0 || x > windowWidth || y > windowHeight) return;
    if (movingButtonIndex <= 0) return;
    const QString mode = userMode();
    if (mode == QLatin1String("Playback Only") || mode == QLatin1String("User Only")) return;
    Button& b = buttons[size_t(movingButtonIndex)];
    // Moves in steps of 0.2 inch, 288 twips. The place is not stored until endButtonMove().
    b.left = snapToGrid(x, 0.2);
    b.top = snapToGrid(y, 0.2);
    buttonChanged(movingButtonIndex);
}

int ButtonScreenModel::returnButtonAtSamePosition(int index) const {
    // Looks for an equal place, not for an overlap; 0 means that no other button lies exactly
    // there.
    for (int i = 1; i <= currentPageButtonCount; ++i)
        if (i != index && buttons[size_t(i)].left == buttons[size_t(index)].left &&
            buttons[size_t(i)].top == buttons[size_t(index)].top)
            return i;
    return 0;
}

void ButtonScreenModel::endButtonMove() {
    if (movingButtonIndex <= 0) return;
    const int j = returnButtonAtSamePosition(movingButtonIndex);
    if (j > 0) {
        // The two change places: the button that was there goes to where the move began, so
        // neither hides the other.
        buttons[size_t(j)].left = moveStartLeft;
        buttons[size_t(j)].top = moveStartTop;
        savePosition(currentPage, buttons[size_t(j)].name, moveStartTop, moveStartLeft);
        buttonChanged(j);
    }
    const Button& m = buttons[size_t(movingButtonIndex)];
    savePosition(currentPage, m.name, m.top, m.left);
    if (m.left + buttonWidth > windowWidth) windowWidth = m.left + buttonWidth;
    buttonChanged(movingButtonIndex);
    // Cleared last, as the lines above still need it. From here on followPageMouse() moves
    // nothing, and slot 0 answers to presses again.
    movingButtonIndex = 0;
}

} // namespace buttons
