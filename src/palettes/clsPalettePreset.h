#pragma once
// The palette and preset model: attribute and range lookups on patched
// fixtures, the show's preset files and folders, live execution of a preset
// on the selected fixtures, the preset events of a sequence and their replay
// into its steps, and the generation of the category presets from the
// profiles' named ranges. No window; several instances live side by side and
// share only the show state and the files.
#include "playback/engine/StepEvents.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClsFixture;

namespace palettes {

// The bounds of a value range.
struct clsMinMax {
    long MAX = 0;
    long min = 0;
};

// A stored preset entry as plain data.
struct clsPresetEvent {
    long fixtureNumber = 0;
    QString channelName; // as read, not trimmed
    long channelNumber = 0;
    long dmxValue = 0;
};

// Range names in insertion order, each once whatever its letter case.
class RangeNames {
  public:
    void clear() { names_.clear(); }
    // False when an equal name (ignoring case) is already there.
    bool add(const QString& name);
    long Count() const { return long(names_.size()); }
    const QString& item(long position) const { return names_.at(size_t(position - 1)); }
    const std::vector<QString>& names() const { return names_; }

  private:
    std::vector<QString> names_;
};

inline constexpr long notFound = -9999999;

class clsPalettePreset {
  public:
    QString currentTypeName;
    std::shared_ptr<playback::EventStore> myEventCollection;
    long myPlayback = 0;

    long lastChannel = 0;
    long lastValue = 0;
    QString matchedFixtureList;

    RangeNames colorCollection, goboCollection, shutterCollection, beamCollection, functionCollection,
        rotationCollection, speedCollection;

    // ---- lookups ----
    // Profile channel 1..36 of the light class carrying the attribute; 0 for none.
    static long returnAChannelForAPropertyName(const QString& propName, long theLightClass);
    // The range's upper bound (lastValue its lower bound), or notFound.
    long returnAValueForAPropertyName(long fixtureNumber, const QString& propertyName,
                                      const QString& theChannelType);
    long returnMaxandMinValuesForAPropertyName(long fixtureNumber, const QString& propertyName,
                                               const QString& theChannelType, clsMinMax& bounds);
    long returnAValueForAPropertyNameToo(long fixtureNumber, const QString& propertyName,
                                         const QString& theChannelType);
    static QString returnAPropertiesNameForAValue(long theValue, long theFixture, long theChannel);
    static long returnAChannelNumberForAChannelName(const QString& channelName, long fixtureNumber);
    static long returnTheChannelNameForAPropertyName(long fixtureNumber, const QString& propertyName);

    static QString colortorgb(long color);
    static long rgbtocolor(int r, int g, int b);
    static void stepMfx(long theStep) { (void)theStep; }
    // A leading comma of the list becomes a blank (in the caller's text).
    static bool isFixtureInList(QString& list, const QString& fixtureText);
    static bool isColorAttribute(const QString& name);

    // ---- folders and preset files ----
    QString setFilenameToLoadPresets(const QString& typeName);
    static void makePalleteDirectories();
    static void deletePalleteDirectories();

    // ---- generation ----
    void addPropertiesToCollection();
    void createPaletteFiles();
    // Named-range mode (overRide) or the current look; theFilename gets the path written.
    bool makeCustomPresetFile(QString& theFilename, const QString& presetVisualDescription,
                              const QStringList& theChannelCollection, bool forceSelection,
                              bool overRide = false);
    void returnCheckBoxCollection(QString& theFilename, QStringList& theCheckCollection);
    // The range a preset button's wheel moves in (its first entry's range).
    // Nothing when the preset file is missing. theFilename gets the cleaned name.
    std::optional<clsMinMax> mouseWheelProperties(QString& theFilename);

    // ---- live execution ----
    void executePreset(QString& theFilename, long overRideValue, bool addWhiteAmber = false);
    void setRedCells(long level, long fixture);
    void setGreenCells(long level, long fixture);
    void setBlueCells(long level, long fixture);
    void setAmberCells(long level, long fixture);
    void setWhiteCells(long level, long fixture);

    // ---- events of a sequence ----
    // Any file of the sequence; filename comes back as its event file.
    void loadEventsIntoCollection(QString& filename);
    void saveMyEventCollection(const QString& filename);
    static void removeEventIfInCurrentStep(long theStep, bool overRide = false);
    static void changeMyStepNumber(long theStep, long toStep);

    // ---- replay ----
    void updatePresetIntoChaser(long theplayback);
    bool loadPresetIntoChaser(QString& theFilename, const QString& theFixtureList,
                              const QString& setCurrentType, long theStepNumber, long theplayback);
    bool executePresetOnChaser(QString& theFilename, const QString& theFixtureList,
                               const QString& setCurrentType, long theStepNumber);
    std::vector<clsPresetEvent> loadPresetPositions(const QString& thePresetName);
    static void setCentersFromEventCollection(const std::vector<clsPresetEvent>& theEvents);
    bool alterSequenceFileUsingPresetData(QString& filename);
    static void selectgroup(const QString& theGroup);

  private:
    // The range row of the fixture's channel of that type whose name matches;
    // sets lastChannel (0 without such a channel). row is 0 when no range
    // matched, and then lastValue is notFound.
    struct RangeHit {
        bool channel = false;
        int row = 0, column = 0;
        const ClsFixture* profile = nullptr;
    };
    RangeHit findRange(long fixtureNumber, const QString& theChannelType, const QString& propertyName,
                       const std::function<bool(const QString&)>& matches);
    void channelWrite(long channel, long level);
    void setCells(const int* channels, int count, long level, long fixture);
    void reapplyPresetsToSequence(const QString& sequenceName);
};

// A lower-case, trimmed comparison key of a range name: the text after its
// last backslash, cut before its last dot.
QString rangeKey(const QString& name);

} // namespace palettes
