#pragma once
// Services of the palette and preset model clsPalettePreset: the show's
// palette folders and generated presets, and the step events recorded into
// sequences.
#include "core/Services.h"

#include <QString>

namespace services {

class PresetModel {
  public:
    static constexpr const char* serviceName = "palette and preset model";
    virtual ~PresetModel() = default;

    // Re-applies the loaded events of a playback to its steps
    // (clsPalettePreset.updatePresetIntoChaser).
    virtual void updatePresetIntoChaser(int playback) {
        (void)playback;
        absent(serviceName);
    }
    // The show's palette folder and its category folders.
    virtual void makePaletteFolders() { absent(serviceName); }
    // The category presets generated anew from the patched profiles' named
    // ranges (folders made first); other presets are kept.
    virtual void createPalettes() { absent(serviceName); }
    // Loads a sequence (any of its files) into its playback, writes every
    // stored event's preset into its step as the presets now stand, and
    // saves it.
    virtual void alterSequenceFileUsingPresetData(const QString& file) {
        (void)file;
        absent(serviceName);
    }
};

inline PresetModel& presetModel() {
    return get<PresetModel>();
}

} // namespace services
