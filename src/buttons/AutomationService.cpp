#include "buttons/AutomationService.h"

#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/services/Scheduler.h"
#include "platform/Files.h"
#include "platform/Timer.h"

#include <QFileInfo>

namespace buttons {

AutomationService& AutomationService::service() {
    static AutomationService instance;
    return instance;
}

ButtonScreenModel& AutomationService::screen() {
    return screen_ ? *screen_ : frmSequenceShortcuts::instance().model();
}

// ---- list buttons and button timers ----

void AutomationService::executeMulti(const QString& page, const QString& button, bool on) {
    (void)page; // the press is always on the screen's current page
    multi_.execute(screen(), button, on);
}

AutoPilot& AutomationService::autoPilot() {
    if (!stepTimer_) {
        stepTimer_ = std::make_unique<platform::Timer>();
        stepTimer_->setInterval(250);
        stepTimer_->onTick = [this] { autoPilot_.tick(screen()); };
        autoPilot_.clock = [] { return platform::nowMsF(); };
        autoPilot_.timer = [this](bool on, int interval) {
            if (stepTimer_->interval() != interval) stepTimer_->setInterval(interval);
            stepTimer_->setEnabled(on);
        };
    }
    return autoPilot_;
}

void AutomationService::autoPilotPressed(const QString& page, const QString& button, bool on) {
    (void)page;
    autoPilot().pressed(screen(), button, on);
}

void AutomationService::recordButtonPress(const QString& page, const QString& button, bool stack) {
    autoPilot_.record(page, button, stack);
}

void AutomationService::recieveBeat() {
    autoPilot().recieveBeat(screen());
}

void AutomationService::startMultiButton(const QString& file) {
    multi_.startFromFile(screen(), file);
}

void AutomationService::timelinePressed(const QString& page, const QString& button, bool on) {
    // Pressed off, the schedule keeps running: the scheduler's own window
    // stops it.
    const QString name = validName(button);
    if (!on || name.isEmpty()) return;
    const QString file =
        platform::findCaseInsensitive(pageFolder(page) + QLatin1Char('/') + name + QStringLiteral(".ZSC"));
    if (QFileInfo(file).isFile()) services::scheduler().startSchedule(file);
}

void AutomationService::checkTimers() {
    if (!screen_) {
        // Timers press on the screen only once it exists.
        if (!frmSequenceShortcuts::exists()) return;
        frmSequenceShortcuts::instance().Form_Load();
    }
    timerCheck_.check(screen(), platform::currentDateTime());
}

} // namespace buttons
