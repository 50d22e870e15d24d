/*
 * Steps through a list of button records, pressing each on its page through ButtonScreenModel. A
 * press that turns an auto-pilot on runs pressed(), which loads the list, starts the timer through
 * startStop() and presses the first member through nextStep(). From then on tick() and
 * recieveBeat() decide when a wait is over, and both call nextStep(), which takes over the wait
 * stored in the member it presses. `step` counts from 1 and `selected` from 0, so the two differ
 * by one after a step. Edits change `members` in memory until save() writes them.
 */
#include "buttons/AutoPilot.h"

#include "buttons/ButtonScreenModel.h"
#include "core/Host.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace buttons {

// The old list goes first, so a refused name leaves nothing loaded. A file that is not there gives
// an empty list under a set `loaded`. The folder is that of the page open at this moment.
void AutoPilot::load(ButtonScreenModel& screen, const QString& button) {
    members.clear();
    selected = -1;
    loaded.clear();
    const QString name = validName(button);
    if (name.isEmpty()) return;
    loaded = name;
    const QString path = platform::findCaseInsensitive(pageFolder(screen.currentPage) + QLatin1Char('/') +
                                                       name + QStringLiteral(".ZTO"));
    if (QFileInfo(path).isFile()) members = readButtonList(path);
}

void AutoPilot::reset() {
    // Only the state: the owner's hooks (clock, timer, redraw) stay wired.
    AutoPilot fresh;
    fresh.clock = std::move(clock);
    fresh.timer = std::move(timer);
    fresh.interval = std::move(interval);
    fresh.changed = std::move(changed);
    *this = std::move(fresh);
    // Runs after the hooks are back in place, since it calls `timer`.
    stop();
    changed();
}

void AutoPilot::stop() {
    stepping = false;
    startCaption = QStringLiteral("Start");
    timer(false, 250);
}

// Switching off forgets the list as well, while a Stop through startStop() keeps `members` and
// `loaded` for further editing.
void AutoPilot::pressed(ButtonScreenModel& screen, const QString& button, bool on) {
    if (!on) {
        running.clear();
        screen.runningAutoPilot.clear();
        members.clear();
        loaded.clear();
        selected = -1;
        insertPending_ = false;
        stop(); // also after "Save Changes", which leaves the timer running
        changed();
        return;
    }
    // One auto-pilot steps at a time: the one stepping before goes off.
    if (!running.isEmpty() && running != button) {
        const int other = screen.returnButtonIndex(running);
        if (other > 0 && screen.buttons[size_t(other)].kind == ButtonKind::AutoPilot) {
            screen.saveButtonState(other, offWord(ButtonKind::AutoPilot));
            screen.buttons[size_t(other)].picture = Picture::Off;
            screen.buttonChanged(other);
        }
    }
    try {
        load(screen, button);
    } catch (const platform::Error& e) {
        host::notify(QStringLiteral("Auto Pilot: ") + platform::describeError(e.number()));
        changed();
        return;
    }
    // Named before the start button's click: a "Save Changes" it carries
    // out rebuilds the page, which must show this auto-pilot on.
    running = button;
    screen.runningAutoPilot = button;
    // With `stepping` still true from the auto-pilot before, startStop() would take its stop
    // branch and empty the `running` just set.
    stepping = false;
    startStop(screen);
    // startStop() leaves `step` at 1, from which nextStep() would go on to member 2 of a longer
    // list; from 0 it presses member 1.
    step = 0;
    nextStep(screen, 0);
}

void AutoPilot::startStop(ButtonScreenModel& screen) {
    if (startCaption == QLatin1String("Save Changes")) {
        if (!loaded.isEmpty()) save(screen, loaded, true);
        startCaption = QStringLiteral("Start");
        stepping = false;
        changed();
        return;
    }
    if (stepping) {
        stop();
        running.clear();
        screen.runningAutoPilot.clear();
        changed();
        return;
    }
    stepping = true;
    startCaption = QStringLiteral("Stop");
    step = 1;
    // Dated back one minute, so a wait of up to 1 minute is due at the first tick, and one of 3
    // minutes after 2 more.
    stepStartTime = clock() - 60000;
    timer(true, 250);
    changed();
}

void AutoPilot::tick(ButtonScreenModel& screen) {
    // A wait of 0.5 minutes is due 30000 ms after `stepStartTime`. In beats, a count equal to
    // `beats` is enough here, while recieveBeat() steps only past it: with 32 beats, at the 33rd
    // if no tick came in between.
    const bool due = timeMode ? stepStartTime + minutes * 60000.0 <= clock() : beatCount >= beats;
    if (due) nextStep(screen, 0);
}

void AutoPilot::recieveBeat(ButtonScreenModel& screen) {
    ++beatCount;
    // A beat past the count restarts the timer's countdown, a second from
    // now; a timer switched off stays off. The step itself comes at once.
    if (!timeMode && beatCount > beats) {
        interval(1);
        interval(1000);
        if (!running.isEmpty()) nextStep(screen, 0);
    }
    // Built after the step, which sets the count to zero, so a beat that stepped shows as 0.
    beatsCaption = QStringLiteral("Beats:") + QString::number(beatCount);
    changed();
}

void AutoPilot::nextStep(ButtonScreenModel& screen, int position) {
    beatCount = 0;
    const int count = int(members.size());
    // With 3 members, step 0 gives 1, 2 gives 3 and 3 goes back to 1. An empty list gives 1 and
    // ends at the check below.
    step = position > 0 ? position : (step < count ? step + 1 : 1);
    // The strip follows the step, whatever the step presses.
    struct Redraw {
        AutoPilot& a;
        ~Redraw() { a.changed(); }
    } redraw{*this};
    if (count == 0 || step > count) return;
    const ButtonListRecord& m = members[size_t(step - 1)];
    selected = step - 1;
    const QString page = validName(m.page);
    const QString name = validName(m.name);
    if (page.isEmpty() || name.isEmpty()) return;
    if (page != screen.currentPage) {
        for (size_t i = 1; i < screen.pages.size(); ++i)
            if (screen.pages[i].name.compare(page, Qt::CaseInsensitive) == 0) {
                screen.openPage(int(i));
                break;
            }
        // No page of that name was opened, so nothing is pressed; `step` has moved on all the
        // same, and the next call tries the member after.
        if (page.compare(screen.currentPage, Qt::CaseInsensitive) != 0) return;
    }
    for (int i = 1; i <= screen.currentPageButtonCount; ++i) {
        if (screen.buttons[size_t(i)].name != name) continue;
        // An auto-pilot never presses an auto-pilot: that would end itself.
        if (screen.buttons[size_t(i)].kind == ButtonKind::AutoPilot) break;
        // A member with neither flag set leaves the current mode and wait in force.
        if (m.timeBool) {
            minutes = m.theTime;
            timeMode = true;
        } else if (m.beatBool) {
            beats = m.theBeat;
            timeMode = false;
        }
        screen.pressSequenceButton(i, 1, 0, 0, m.releaseActive ? 0 : 501, false);
        // A stacked member keeps the old start time. If its wait in minutes has already passed
        // since then, the next tick presses the following member; in beats the count starts afresh
        // either way.
        if (m.releaseActive) stepStartTime = clock();
        break;
    }
    // The synthetic press must not start a button move.
    screen.holdTicks = 0;
    screen.holdActive = false;
    screen.buttonTimer(false);
}

void AutoPilot::clickEntry(ButtonScreenModel& screen, int entry) {
    startCaption = QStringLiteral("Save Changes");
    // Entry 0 becomes position 1; -1 becomes 0, which means the next member.
    nextStep(screen, entry >= 0 ? entry + 1 : 0);
}

void AutoPilot::deleteSelected() {
    if (selected < 0 || selected >= int(members.size())) return;
    members.erase(members.begin() + selected);
    selected = -1;
    step = 1;
    changed();
}

void AutoPilot::setWait(bool inMinutes, double value) {
    timeMode = inMinutes;
    (inMinutes ? minutes : beats) = value;
    // Before the first step, or with `step` outside the list, only the running wait changes and no
    // record does.
    if (step >= 1 && step <= int(members.size())) {
        ButtonListRecord& m = members[size_t(step - 1)];
        if (inMinutes)
            m.theTime = float(value);
        else
            m.theBeat = float(value);
    }
    changed();
}

void AutoPilot::swapMode() {
    // Holds until nextStep() presses a member that carries a mode of its own.
    timeMode = !timeMode;
    changed();
}

void AutoPilot::beginInsert() {
    insertPending_ = true;
    changed();
}

bool AutoPilot::save(ButtonScreenModel& screen, const QString& name, bool overWrite) {
    const QString base = validName(name);
    if (base.isEmpty()) {
        host::msgBox(QStringLiteral("Please enter a name that can be a file name: ") + name);
        return false;
    }
    // The type is cleared in a copy, so the members in memory keep theirs. A failed write returns
    // false before any button is placed.
    std::vector<ButtonListRecord> records = members;
    for (ButtonListRecord& r : records)
        r.type = 0;
    if (!writeButtonListOrSay(
            pageFolder(screen.currentPage) + QLatin1Char('/') + base + QStringLiteral(".ZTO"), records))
        return false;
    screen.saveNewButtonPosition(base, false);
    if (!overWrite) screen.promptPlacement(base);
    screen.refreshCurrentPage();
    return true;
}

void AutoPilot::setRecording(bool on) {
    recording_ = on;
    // Switching off keeps the recorded members, so they can still be saved.
    if (!on) return;
    members.clear();
    selected = -1;
}

void AutoPilot::record(const QString& page, const QString& button, bool stack) {
    if (!recording_ && !insertPending_) return;
    ButtonListRecord m;
    m.name = button;
    m.page = page;
    m.timeBool = timeMode;
    m.beatBool = !timeMode;
    m.theTime = float(minutes);
    m.theBeat = float(beats);
    m.releaseActive = !stack;
    if (insertPending_) {
        insertPending_ = false;
        m.releaseActive = true;
        // With entry 2 of 5 selected, the new member takes index 2 and the old one moves to 3;
        // with no valid selection it goes to the end.
        const int at = selected >= 0 && selected < int(members.size()) ? selected : int(members.size());
        members.insert(members.begin() + at, m);
        selected = at;
    } else {
        members.push_back(m);
    }
    changed();
}

QStringList AutoPilot::listEntries() const {
    QStringList out;
    // One line per member in list order, so a line's index is the `entry` that clickEntry() takes.
    for (const ButtonListRecord& m : members)
        out << m.name.trimmed() + QStringLiteral("  Release: ") +
                   (m.releaseActive ? QStringLiteral("True") : QStringLiteral("False"));
    return out;
}

} // namespace buttons
