/*
 * Builds the audio trigger panel in code and keeps the controls, settings_ and the detector in
 * step. A moved slider, the tempo one aside, writes its value to both settings_ and the detector;
 * a menu choice goes through chooseSetting and applySettings; the detector reports back through
 * onChanged, which runs refresh. The applying_ flag marks slider moves made by the code, so they
 * are not recorded as the user's. The constructor creates the controls and menus before it calls
 * load, which fills them from the device list and the settings file and attaches onChanged last.
 */
#include "showcontrol/audio/BeatDetect.h"

#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonScreen.h"
#include "platform/InputCodes.h"
#include "platform/MediaControl.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/BeatDetector.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace showcontrol {

namespace {
int px(int twips) {
    return platform::twipsToPixels(twips);
}
// Positions and sizes in the constructor are twips; each of the four numbers is converted on its
// own.
QRect place(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
QFont bold(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}
QString ini() {
    return miscGlobalFunctions::settingsFile();
}
} // namespace

// The static is a pointer, so the widget is not destroyed with the other statics at program exit.
// The detector's onChanged holds this panel's address, so the panel has to outlive its use.
BeatDetect& BeatDetect::instance() {
    static BeatDetect* w = new BeatDetect(BeatDetectService::service().detector());
    return *w;
}

BeatDetect::BeatDetect(BeatDetector& detector, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), detector_(detector) {
    // The style sheet below selects the panel by this name; a different name would lose the
    // background and border.
    setObjectName(QStringLiteral("BeatDetect"));
    setWindowTitle(QStringLiteral("Audio Trigger"));
    setStyleSheet(QStringLiteral("#BeatDetect { background: black; border: 4px solid rgb(64,64,64); }"
                                 "QLabel { color: white; font-family: Arial; font-size: 8pt; }"));
    // A plain QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    resize(px(3810), px(3270));

    auto* title = new QLabel(QStringLiteral("Beat Detect"), this);
    title->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    title->setFont(bold(8.25));
    title->move(px(45), px(15));
    title->adjustSize();

    threshold_ = new QSlider(Qt::Vertical, this);
    threshold_->setRange(0, 20000);
    // Inverted, so 0 is at the top of the slider and 20000 at the bottom.
    threshold_->setInvertedAppearance(true);
    threshold_->setGeometry(place(135, 315, 375, 1995));
    auto* caption = new QLabel(QStringLiteral("Threshold"), this);
    caption->setGeometry(place(45, 2265, 720, 210));
    thresholdLabel_ = new QLabel(this);
    thresholdLabel_->setGeometry(place(0, 180, 765, 255));
    thresholdLabel_->hide();
    clip_ = new platform::LookButton(this);
    clip_->setGeometry(place(510, 330, 195, 165));
    clipDark_ = clip_->addLook({Qt::black, {}, {}});
    clip_->setLook(clipDark_);
    clipLit_ = clip_->addLook({Qt::red, {}, {}});
    meter_ = new QProgressBar(this);
    meter_->setOrientation(Qt::Vertical);
    meter_->setRange(0, 20000);
    meter_->setTextVisible(false);
    meter_->setGeometry(place(555, 510, 120, 1665));

    bpm_ = new platform::LookButton(QStringLiteral("120 BPM"), this);
    tapLit_ = bpm_->addLook({QColor(255, 0, 0), {}, {}});
    bpm_->setFont(bold(9));
    bpm_->setToolTip(QStringLiteral("Press to the Beat, Keyboard Shortcut key is the End Button."));
    bpm_->setGeometry(place(765, 360, 1245, 1425));
    stopBeat_ = new QPushButton(QStringLiteral("Stop Beat"), this);
    stopBeat_->setFont(bold(9));
    stopBeat_->setGeometry(place(765, 1800, 1245, 390));
    static const int skips[5] = {0, 2, 4, 8, 16};
    for (int i = 0; i < 5; ++i) {
        skip_[i] = new QPushButton(QString::number(skips[i]), this);
        skip_[i]->setToolTip(QStringLiteral("Skip Beats"));
        skip_[i]->setGeometry(place(2025, 360 + 360 * i, 375, 390));
        skip_[i]->setEnabled(false);
        // The target is eight times the number on the button: 4 gives 32, and 0 turns skipping
        // off. The lambda can read skips without capturing it because the array is static.
        connect(skip_[i], &QPushButton::clicked, this, [this, i] { detector_.skipTarget = 8 * skips[i]; });
    }
    // The band sliders stay hidden but are still in use: their values feed the detector and the
    // band labels.
    bandStart_ = new QSlider(Qt::Vertical, this);
    bandStart_->setRange(1, 110);
    bandStart_->hide();
    bandLabel_ = new QLabel(this);
    bandLabel_->hide();
    range_ = new QSlider(Qt::Vertical, this);
    range_->setRange(1, 15);
    range_->hide();
    rangeLabel_ = new QLabel(QStringLiteral("-- 80 Hz"), this);
    rangeLabel_->setGeometry(place(1350, 105, 720, 225));
    rangeLabel_->hide();

    start_ = new QPushButton(QStringLiteral("Start Audio In"), this);
    start_->setFont(bold(9));
    start_->setStyleSheet(QStringLiteral("color: red;"));
    start_->setGeometry(place(2430, 360, 1335, 720));
    prefs_ = new QPushButton(QStringLiteral("Settings"), this);
    prefs_->setGeometry(place(2430, 1125, 1335, 405));
    devices_ = new QPushButton(QStringLiteral("Sound Device"), this);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.75);
    devices_->setFont(small);
    devices_->setGeometry(place(2430, 1560, 1335, 630));
    // The menu has to exist before load, because InitDevices fills it and the stored device is
    // looked up in it.
    devices_->setMenu(new QMenu(devices_));
    sensitivity_ = new QSlider(Qt::Horizontal, this);
    sensitivity_->setRange(1, 1000);
    sensitivity_->setGeometry(place(2430, 2610, 1335, 300));
    auto* sensCaption = new QLabel(QStringLiteral("Volume Sensitiviy"), this);
    sensCaption->setAlignment(Qt::AlignCenter);
    sensCaption->setGeometry(place(2385, 2925, 1425, 315));
    tempo_ = new QSlider(Qt::Horizontal, this);
    tempo_->setRange(20, 225);
    tempo_->setGeometry(place(90, 2610, 1905, 300));
    auto* tempoCaption = new QLabel(QStringLiteral("Tempo"), this);
    tempoCaption->setAlignment(Qt::AlignCenter);
    tempoCaption->setGeometry(place(555, 2925, 1125, 315));

    menu_ = new QMenu(this);
    // The order must match AudioTriggerSettings::Group, since the index g is compared with
    // item.group below: 0 is response, 3 is musicStyle.
    static const char* const groups[4] = {"Response Time", "Trigger Type", "Threshold", "Music Style"};
    for (int g = 0; g < 4; ++g) {
        QMenu* sub = menu_->addMenu(QLatin1String(groups[g]));
        for (const auto& item : AudioTriggerSettings::items()) {
            if (item.group != g) continue;
            QAction* a = sub->addAction(QLatin1String(item.caption));
            a->setCheckable(true);
            const QString c = QLatin1String(item.caption);
            // The item is hidden but stays in the menu; applySettings uses this trigger type when
            // neither of the other two captions is ticked.
            if (c == QLatin1String("Step Per Trigger")) a->setVisible(false);
            // Connected to triggered, which setChecked does not emit, so the ticking in
            // applySettings cannot call chooseSetting again.
            connect(a, &QAction::triggered, this, [this, c] { chooseSetting(c); });
        }
    }

    // While applying_ is set, the handler still updates the detector and the labels but leaves
    // settings_ alone. The band and sensitivity handlers follow the same rule.
    connect(threshold_, &QSlider::valueChanged, this, [this](int v) {
        if (!applying_) settings_.thresholdNum = v;
        detector_.threshold = v;
        refreshLabels();
    });
    connect(bandStart_, &QSlider::valueChanged, this, [this](int v) {
        if (!applying_) settings_.frequency = v;
        detector_.frequency = v;
        refreshLabels();
    });
    connect(range_, &QSlider::valueChanged, this, [this](int v) {
        if (!applying_) settings_.range = v;
        detector_.range = v;
        refreshLabels();
    });
    connect(sensitivity_, &QSlider::valueChanged, this, [this](int v) {
        if (!applying_) settings_.sensitivity = v;
        detector_.sensitivity = v;
    });
    // The tempo is not part of settings_. Here the flag holds back the detector call itself,
    // because setTempo also rewrites the beat history and switches the metronome on.
    connect(tempo_, &QSlider::valueChanged, this, [this](int v) {
        if (!applying_) detector_.setTempo(v);
    });
    // Uses pressed and released instead of clicked, because the metronome rests while the button
    // is held and runs again when it is let go.
    connect(bpm_, &QPushButton::pressed, this, [this] { detector_.pressTempoButton(true); });
    connect(bpm_, &QPushButton::released, this, [this] { detector_.pressTempoButton(false); });
    connect(stopBeat_, &QPushButton::clicked, this, [this] { detector_.stopBeat(); });
    connect(start_, &QPushButton::clicked, this, [this] { detector_.startButton(); });
    connect(prefs_, &QPushButton::clicked, this, [this] { menu_->popup(QCursor::pos()); });

    // Every control but the title scales with the window, which the console
    // sizes from the screen.
    for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c != title && !c->isWindow()) c->setProperty("Tag", QStringLiteral("Size"));
    // Comes after the tagging loop, when the controls have their geometry and tag; a control
    // created later would get no tag.
    sizer_.GetLocation(*this);
    load();
}

void BeatDetect::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    sizer_.ResizeControls(*this);
}

// InitDevices comes first because the stored device is searched among the menu entries. If no
// entry matches, the button text and the detector's device stay as they were.
void BeatDetect::load() {
    InitDevices();
    detector_.setTempo(120);
    settings_.load(ini());
    applySettings();
    // The stored device, matched without its surrounding blanks.
    for (QAction* a : devices_->menu()->actions())
        if (a->text().trimmed() == settings_.soundCard.trimmed() &&
            !settings_.soundCard.trimmed().isEmpty()) {
            devices_->setText(a->text());
            detector_.deviceName = a->text();
            // The position in the menu is the device number that the detector later passes to
            // open, so the menu must keep the order of the device list.
            detector_.device = devices_->menu()->actions().indexOf(a);
            break;
        }
    // Attached once the controls and settings are in place; the refresh below then shows the first
    // state.
    detector_.onChanged = [this] { refresh(); };
    refresh();
}

// Pushes settings_ to the sliders, the detector and the menu ticks. It runs at load and after each
// menu choice.
void BeatDetect::applySettings() {
    applying_ = true;
    threshold_->setValue(settings_.thresholdNum);
    bandStart_->setValue(settings_.frequency);
    range_->setValue(settings_.range);
    sensitivity_->setValue(settings_.sensitivity);
    // Moves only the slider: with applying_ set, the detector's setTempo is not called, so a menu
    // choice leaves the running tempo alone.
    tempo_->setValue(120);
    applying_ = false;
    // Assigned directly as well, because a slider emits valueChanged only when its value differs
    // from the one it had.
    detector_.threshold = settings_.thresholdNum;
    detector_.frequency = settings_.frequency;
    detector_.range = settings_.range;
    detector_.sensitivity = settings_.sensitivity;
    detector_.setCaptureInterval(settings_.captureMs);
    const QString& t = settings_.ticked[AudioTriggerSettings::triggerType];
    // An empty or different caption ends in stepPerTrigger, so the detector gets a valid trigger
    // in each case.
    detector_.trigger = t == QLatin1String("BPM Adjust Per Trigger") ? BeatDetector::Trigger::adjustPerTrigger
                        : t == QLatin1String("BPM Adjust with Averaging")
                            ? BeatDetector::Trigger::adjustWithAveraging
                            : BeatDetector::Trigger::stepPerTrigger;
    detector_.automaticThreshold =
        settings_.ticked[AudioTriggerSettings::threshold] == QLatin1String("Automatic adjust");
    for (QAction* groupMenu : menu_->actions())
        for (QAction* a : groupMenu->menu()->actions()) {
            // The caption is compared with the ticked captions of all four groups, so captions
            // must be unique across groups. Setting each tick here also undoes the toggle a
            // checkable item makes when clicked, which keeps one tick per group without a
            // QActionGroup.
            bool on = false;
            for (const QString& t2 : settings_.ticked)
                on = on || t2 == a->text();
            a->setChecked(on);
        }
    refreshLabels();
}

// One slider step of the band is shown as 10 Hz. With threshold 4500, band start 6 and range 8 the
// labels read "45.00", "60 Hz" and "--- 140 Hz".
void BeatDetect::refreshLabels() {
    thresholdLabel_->setText(QString::asprintf("%05.2f", threshold_->value() / 100.0));
    bandLabel_->setText(QString::number(bandStart_->value() * 10) + QStringLiteral(" Hz"));
    rangeLabel_->setText(QStringLiteral("--- ") +
                         QString::number(bandStart_->value() * 10 + range_->value() * 10) +
                         QStringLiteral(" Hz"));
}

void BeatDetect::InitDevices() {
    QMenu* list = devices_->menu();
    // Clearing deletes the menu's own actions and their connections with them, so the list can be
    // filled again without double calls.
    list->clear();
    for (const QString& name : platform::audioInputNames()) {
        const QString n = name.trimmed();
        connect(list->addAction(n), &QAction::triggered, this, [this, n] { chooseDevice(n); });
    }
}

// The new device takes effect at the next capture start, since the detector uses the number only
// when it opens the source. The name is written to the settings file at once.
void BeatDetect::chooseDevice(const QString& name) {
    devices_->setText(name);
    detector_.deviceName = name;
    const auto actions = devices_->menu()->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->text() == name) detector_.device = i;
    miscGlobalFunctions::writeIniValue(ini(), QStringLiteral("Audio Trigger"), QStringLiteral("SoundCard"),
                                       name.trimmed());
}

// The choice is applied before it is saved. When choose returns false, nothing is written here,
// and the values wait for a later save such as the one in closeEvent.
void BeatDetect::chooseSetting(const QString& caption) {
    const bool atOnce = settings_.choose(caption);
    applySettings();
    if (atOnce) saveAudioSettings(false);
}

void BeatDetect::saveAudioSettings(bool all) {
    settings_.save(ini(), all, devices_->text());
}

QPushButton* BeatDetect::tempoButton() const {
    return bpm_;
}

// Runs as the detector's onChanged. The skip buttons work only during capture, because the skip
// target is read only in the capture tick.
void BeatDetect::refresh() {
    const bool capturing = detector_.capturing();
    for (QPushButton* b : skip_)
        b->setEnabled(capturing);
    bpm_->setText(detector_.tempoCaption());
    // Runs on every capture and metronome tick: the lights only repaint.
    bpm_->setLook(detector_.tapLight() ? tapLit_ : 0);
    meter_->setValue(std::clamp(detector_.meter(), 0, 20000));
    clip_->setLook(detector_.clip() ? clipLit_ : clipDark_);
    // In automatic mode the slider follows the detector. The flag keeps these moves out of
    // settings_, so the file keeps the threshold the user set, not the one the detector drifted
    // to.
    if (!applying_ && detector_.automaticThreshold && threshold_->value() != detector_.threshold) {
        applying_ = true;
        threshold_->setValue(std::clamp(detector_.threshold, 0, 20000));
        applying_ = false;
    }
}

void BeatDetect::closeEvent(QCloseEvent* e) {
    // Closing while capturing only stops the capture.
    const bool capturing = detector_.capturing();
    // The state was read beforehand because doStop ends the capture, and the choice between ignore
    // and accept below depends on how it was. Settings and position are saved in both cases.
    if (capturing) detector_.doStop();
    saveAudioSettings(true);
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    if (capturing)
        e->ignore();
    else
        e->accept();
}

// Keys go to the button screen with true for a press and false for a release. The base handler is
// not called, and auto-repeat is not filtered out.
void BeatDetect::keyPressEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()), true);
}

void BeatDetect::keyReleaseEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()),
                                             false);
}

} // namespace showcontrol
