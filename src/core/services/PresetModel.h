#pragma once
// Services of the palette and preset model clsPalettePreset: the step
// events recorded into sequences.
#include "core/Services.h"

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
};

inline PresetModel& presetModel() {
    return get<PresetModel>();
}

} // namespace services
