/*
 * Gives each console window one shared string constant, so that a misspelt window name is a
 * compile error instead of a lookup that finds nothing at run time. The text on the right is what
 * gets passed on, and it often differs from the identifier: patchDialog stands for "NewWhat". No
 * two constants hold the same text, and a new one must keep it so, or two windows could not be
 * told apart. Being inline, each constant is one object for the whole program, however many
 * sources include it.
 */
#pragma once
// The console's windows by the names it gives them, as the application
// shell's loadWindow, showWindow, unloadWindow and windowByName take them.
#include <QString>

namespace win {
// This text is also the beginning of fixtureList's, so window names must be compared whole and not
// by prefix.
inline const QString stagePlot = QStringLiteral("fixture");
inline const QString fixtureList = QStringLiteral("fixtureList");
inline const QString palettes = QStringLiteral("frmPalettes");
inline const QString strobe = QStringLiteral("frmStrobe");
inline const QString beatDetect = QStringLiteral("BeatDetect");
inline const QString fog = QStringLiteral("frmFogControl");
inline const QString strobeSettings = QStringLiteral("frmEditStrobeChannels");
inline const QString rgbEditor = QStringLiteral("frmRGBEditor");
inline const QString channelFx = QStringLiteral("frmFX");
inline const QString colorPicker = QStringLiteral("Colorpick");
inline const QString sequenceWizard = QStringLiteral("frmSequenceWizard");
inline const QString shortcuts = QStringLiteral("Shortcuts");
inline const QString shortcutsDefined = QStringLiteral("ShortcutsDefined");
inline const QString visualizer = QStringLiteral("yarvexVisualizerForm");
inline const QString eventEditor = QStringLiteral("frmSequenceEvents");
// Not to be confused with shortcuts ("Shortcuts") or shortcutsDefined ("ShortcutsDefined"), whose
// texts share the word.
inline const QString buttonScreen = QStringLiteral("frmSequenceShortcuts");
inline const QString presetData = QStringLiteral("frmShowPresetData");
inline const QString mediaPlayer = QStringLiteral("frmMediaPlayer");
inline const QString profileEditor = QStringLiteral("Light_Editor");
inline const QString splash = QStringLiteral("frmCorvantaSplash");
inline const QString patchList = QStringLiteral("frmPatchDetails");
inline const QString patchDialog = QStringLiteral("NewWhat");
inline const QString dmxOutput = QStringLiteral("frmDmxOutDisplay");
inline const QString dmxInput = QStringLiteral("frmDmxInput");
inline const QString fixtureProperties = QStringLiteral("frmFixtureProperties");
inline const QString topBar = QStringLiteral("frmTop");
inline const QString submaster = QStringLiteral("Submaster");
inline const QString masterFader = QStringLiteral("MasterFader");
inline const QString pageSubmasters = QStringLiteral("frmPageSubmasters");
// The capital L counts: QString's == is case-sensitive, so "frmTimeline" would be a different
// name.
inline const QString timeline = QStringLiteral("frmTimeLine");
inline const QString scheduler = QStringLiteral("Scheduler");
inline const QString shapeGenerator = QStringLiteral("ShapeGeneratorWin");
inline const QString shapeChooser = QStringLiteral("dialogFileShapes");
inline const QString matrixWindow = QStringLiteral("frmVeskoMatrix");
inline const QString programWarning = QStringLiteral("frmProgramWarning");
inline const QString matrixAddressing = QStringLiteral("frmMatrixAddressing");
} // namespace win
