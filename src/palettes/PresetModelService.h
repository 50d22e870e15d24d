#pragma once
// The preset model as the other subsystems reach it, and the one instance the
// palette pages and the palette regeneration share.
#include "core/services/PresetModel.h"
#include "palettes/clsPalettePreset.h"

namespace palettes {

// The palette window's instance: pages, generation, custom presets, live execution.
clsPalettePreset& paletteModel();

// Registered once by installAllSeams().
services::PresetModel& service();

} // namespace palettes
