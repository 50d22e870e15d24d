#pragma once
// The stage plot's service and the seams it implements. Each call reaches
// the one stage plot window (created and loaded on first use), so
// registering early creates no window.
namespace services {
class StagePlot;
}

namespace stageplotseams {

// The stage plot's service, registered by installAllSeams().
services::StagePlot& service();

} // namespace stageplotseams
