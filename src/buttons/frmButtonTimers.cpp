/*
 * Edits the on and off times, the weekdays and the start-up choice of one button in a single
 * reused dialog. update() must name the page and button first; it loads the stored settings into
 * the widgets and keeps a copy in saved_. Done and closing both go through saveTimers(), and
 * comparing shown() with saved_ tells closing whether anything is left to write. The start-up
 * choice bypasses this and is stored as soon as it is clicked.
 */
#include "buttons/frmButtonTimers.h"

#include "core/services/ButtonScreen.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace buttons;

// Created on first use and not deleted here; closing merely hides it, so the next update() finds
// the same widgets.
frmButtonTimers& frmButtonTimers::instance() {
    static frmButtonTimers* d = new frmButtonTimers();
    return *d;
}

frmButtonTimers::frmButtonTimers() : QDialog(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("frmAddTimer"));
    setStyleSheet(QStringLiteral("QDialog{background:#404040} QLabel{font: bold 10pt Arial}"
                                 "QPushButton:checked{background:#c03030;color:white}"));
    auto* grid = new QGridLayout(this);
    // Lays out one half: caption and time on the given row, then the days four to a row, so day 5
    // sits two rows down in column 1. There is room for eight days; a ninth would land on row 3 or
    // 7, which are taken.
    auto side = [&](int row, const QString& caption, const char* colour, QTimeEdit*& picker,
                    std::array<QPushButton*, timerDays>& days) {
        auto* label = new QLabel(caption, this);
        label->setStyleSheet(QStringLiteral("color:%1").arg(QLatin1String(colour)));
        grid->addWidget(label, row, 0, 1, 2);
        picker = new QTimeEdit(this);
        picker->setDisplayFormat(QStringLiteral("hh:mm AP"));
        grid->addWidget(picker, row, 2, 1, 2);
        for (int d = 0; d < timerDays; ++d) {
            days[size_t(d)] = new QPushButton(timerDayName(d), this);
            days[size_t(d)]->setCheckable(true);
            grid->addWidget(days[size_t(d)], row + 1 + d / 4, d % 4);
        }
    };
    side(0, QStringLiteral("Turn On At:"), "#00ff00", DTPickerON, chkDailyOn);
    chkSetAsAutoStart = new QCheckBox(QStringLiteral("Start Button On Startup"), this);
    chkSetAsAutoStart->setStyleSheet(QStringLiteral("color:white"));
    grid->addWidget(chkSetAsAutoStart, 3, 0, 1, 4);
    side(4, QStringLiteral("Turn OFF At:"), "#ff4040", DTPickeroff, chkDailyOff);
    cmdAddTimer = new QPushButton(QStringLiteral("Done / SaveTimer Settings"), this);
    grid->addWidget(cmdAddTimer, 7, 0, 1, 4);

    // clicked, unlike toggled, is not sent by setChecked(), so loading a button in update() does
    // not write its start-up setting back.
    connect(chkSetAsAutoStart, &QCheckBox::clicked, this, [this](bool on) {
        if (!button_.isEmpty()) setAutoStartButton(page_, button_, on);
    });
    connect(cmdAddTimer, &QPushButton::clicked, this, [this] {
        if (saveTimers()) close();
    });
}

void frmButtonTimers::update(const QString& page, const QString& button) {
    page_ = page;
    button_ = button;
    setWindowTitle(QStringLiteral(" Add timer to: ") + button);
    loadFailed_ = false;
    ButtonTimerSettings s;
    try {
        s = readButtonTimers(page, button);
    } catch (const platform::Error& e) {
        // The file stays as it is; the dialog will not write over it.
        loadFailed_ = true;
        platform::msgBox(QStringLiteral("Error loading timer settings: ") +
                         platform::describeError(e.number()) +
                         QStringLiteral(". The timers of this show were left unchanged."));
    }
    saved_ = s;
    DTPickerON->setTime(s.on);
    DTPickeroff->setTime(s.off);
    for (int d = 0; d < timerDays; ++d) {
        chkDailyOn[size_t(d)]->setChecked(s.onDays[size_t(d)]);
        chkDailyOff[size_t(d)]->setChecked(s.offDays[size_t(d)]);
    }
    chkSetAsAutoStart->setChecked(isAutoStartButton(page, button));
}

ButtonTimerSettings frmButtonTimers::shown() const {
    ButtonTimerSettings s;
    s.on = DTPickerON->time();
    s.off = DTPickeroff->time();
    for (int d = 0; d < timerDays; ++d) {
        s.onDays[size_t(d)] = chkDailyOn[size_t(d)]->isChecked();
        s.offDays[size_t(d)] = chkDailyOff[size_t(d)]->isChecked();
    }
    return s;
}

// The result says whether Done may close the dialog. It is false without a button or when some
// times were refused, and true after a failed load, where nothing is written.
bool frmButtonTimers::saveTimers() {
    if (button_.isEmpty() || loadFailed_) return !button_.isEmpty();
    const ButtonTimerSettings s = shown();
    const QStringList refused = writeButtonTimers(page_, button_, s);
    // Set even when times were refused, so closing afterwards does not repeat the write and the
    // message unless something was changed again.
    saved_ = s;
    services::buttonScreen().refreshPageOnly();
    if (!refused.isEmpty()) {
        platform::msgBox(QStringLiteral("These times already switch another button and were kept for it: ") +
                         refused.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

// After a successful Done the two are equal and nothing is written twice. The result of
// saveTimers() is not used, so refused times are reported but do not keep the dialog open.
void frmButtonTimers::closeEvent(QCloseEvent* e) {
    // Closing keeps what the dialog shows, as Done does.
    if (!(shown() == saved_)) saveTimers();
    QDialog::closeEvent(e);
}
