#include "effects/EffectsService.h"

#include "effects/ShapeGeneratorWin.h"
#include "effects/dialogFileShapes.h"

namespace effects {

namespace {

class Service final : public services::EffectGenerators {
  public:
    // ---- the movement shapes ----
    bool shapeGeneratorVisible() override {
        return ShapeGeneratorWin::exists() && ShapeGeneratorWin::instance().isVisible();
    }
    void refreshShape_Click() override { ShapeGeneratorWin::instance().RefreshShape_Click(); }
    void getCHannelsForSelectedFixtures() override {
        if (ShapeGeneratorWin::exists()) ShapeGeneratorWin::instance().getCHannelsForSelectedFixtures();
    }
    void checkShapeFolders() override { dialogFileShapes::checkShapeFolders(); }
    void setShapeStepRange(long first, long last) override {
        ShapeEngine& e = ShapeGeneratorWin::engine();
        e.stepStart = first;
        e.stepEnd = last;
        if (ShapeGeneratorWin::exists()) ShapeGeneratorWin::instance().updateMyStepRange();
    }
};

} // namespace

services::EffectGenerators& service() {
    static Service s;
    return s;
}

} // namespace effects
