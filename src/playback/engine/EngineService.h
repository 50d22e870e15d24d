#pragma once
// The playback engine's service, registered by installAllSeams().
namespace services {
class PlaybackEngine;
}

namespace playback {
services::PlaybackEngine& engineService();
}
