#pragma once
// The visualizer's service as the other subsystems reach it.
#include "core/services/Visualizer.h"

namespace visualizer {

services::Visualizer& service();

} // namespace visualizer
