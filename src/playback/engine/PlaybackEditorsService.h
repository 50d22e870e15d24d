#pragma once
// The service through which a playback window opens its editors.
namespace services {
class PlaybackEditors;
}

namespace playback {
services::PlaybackEditors& editorsService();
}
