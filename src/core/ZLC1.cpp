#include "core/ZLC1.h"

#include "core/Main.h"

namespace ZLC1 {

ClsFixture& editorLightClassRef() {
    if (!editorLightClass) editorLightClass = std::make_shared<ClsFixture>();
    return *editorLightClass;
}

void releaseEditorLightClass() {
    editorLightClass.reset();
}

void setStartValues() {
    currentPlayback = 1;
    currentRangeIndex = 1;
    showChanged = false;
    numberOfFixtures = 0;
    fixturesLaidOut = 0;
    strobeChaseIndex = 1;
    currentStartChannel = 1;
    currentEndChannel = 18;
    strobeUseMin = true;
    recordStartChannel = 1;
    recordStopChannel = numberOfChannels;
    recordOffset = 0;
    pilotOffset = 0;
    pilotRate = 3;
    pilotPanPhase = 0;
    pilotTiltPhase = 0;
    pilotGroupSize = 0;
}

void initialiseForStartup() {
    lightClasses.redim(1, minLightClasses);

    if (numberOfChannels < channelsPerUniverse) {
        numberOfChannels = channelsPerUniverse;
        Main::redimForMoreUniverses(numberOfChannels);
    }

    setStartValues();

    // Fresh step tables; stepNames and stepTimes wait for the first reDimMyVariables.
    stepFadeUpTimes = {};
    stepFadeUpTimes.redim(1, stepSlots, 0, startupSteps, 0.0f);
    stepFadeDownTimes = {};
    stepFadeDownTimes.redim(1, stepSlots, 0, startupSteps, 0.0f);
    stepDelayUpTimes = {};
    stepDelayUpTimes.redim(1, stepSlots, 0, startupSteps, 0.0f);
    stepDelayDownTimes = {};
    stepDelayDownTimes.redim(1, stepSlots, 0, startupSteps, 0.0f);
    stepFollowTimes = {};
    stepFollowTimes.redim(1, stepSlots, 0, startupSteps, 0.0f);
    stepNextScene = {};
    stepNextScene.redim(1, stepSlots, 0, startupSteps, 0);
    stepWaitForGo = {};
    stepWaitForGo.redim(1, stepSlots, 0, startupSteps, false);

    recordStopped = 1;
    portCardBase = 0;
    snapshotToggle = 1;

    for (long i = lightClasses.lbound(); i <= lightClasses.ubound(); ++i)
        lightClasses(i).taken = false;

    for (long c = 1; c <= numberOfChannels; ++c) {
        channelProperty(c) = QStringLiteral("none");
        channelDisplayColor(c) = QStringLiteral("0");
        channelSyncTo(c) = 1;
    }
}

void resetToEmpty() {
    auto drop = [](auto&... arrays) { (arrays.clear(), ...); };
    drop(dmxValues, lastSentValues, channelOwner, channelSpotlight, channelLone, channelBlackedOut,
         blindValues, blindValueTimes, channelMasterPercent, channelSubmasterPercent, displayedValues,
         stepSnapshot, sceneClipboard, visualizerChannelState, channelLevelF);
    drop(channelProperty, channelFixture, channelFixtureName, channelFixtureType, channelDisplayColor,
         channelSpareText);
    drop(channelFade, channelFadeOut, channelInvert, channelSync, channelSyncTo, channelIsSyncTarget,
         dmxPilotEnabled, dmxPilotMax, dmxPilotMin, dmxPilotStep, strobeIntensityChannel, strobeRateChannel,
         strobeRateHigh, strobeRateLow, strobePending, strobeSavedValues);
    drop(fixtureLightClass, fixtureStartChannel, fixtureName, fixtureLayer, fixtureIconX, fixtureIconY,
         fixtureIconMouseFlag, fixturePanChannel, fixturePanFineChannel, fixtureTiltChannel,
         fixtureTiltFineChannel, fixtureDimmerChannel, fixtureFogChannel, fixtureFanChannel,
         fixtureShutterChannel, fixtureGoboRotationChannel, fixtureIsColorMixer, fixtureIsMatrix,
         fixtureMatrixName, fixtureMatrixColumn, fixtureMatrixRow, fixture3dX, fixture3dY, fixture3dZ,
         fixture3dRotation, originalPan, originalTilt, areaPanMax, areaPanMin, areaTiltMax, areaTiltMin);
    drop(shortcutSequences, dmxPilotFiles, viewNames);

    lightClasses = {};
    lightClassCount = 0;
    extraLightClassCount = 0;

    stepNames = {};
    stepTimes = {};
    stepFadeUpTimes = {};
    stepFadeDownTimes = {};
    stepDelayUpTimes = {};
    stepDelayDownTimes = {};
    stepFollowTimes = {};
    stepNextScene = {};
    stepWaitForGo = {};

    for (auto* t : {&groupNames, &groupMembers, &scheduleShortcutNames, &multiChaseNames})
        t->redimFresh(1, fixedTableSize);
    playbackLabels.redimFresh(1, stepSlots);
    for (auto* t : {&detachedLayoutX, &detachedLayoutY, &detachedLayoutRotation})
        t->redimFresh(1, fixedTableSize, 0);
    frameBuffer.redimFresh(1, channelsPerUniverse, 0);

    numberOfChannels = 0;
    numberOfFixtures = 0;
    fixturesLaidOut = 0;
    currentPlayback = 1;
    currentStartChannel = 1;
    currentEndChannel = 18;
    currentChannelOffset = 0;
    currentFixtureNumber = 0;
    currentLightClass = 0;
    currentRangeIndex = 1;
    showChanged = false;
    sequenceChanged = false;
    showFileName.clear();
    showName.clear();
    currentFilePath.clear();
    strobeChaseIndex = 1;
    strobeUseMin = false;
    strobeChaseRate = false;
    strobeChaseIntensity = false;
    strobeRateMinimum = 0;
    strobeIntensityMinimum = 0;
    recordStartChannel = 1;
    recordStopChannel = 0;
    recordOffset = 0;
    recordStopped = 1;
    snapshotToggle = 1;
    pilotOffset = 0;
    pilotRate = 3;
    pilotPanPhase = 0;
    pilotTiltPhase = 0;
    pilotGroupSize = 0;
    portCardBase = 0;
    fixtureWindowBackColor.clear();
    fixtureWindowForeColor.clear();
    buttonWidth = 0;
    buttonHeight = 0;
    hTiming = 0;
    typingInSequenceDetails = false;
    shiftClickFlag = 0;
    shortcutsHaveFocus = 0;
    dialogMode.clear();
    dialogIndex = 0;
    editorChannel = 0;
    editorLightClass.reset();
    groupEditing = false;
    groupEditIndex = 0;
    groupDeletePending = false;
    multiChaseIndex = 0;
    roomWidth = 0;
    roomHeight = 0;
    roomLength = 0;
    showLoaded = false;
    Main::wingFadeTimeAdjust = false;
}

} // namespace ZLC1
