#pragma once
// Services of the effect generators (fog controller, shape generator, strobe).
#include "core/Services.h"

#include <QString>

namespace services {

class EffectGenerators {
  public:
    static constexpr const char* serviceName = "effect generators";
    virtual ~EffectGenerators() = default;

    // The fog controller's tables follow the show's channel count.
    virtual void redimFoggers(long channels) {
        (void)channels;
        absent(serviceName);
    }
    // Strobe window: captions of StrobeButton(1) and StrobeButton(0).
    virtual void setStrobeCaptions(const QString& strobe, const QString& chase) {
        (void)strobe;
        (void)chase;
        absent(serviceName);
    }
    // Shape generator window.
    virtual bool shapeGeneratorVisible() {
        absent(serviceName);
        return false;
    }
    virtual void refreshShape_Click() { absent(serviceName); }
    virtual void getCHannelsForSelectedFixtures() { absent(serviceName); }
    virtual void checkShapeFolders() { absent(serviceName); }
    // The shape generator's step range (stepStart..stepEnd), shown in its window.
    virtual void setShapeStepRange(long first, long last) {
        (void)first;
        (void)last;
        absent(serviceName);
    }
    // The strobe window's "Strobe  ALL" button (index 1) pressed and released
    // with the left button, showing itself pressed meanwhile.
    virtual void pressStrobeAll() { absent(serviceName); }
    virtual void releaseStrobeAll() { absent(serviceName); }
    // Momentary fog of the fog window's controller.
    virtual void pressFog() { absent(serviceName); }
    virtual void releaseFog() { absent(serviceName); }
    // The shape generator's pan (X) and tilt (Y) centre of a fixture.
    virtual void setCenterForFixtureX(long fixture, long dmxValue) {
        (void)fixture, (void)dmxValue;
        absent(serviceName);
    }
    virtual void setCenterForFixtureY(long fixture, long dmxValue) {
        (void)fixture, (void)dmxValue;
        absent(serviceName);
    }
};

inline EffectGenerators& effectGenerators() {
    return get<EffectGenerators>();
}

} // namespace services
