#pragma once
// The global show state every window shares: the show's channels, fixtures,
// light classes and the working values the windows hand to each other.
//
// numberOfChannels is 512 times the number of universes and never below 512
// once the console has started; channel c of universe u is (u - 1) * 512 + c.
// Every per-channel and per-fixture array is indexed 1..numberOfChannels
// (channelSpotlight 0..numberOfChannels). Channel numbers are held in 16-bit
// fields, so the state holds at most 63 universes (32,256 channels).
//
// Everything here is touched on the user-interface thread only.
#include "core/ShowLimits.h"
#include "fixtures/ClsFixture.h"
#include "platform/Arr.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace ZLC1 {

using showlimits::channelsPerUniverse;
using showlimits::maxChannels;
using showlimits::maxUniverses;
constexpr qint32 minLightClasses = 25;
constexpr qint32 startupSteps = 30; // step tables start at steps 0..30
constexpr qint32 stepSlots = 8;
using showlimits::fixedTableSize;

// ---- Per-channel arrays: output and ownership ----
inline platform::Arr<qint32> dmxValues;
inline platform::Arr<qint32> lastSentValues;
inline platform::Arr<qint16> channelOwner;
inline platform::Arr<bool> channelSpotlight; // 0..n
inline platform::Arr<bool> channelLone;
inline platform::Arr<bool> channelBlackedOut;
inline platform::Arr<qint32> blindValues;
inline platform::Arr<qint32> blindValueTimes;
inline platform::Arr<qint32> channelMasterPercent;
inline platform::Arr<qint32> channelSubmasterPercent;
inline platform::Arr<qint32> displayedValues;
inline platform::Arr<qint32> stepSnapshot;
inline platform::Arr<qint32> sceneClipboard;
inline platform::Arr<float> visualizerChannelState;
inline platform::Arr<float> channelLevelF;

// ---- Per-channel arrays: patch and profile ----
inline platform::Arr<QString> channelProperty; // "none" when unpatched
inline platform::Arr<qint16> channelFixture;
inline platform::Arr<QString> channelFixtureName;
inline platform::Arr<QString> channelFixtureType;
inline platform::Arr<QString> channelDisplayColor;
inline platform::Arr<QString> channelSpareText;

// ---- Per-channel options of the channel property dialog and the strobe ----
inline platform::Arr<bool> channelFade;
inline platform::Arr<bool> channelFadeOut;
inline platform::Arr<bool> channelInvert;
inline platform::Arr<bool> channelSync;
inline platform::Arr<qint16> channelSyncTo;
inline platform::Arr<bool> channelIsSyncTarget;
inline platform::Arr<bool> dmxPilotEnabled;
inline platform::Arr<qint16> dmxPilotMax;
inline platform::Arr<qint16> dmxPilotMin;
inline platform::Arr<qint16> dmxPilotStep;
inline platform::Arr<bool> strobeIntensityChannel;
inline platform::Arr<bool> strobeRateChannel;
inline platform::Arr<qint32> strobeRateHigh;
inline platform::Arr<qint32> strobeRateLow;
inline platform::Arr<bool> strobePending;
inline platform::Arr<qint32> strobeSavedValues;

// ---- Per-fixture arrays (1..n, used 1..numberOfFixtures) ----
inline platform::Arr<qint16> fixtureLightClass;
inline platform::Arr<qint16> fixtureStartChannel;
inline platform::Arr<QString> fixtureName;
inline platform::Arr<QString> fixtureLayer;
// fixtureIconX is the distance from the top, fixtureIconY from the left (twips).
inline platform::Arr<qint32> fixtureIconX;
inline platform::Arr<qint32> fixtureIconY;
inline platform::Arr<bool> fixtureIconMouseFlag;
inline platform::Arr<qint16> fixturePanChannel;
inline platform::Arr<qint16> fixturePanFineChannel;
inline platform::Arr<qint16> fixtureTiltChannel;
inline platform::Arr<qint16> fixtureTiltFineChannel;
inline platform::Arr<qint16> fixtureDimmerChannel;
inline platform::Arr<qint16> fixtureFogChannel;
inline platform::Arr<qint16> fixtureFanChannel;
inline platform::Arr<qint32> fixtureShutterChannel;
inline platform::Arr<qint32> fixtureGoboRotationChannel;
inline platform::Arr<bool> fixtureIsColorMixer;
inline platform::Arr<QString> fixtureIsMatrix; // "YesMatrix" for a matrix pixel
inline platform::Arr<QString> fixtureMatrixName;
inline platform::Arr<qint32> fixtureMatrixColumn;
inline platform::Arr<qint32> fixtureMatrixRow;
inline platform::Arr<qint32> fixture3dX;
inline platform::Arr<qint32> fixture3dY;
inline platform::Arr<qint32> fixture3dZ;
inline platform::Arr<qint32> fixture3dRotation;
inline platform::Arr<qint32> originalPan;
inline platform::Arr<qint32> originalTilt;
inline platform::Arr<qint16> areaPanMax;
inline platform::Arr<qint16> areaPanMin;
inline platform::Arr<qint16> areaTiltMax;
inline platform::Arr<qint16> areaTiltMin;

// ---- Lists sized with the channels (filled from 1; first empty is next free) ----
inline platform::Arr<QString> shortcutSequences;
inline platform::Arr<QString> dmxPilotFiles;
inline platform::Arr<QString> viewNames;

// ---- Light classes ----
inline platform::ObjArr<ClsFixture> lightClasses; // 1..at least 25
inline qint32 lightClassCount = 0;
inline qint32 extraLightClassCount = 0;

// ---- Step tables: (slot 1..8, step 0..s); stepNames steps 1..s ----
inline platform::Arr2<QString> stepNames;
inline platform::Arr2<float> stepTimes;
inline platform::Arr2<float> stepFadeUpTimes;
inline platform::Arr2<float> stepFadeDownTimes;
inline platform::Arr2<float> stepDelayUpTimes;
inline platform::Arr2<float> stepDelayDownTimes;
inline platform::Arr2<float> stepFollowTimes;
inline platform::Arr2<qint32> stepNextScene;
inline platform::Arr2<bool> stepWaitForGo;

// ---- Fixed tables ----
inline platform::Arr<QString> groupNames(1, fixedTableSize);
inline platform::Arr<QString> groupMembers(1, fixedTableSize);
inline platform::Arr<QString> scheduleShortcutNames(1, fixedTableSize);
inline platform::Arr<QString> multiChaseNames(1, fixedTableSize);
inline platform::Arr<QString> playbackLabels(1, stepSlots);
inline platform::Arr<qint32> detachedLayoutX(1, fixedTableSize, 0);
inline platform::Arr<qint32> detachedLayoutY(1, fixedTableSize, 0);
inline platform::Arr<qint32> detachedLayoutRotation(1, fixedTableSize, 0);
inline platform::Arr<qint32> frameBuffer(1, channelsPerUniverse, 0);

// ---- Scalars (start values as before the console starts; see initialiseForStartup) ----
inline qint32 numberOfChannels = 0;
inline qint16 numberOfFixtures = 0;
inline qint16 fixturesLaidOut = 0;
inline qint16 currentPlayback = 1;
inline qint32 currentStartChannel = 1;
inline qint32 currentEndChannel = 18;
inline qint32 currentChannelOffset = 0;
inline qint32 currentFixtureNumber = 0;
inline qint32 currentLightClass = 0;
inline qint32 currentRangeIndex = 1;
inline bool showChanged = false;
inline bool sequenceChanged = false;
inline QString showFileName;
inline QString showName;
inline QString currentFilePath;
inline qint32 strobeChaseIndex = 1;
inline bool strobeUseMin = false;
inline bool strobeChaseRate = false;
inline bool strobeChaseIntensity = false;
inline qint16 strobeRateMinimum = 0;
inline qint16 strobeIntensityMinimum = 0;
inline qint32 recordStartChannel = 1;
inline qint32 recordStopChannel = 0;
inline qint16 recordOffset = 0;
inline quint8 recordStopped = 1;
inline quint8 snapshotToggle = 1;
inline quint8 pilotOffset = 0;
inline quint8 pilotRate = 3;
inline qint16 pilotPanPhase = 0;
inline qint16 pilotTiltPhase = 0;
inline qint16 pilotGroupSize = 0;
inline qint32 portCardBase = 0;
inline QString fixtureWindowBackColor;
inline QString fixtureWindowForeColor;
inline qint32 buttonWidth = 0;
inline qint32 buttonHeight = 0;
inline qint32 hTiming = 0;
inline bool typingInSequenceDetails = false;
inline qint16 shiftClickFlag = 0;
inline quint8 shortcutsHaveFocus = 0;
inline QString dialogMode;
inline qint32 dialogIndex = 0;
inline qint32 editorChannel = 0;
inline std::shared_ptr<ClsFixture> editorLightClass; // see editorLightClassRef()
inline bool groupEditing = false;
inline qint16 groupEditIndex = 0;
inline bool groupDeletePending = false;
inline qint16 multiChaseIndex = 0;
inline float roomWidth = 0;
inline float roomHeight = 0;
inline float roomLength = 0;
inline bool showLoaded = false;

// The profile editor's light class, created empty on first use.
ClsFixture& editorLightClassRef();
// Drops the editor's light class; a fresh one is made at its next use.
void releaseEditorLightClass();

// The state-only part of the console's start-up: light classes 1..25 (cut or
// grown, contents kept), every one created and not taken; numberOfChannels at
// least 512 with every per-channel array sized to it; the scalars' start
// values; the step tables fresh for slots 1..8 and steps 0..30; every channel
// "none" with display colour "0" and sync target 1.
// The start values of the working scalars (current playback, channel ranges,
// strobe and pilot values); part of initialiseForStartup.
void setStartValues();
void initialiseForStartup();

// The module as before start-up: no arrays sized, numbers 0, fixed tables
// empty at their fixed sizes. For tests.
void resetToEmpty();

} // namespace ZLC1
