/*
 * Forwards calls made through the core service interface: the priority question goes to the
 * ownership functions, a named event to the DMX input's event engine.
 */
#include "playback/engine/EngineService.h"

#include "core/services/PlaybackEngine.h"
#include "playback/engine/PlaybackEngine.h"
#include "playback/engine/clsEventEngine.h"

namespace playback {

namespace {
class Service final : public services::PlaybackEngine {
  public:
    bool checkPriorities(long channel, bool dontSwitchPlaybacks) override {
        return ownership::checkPriorities(channel, dontSwitchPlaybacks);
    }
    // The DMX input window's actions run on its own event engine.
    void callEvent(const QString& eventName, const QString& playback, const QString& argument) override {
        dmxInputEventEngine().callEvent(eventName, playback, argument);
    }
};
} // namespace

services::PlaybackEngine& engineService() {
    // Built on the first call, then shared; it holds no state of its own.
    static Service s;
    return s;
}

} // namespace playback
