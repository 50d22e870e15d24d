#include "playback/engine/EngineService.h"

#include "core/services/PlaybackEngine.h"
#include "playback/engine/PlaybackEngine.h"

namespace playback {

namespace {
class Service final : public services::PlaybackEngine {
  public:
    bool checkPriorities(long channel, bool dontSwitchPlaybacks) override {
        return ownership::checkPriorities(channel, dontSwitchPlaybacks);
    }
};
} // namespace

services::PlaybackEngine& engineService() {
    static Service s;
    return s;
}

} // namespace playback
