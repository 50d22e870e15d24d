#include "buttons/AutoPilot.h"

#include "buttons/ButtonScreenModel.h"
#include "core/Host.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace buttons {

void AutoPilot::load(ButtonScreenModel& screen, const QString& button) {
    members.clear();
    selected = -1;
    const QString name = validName(button);
    if (name.isEmpty()) return;
    const QString path = platform::findCaseInsensitive(pageFolder(screen.currentPage) + QLatin1Char('/') +
                                                       name + QStringLiteral(".ZTO"));
    if (QFileInfo(path).isFile()) members = readButtonList(path);
}

void AutoPilot::stop() {
    stepping = false;
    startCaption = QStringLiteral("Start");
    timer(false, 250);
}

void AutoPilot::pressed(ButtonScreenModel& screen, const QString& button, bool on) {
    if (!on) {
        running.clear();
        screen.runningAutoPilot.clear();
        members.clear();
        selected = -1;
        stop(); // also after "Save Changes", which leaves the timer running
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
        return;
    }
    stepping = false;
    startStop(screen);
    step = 0;
    running = button;
    screen.runningAutoPilot = button;
    nextStep(screen, 0);
}

void AutoPilot::startStop(ButtonScreenModel& screen) {
    if (startCaption == QLatin1String("Save Changes")) {
        if (!running.isEmpty()) save(screen, running);
        startCaption = QStringLiteral("Start");
        stepping = false;
        return;
    }
    if (stepping) {
        stop();
        running.clear();
        screen.runningAutoPilot.clear();
        return;
    }
    stepping = true;
    startCaption = QStringLiteral("Stop");
    step = 1;
    stepStartTime = clock() - 60000;
    timer(true, 250);
}

void AutoPilot::tick(ButtonScreenModel& screen) {
    const bool due = timeMode ? stepStartTime + minutes * 60000.0 <= clock() : beatCount >= beats;
    if (due) nextStep(screen, 0);
}

void AutoPilot::recieveBeat(ButtonScreenModel& screen) {
    ++beatCount;
    // A beat past the count steps at once, and the timer's next check
    // comes a second later.
    if (!timeMode && beatCount > beats && !running.isEmpty()) {
        if (stepping) timer(true, 1000);
        nextStep(screen, 0);
    }
}

void AutoPilot::nextStep(ButtonScreenModel& screen, int position) {
    beatCount = 0;
    const int count = int(members.size());
    step = position > 0 ? position : (step < count ? step + 1 : 1);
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
        if (page.compare(screen.currentPage, Qt::CaseInsensitive) != 0) return;
    }
    for (int i = 1; i <= screen.currentPageButtonCount; ++i) {
        if (screen.buttons[size_t(i)].name != name) continue;
        // An auto-pilot never presses an auto-pilot: that would end itself.
        if (screen.buttons[size_t(i)].kind == ButtonKind::AutoPilot) break;
        if (m.timeBool) {
            minutes = m.theTime;
            timeMode = true;
        } else if (m.beatBool) {
            beats = m.theBeat;
            timeMode = false;
        }
        screen.pressSequenceButton(i, 1, 0, 0, m.releaseActive ? 0 : 501, false);
        if (m.releaseActive) stepStartTime = clock();
        break;
    }
    // The synthetic press must not start a button move.
    screen.holdTicks = 0;
    screen.holdActive = false;
    screen.buttonTimer(false);
}

void AutoPilot::clickEntry(ButtonScreenModel& screen, int entry) {
    nextStep(screen, entry >= 0 ? entry + 1 : 0);
    startCaption = QStringLiteral("Save Changes");
}

void AutoPilot::deleteSelected() {
    if (selected < 0 || selected >= int(members.size())) return;
    members.erase(members.begin() + selected);
    selected = -1;
    step = 1;
}

void AutoPilot::setWait(bool inMinutes, double value) {
    timeMode = inMinutes;
    (inMinutes ? minutes : beats) = value;
    if (step < 1 || step > int(members.size())) return;
    ButtonListRecord& m = members[size_t(step - 1)];
    if (inMinutes)
        m.theTime = float(value);
    else
        m.theBeat = float(value);
}

bool AutoPilot::save(ButtonScreenModel& screen, const QString& name) {
    const QString base = validName(name);
    if (base.isEmpty()) {
        host::msgBox(QStringLiteral("Please enter a name that can be a file name: ") + name);
        return false;
    }
    std::vector<ButtonListRecord> records = members;
    for (ButtonListRecord& r : records)
        r.type = 0;
    writeButtonList(pageFolder(screen.currentPage) + QLatin1Char('/') + base + QStringLiteral(".ZTO"),
                    records);
    screen.saveNewButtonPosition(base, false);
    screen.refreshCurrentPage();
    return true;
}

void AutoPilot::setRecording(bool on) {
    recording_ = on;
    if (!on) return;
    members.clear();
    selected = -1;
}

void AutoPilot::record(const QString& page, const QString& button, bool stack) {
    if (!recording_) return;
    ButtonListRecord m;
    m.name = button;
    m.page = page;
    m.timeBool = timeMode;
    m.beatBool = !timeMode;
    m.theTime = float(minutes);
    m.theBeat = float(beats);
    m.releaseActive = !stack;
    members.push_back(m);
}

QStringList AutoPilot::listEntries() const {
    QStringList out;
    for (const ButtonListRecord& m : members)
        out << m.name.trimmed() + QStringLiteral("  Release: ") +
                   (m.releaseActive ? QStringLiteral("True") : QStringLiteral("False"));
    return out;
}

} // namespace buttons
