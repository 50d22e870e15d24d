#include "effects/EffectsService.h"

#include "effects/FogLogic.h"
#include "effects/FxChases.h"
#include "effects/frmFogControl.h"
#include "effects/frmStrobe.h"

namespace effects {

namespace {

class Service final : public services::EffectGenerators {
  public:
    void redimFoggers(long channels) override { fog().redimFoggers(channels); }
    void setStrobeCaptions(const QString& strobe, const QString& chase) override {
        frmStrobe::instance().setCaptions(strobe, chase);
    }
    void pressStrobeAll() override { frmStrobe::instance().pressStrobeAll(); }
    void releaseStrobeAll() override { frmStrobe::instance().releaseStrobeAll(); }
    void pressFog() override { frmFogControl::instance().pressFog(); }
    void releaseFog() override { frmFogControl::instance().releaseFog(); }
    void createFxChase(int theMin, int theMax, const QString& channel, int stepOffset, int fixtureOffset,
                       bool random) override {
        fx::createFxChase(theMin, theMax, channel, stepOffset, fixtureOffset, random);
    }
};

} // namespace

services::EffectGenerators& service() {
    static Service s;
    return s;
}

} // namespace effects
