#pragma once
// Services of the palette and preset model clsPalettePreset: the show's
// palette folders and generated presets, and the step events recorded into
// sequences.
#include "core/Services.h"

#include <QString>

namespace services {

class AbsentPresetModel;

class PresetModel {
  public:
    using Absent = AbsentPresetModel;
    static constexpr const char* serviceName = "palette and preset model";
    virtual ~PresetModel() = default;

    // Re-applies the loaded events of a playback to its steps
    // (clsPalettePreset.updatePresetIntoChaser).
    virtual void updatePresetIntoChaser(int playback) = 0;
    // The show's palette folder and its category folders.
    virtual void makePaletteFolders() = 0;
    // The category presets generated anew from the patched profiles' named
    // ranges (folders made first); other presets are kept.
    virtual void createPalettes() = 0;
    // Loads a sequence (any of its files) into its playback, writes every
    // stored event's preset into its step as the presets now stand, and
    // saves it.
    virtual void alterSequenceFileUsingPresetData(const QString& file) = 0;
    // The working event collection as steps move: the events of a step of
    // the palette page on show removed (every event with overRide), and the
    // events of one step moved to another.
    virtual void removeEventIfInCurrentStep(long step, bool overRide) = 0;
    virtual void changeMyStepNumber(long fromStep, long toStep) = 0;
};

// The palette and preset model absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPresetModel : public PresetModel {
  public:
    void updatePresetIntoChaser(int playback) override { (void)playback; }
    void makePaletteFolders() override {}
    void createPalettes() override {}
    void alterSequenceFileUsingPresetData(const QString& file) override { (void)file; }
    void removeEventIfInCurrentStep(long step, bool overRide) override { (void)step, (void)overRide; }
    void changeMyStepNumber(long fromStep, long toStep) override { (void)fromStep, (void)toStep; }
};

inline PresetModel& presetModel() {
    return get<PresetModel>();
}

} // namespace services
