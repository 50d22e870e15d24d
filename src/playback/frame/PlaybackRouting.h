#pragma once
// The frame's routed playback commands and queries. Every caller names a
// playback by its number; the registry is searched from slot 1 up to the
// count read when the call starts, and the variants differ only in which
// slots take the call:
//   plain          the first slot whose playback carries the number;
//   every match    every such slot (a function answers the last one's);
//   visible only   only slots whose window is shown;
//   broadcast      every slot, whatever its number;
//   create         a missing number is first made, then the call runs once more;
//   by name        the base name of the loaded sequence file picks the slots.
// A missing playback is silent: nothing happens and a function answers its
// empty value (0, false, the empty text).
#include "playback/engine/StepEvents.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class frmPlayBackControl;
class frmPlayBackManager;

namespace frame {

// One live or altered playback as returnLivePlaybacks lists it.
struct clsLivePlayback {
    int myPlaybackNumber = 0;
    QString myPlaybackName;
};

class PlaybackRoutes {
  public:
    explicit PlaybackRoutes(frmPlayBackManager& frame) : f_(frame) {}

    // ---- the variants ----
    frmPlayBackControl* first(int n) const;
    void forEach(int n, const std::function<void(frmPlayBackControl&)>& fn) const;
    void broadcast(const std::function<void(frmPlayBackControl&)>& fn, bool visibleOnly = false) const;
    // The playbacks whose loaded file (even one fading out to clear) has the
    // base name exactly; a name of one character or none matches nothing.
    void forEachByName(const QString& baseName, const std::function<void(frmPlayBackControl&)>& fn) const;

    // ---- transport and steps ----
    void fadeFromCurrent(int playBackNumber, int& fadeTo);
    void fadeFromCurrentOverride(int playBackNumber, int& fadeTo, float crossFadeTime);
    void setCurrentCrossfadeTime(int playBackNumber, float crossFadeTime);
    void StepFoward(int playBackNumber);
    void stepBackWards(int playBackNumber);
    // Clears the first playback with the number whose priority is below 10.
    void stopLoadedSequence(int playBackNumber);
    void fadeOutSequence(int playBackNumber);
    void stopFadeout(int playBackNumber);
    void clearSequenceInChaser(int playBackNumber);
    void loadSequence(int playBackNumber);
    void setCurrentStep(int playBackNumber, int32_t theStep);
    void setWaitForGO(int playBackNumber, bool theValue);
    void setMaxStepsValue(int playBackNumber, int& maxStepNumber);
    void setChaseMode(int playBackNumber, long chaseMode, bool save);
    void setPause(int theplayback, bool all);
    // all true toggles every playback, as setPause does.
    void setTimerStatus(int theplayback, bool all);
    void reverseChase(bool theValue);

    // ---- scenes and recording ----
    // currentPlayback 0 becomes 1 first, and so does a number of 0.
    void pressRecord(int playBackNumber, bool add);
    void updateSceneValues(int theChaser);
    void deleteScene(int thePlaybackNumber);
    void insertscene(int thePlaybackNumber, bool blackOut);
    // ---- events, sound to matrix, movement ----
    void sendEventToPlayback(int theChaser, const playback::clsEvent& theEvent);
    // No object for a missing playback.
    std::shared_ptr<playback::EventStore> getMyEventCollection(int theChaser);
    void startAudioMatrix(const QString& matrixName, int frontColor, int backColor, int eqType,
                          int theplayback);
    void stopAudioMatrix(int theplayback);
    // Every playback whose number owns the channel moves it by increment.
    void movePanAndTilt(int increment, long channel);
    // The centre of a fixture's movement in the steps of the first playback
    // carrying the number; x and y stay as they are without such a playback.
    void returnCenter(int theplayback, long fixture, int32_t& x, int32_t& y);

    // ---- undo ----
    // The counts of undo entries after the call (0 when there is no playback).
    int32_t undo(int theplayback);
    int32_t addUndo(int theplayback);
    void clearUndo(int theplayback);
    void insertSceneAfter(int thePlaybackNumber, bool blackOut);
    void copyscene(int thePlaybackNumber);
    void pastescene(int thePlaybackNumber);
    void returnFadeTimes(int playBackNumberToCopyFrom, long step, int playBackToPasteTo);
    void setSceneName(int playBackNumber, long& stepNumber, const QString& scenename);
    QString getSceneName(int playBackNumber, long stepNumber);
    void setSceneStringLong(int theplayback, const QString& theString, long stepNumber);
    QString getSceneStringLong(int theplayback, long stepNumber);
    // Single step values; an empty registry first gets playback currentPlayback.
    int recieveChaserValueData(long channel, long stepNumber, int32_t theValue, long chasernumber,
                               bool fromPreset = false);
    int32_t sendChaserValueFromPlayback(long channel, long stepNumber, long chasernumber);
    long getChaserValueTotal(long channel, long chasernumber, long startStep);
    void SendMefadeTimeFromMain(int theplayback, bool all);
    void setAllStepsFadeTime(int theplayback, int theTextIndex);

    // ---- fades, times and levels ----
    void setoverRideCrossFadeTimes(int playBackNumber, bool theState);
    void setfadeInStatusfadeTimes(float UpTime, float downtime, int theplayback);
    void getfadeInStatusfadeTimes(float& UpTime, float& downtime, int theplayback);
    void setFadeInStatus(int theplayback, bool theStatus);
    bool getFadeInStatus(int theplayback);
    void setUseSequenceFadetime(int playBackNumber, bool valueBool);
    bool getSequencefadetimeStatus(int playBackNumber);
    void setUseMotionfade(int playBackNumber, bool theBool);
    bool getUseMotionfade(int theplayback);
    // Number 0 sets every playback's slider and times each from it.
    void setFadeTimeSliderValue(int theplayback, int theValue);
    void setCrossFade(float position, const QString& thePlaybackName);
    void setLiveCrossFadeFlag(bool status, const QString& thePlaybackName, float fadeOverRideTime);
    int getDimmerValue(int theplayback);
    // Grand master times dimmer, each as a fraction.
    float getSliderValue(int theplayback);
    void adjustGranmaster();
    bool reportBlackoutStatus(int theplayback);
    // The playback numbered thePlaybackNumber, or with allPlaybacks every
    // visible one, closes (theState true) or restores its shutters.
    void blackOutPlaybacks(int thePlaybackNumber, bool theState, bool allPlaybacks, bool byPassValues,
                           bool bypassSwitch);

    // ---- queries ----
    int32_t returnCurrentStep(int playBackNumber);
    int32_t thecurrentStep(int theplayback);
    int32_t theNextStep(int theplayback);
    bool getChaserFlag(int theplayback);
    bool getCurrentAutoGo(int theplayback);
    long returnChaseType(int thePlaybackNumber);
    bool returnGoMode(int theplayback);
    bool getRecordPlusLast(int theplayback);
    bool returnFadeOutStatus(int thePlaybackNumber);
    QString getCurrentSequence(int theplayback, int& playBackNumber);
    QString getPlaybackAlias(int theplayback);
    bool isAlteredPlayback();
    // Exact path below <program>/Sequences/.
    bool returnIfFilenameIsLoaded(const QString& theFilename, int& theChaser);
    bool returnIfFilenameIsRunning(const QString& theFilename, int& theChaser);
    bool stopFadeOutStatusByName(const QString& theSequence);
    int getPlayBackWithName(const QString& theName);

    // ---- priority and channels ----
    void setPlaybackPriority(int theplayback, int32_t priority, bool Refresh);
    void refreshPlaybackChannels(int thePlaybackNumber);
    void refreshVisiblePlaybacks();
    void refreshPlaybackUsingSequence(const QString& sequenceName);

    // ---- live playbacks and headings ----
    void setPlaybackAlias(const QString& theString, int& theplayback, const QString& fromPreset);
    void pressRecordInLiveMode(int theplayback);
    void clearAllLivePlaybacks();
    bool refreshAlteredPlayback(const QString& theplayback, bool allPlaybacks);
    void dedicatePlayback(const QString& theType, int stepsProposed);
    void setOriginalHeading(int theplayback, const QString& theString);
    void setAlteredPlayback(int theplayback, bool theBool);
    std::vector<clsLivePlayback> returnLivePlaybacks();

    // ---- saving ----
    // False when nothing was written (no such playback, a cancelled dialog
    // or a declined replacement).
    bool saveSequence(int playBackNumber, long theplayback, const QString& autoPlay, long saveMode,
                      const QString& theString);
    void updateSequence(int playBackNumber);
    // DoNotAskMe true shows the Save dialog; false saves in place at once.
    void saveTheSequence(int playBackNumber, bool DoNotAskMe);
    // Every visible playback saved as "<theString> <number>" in the show's
    // folder; the names saved, for a multi button's members. The last
    // visible playback is left current.
    QStringList saveMultiSequences(const QString& autoPlay, const QString& theString);

    // ---- blind values and fall-back levels ----
    // The value of channel in the current step of the highest visible slot
    // other than callingPlayback that took it; -1 when none did.
    int32_t returnValueforStep1(long theChannel, int callingPlayback, bool& stacked, int& theRemotePlayback);

    // ---- windows ----
    // The first playback with the number, when it is shown, redraws its cue list.
    void updateDisplayData(int playBackNumber);
    void showPlayback(int thePlaybackNumber);
    // Every playback numbered n opens its window and pops its remote menu up.
    void showPlaybackMenu(int thePlaybackNumber);
    void hidePlayback(int thePlaybackNumber);
    void resetBackColor();
    void resizeMyArrays();
    // A slot index, not a number; 1 when no window has the caption.
    int returnDocNumberWithCaption(const QString& caption);

  private:
    int count() const;
    frmPlayBackControl* at(int slot) const;
    frmPlayBackControl* firstOrMake(int n, bool fromMain, bool makeVisible);
    void makeCurrentWhenEmpty();
    frmPlayBackManager& f_;
};

// The routes of the console's frame window.
PlaybackRoutes& routes();

} // namespace frame
