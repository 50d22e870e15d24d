#include "playback/engine/frmPlayBackControl.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/PlaybackOps.h"

#include <QMdiSubWindow>

frmPlayBackControl::frmPlayBackControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPlayBackControl"));
    // Load: sized for 10 steps by the engine; steps follow by their times,
    // each step's own times, motion fade on, cleared, priority 5.
    autoAdvance = true;
    useSequenceFadeTime = true;
    useMotionfade = true;
    cmdClear_Click();
    setPriority(5);
    host.hideWindow = [this] { setVisible(false); };
    host.stepLabel = [](const QString&) {};
}

frmPlayBackControl::~frmPlayBackControl() = default;

void frmPlayBackControl::setVisible(bool on) {
    visible_ = on;
    wasIVisible = on;
    if (sub_) sub_->setVisible(on);
    QWidget::setVisible(on);
}

void frmPlayBackControl::setCaption(const QString& theCaption) {
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

void frmPlayBackControl::setMyPlayBackNumber(int number) {
    PlaybackEngine::setMyPlayBackNumber(number);
    playback::opsOf(*this).fadeTimeSlider = 1000;
    PlaybackAlias = miscGlobalFunctions::readIniValue(
        miscGlobalFunctions::settingsFile(), QStringLiteral("PlayBack ") + QString::number(number),
        QStringLiteral("Name"), QStringLiteral("Playback ") + QString::number(number));
}

void frmPlayBackControl::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (onUnload) onUnload(this);
    timerRunning = false;
    // The owned channels go dark and the dimmer returns to 100, as Clear does.
    try {
        cmdClear_Click();
    } catch (const platform::Error&) {
        // Unloading goes on: the arrays no longer match the show.
    }
    setVisible(false);
    if (sub_)
        sub_->deleteLater();
    else
        deleteLater();
}

frmPlayBackControl::SequenceReader& frmPlayBackControl::sequenceReader() {
    static SequenceReader r = playback::readSequenceIntoPlayback;
    return r;
}

void frmPlayBackControl::loadSeqenceIntoMemory(const QString& fileNameSeq, bool crossFade) {
    if (!sequenceReader()) platform::raise(platform::ErrFileNotFound, fileNameSeq);
    sequenceReader()(*this, fileNameSeq, crossFade);
}

void frmPlayBackControl::cmdGo_Click() {
    PlaybackEngine::cmdGo_Click();
}

void frmPlayBackControl::fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep) {
    PlaybackEngine::fadeFromCurrent(stepToFadeTo, realFade, theCurrentStep);
}

void frmPlayBackControl::setTheSliderValue(int value, bool proportional) {
    playback::opsOf(*this).setTheSliderValue(value, proportional);
}

void frmPlayBackControl::setFadeTimeSliderValue(int value) {
    playback::opsOf(*this).setFadeTimeSliderValue(value);
}

int frmPlayBackControl::getFadeTimeSliderValue() {
    return playback::opsOf(*this).fadeTimeSlider;
}

void frmPlayBackControl::saveUseSequenceFadetime() {
    playback::opsOf(*this).saveUseSequenceFadetime();
}
