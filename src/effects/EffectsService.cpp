#include "effects/EffectsService.h"
#include "effects/ShapeFile.h"
#include "effects/frmRGBEditor.h"

#include "effects/FogLogic.h"
#include "effects/FxChases.h"
#include "effects/FxEngineLink.h"
#include "effects/ShapeDialog.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/ShapePresets.h"
#include "effects/dialogFileShapes.h"
#include "effects/frmFX.h"
#include "effects/frmFogControl.h"
#include "effects/frmStrobe.h"
#include "platform/Twips.h"

#include <QLineEdit>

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
    void openChannelFx(const QString& channelName, int leftTwips, int topTwips) override {
        frmFX& fx = frmFX::instance();
        fx.setFXData(channelName);
        fx.move(platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips));
        fx.show();
        fx.raise();
    }
    void setShapeStepRange(long first, long last) override {
        ShapeEngine& e = ShapeGeneratorWin::engine();
        e.stepStart = first;
        e.stepEnd = last;
        if (ShapeGeneratorWin::exists()) ShapeGeneratorWin::instance().updateMyStepRange();
    }
    // A Position preset's pan and tilt replayed as the shape's centres.
    void setShapeSize(int x, int y, int stepOffset, int fixtureOffset) override {
        ShapeGeneratorWin::instance().setSize(x, y, stepOffset, fixtureOffset);
    }
    bool makeShapeByName(const QString& name) override {
        // The palette's names; Ballyhoo is the sine shape.
        static const std::pair<const char*, ShapeKind> kinds[] = {
            {"Circle", ShapeKind::Circle},
            {"Figure Eight", ShapeKind::FigureEight},
            {"Ballyhoo", ShapeKind::Sine},
            {"Verticle Line", ShapeKind::VerticalLine},
            {"Horizontal Line", ShapeKind::HorizontalLine},
            {"Atomic", ShapeKind::Atomic},
            {"Wiggle", ShapeKind::Wiggle},
            {"PingPong", ShapeKind::PingPong},
            {"Diagonal", ShapeKind::Diagonal},
            {"Random", ShapeKind::Random},
            {"None", ShapeKind::None}};
        for (const auto& [n, kind] : kinds)
            if (name == QLatin1String(n)) {
                ShapeGeneratorWin::instance().makeShape(kind);
                return true;
            }
        return false;
    }
    bool applyShapeFile(const QString& file, bool append) override {
        return ShapeGenerator(ShapeGeneratorWin::engine(), append, false, file, 0, 0, 0, 0, true);
    }
    void executeRGBProfile(const QString& path) override { frmRGBEditor::instance().executeRGBProfile(path); }
    void applyShapeOffset() override {
        ShapeGeneratorWin::instance().activateForm();
        ShapeGeneratorWin::instance().ShiftShape_Click();
    }
    void setCenterForFixtureX(long fixture, long dmxValue) override {
        ShapeGeneratorWin::engine().setCenterForFixtureX(int(fixture), int(dmxValue));
    }
    void setCenterForFixtureY(long fixture, long dmxValue) override {
        ShapeGeneratorWin::engine().setCenterForFixtureY(int(fixture), int(dmxValue));
    }
    void setSizingShape(bool on) override { ShapeGeneratorWin::engine().sizingShape = on; }
    void setMovingCenter(bool on) override { ShapeGeneratorWin::engine().movingCenter = on; }
    bool shapeBeingAdjusted() override {
        const ShapeEngine& e = ShapeGeneratorWin::engine();
        return e.sizingShape || e.movingCenter;
    }
    void setShapeCenter(int pan, int tilt) override { ShapeGeneratorWin::engine().setCenter(pan, tilt); }
    void setCenterForAllSelected() override { ShapeGeneratorWin::engine().setCenterForAllSelected(); }
    bool shapeCenterModified() override { return ShapeGeneratorWin::engine().centerModified; }
    void setShapeStepShiftText(const QString& text) override {
        ShapeGeneratorWin::instance().ShiftTxt->setText(text);
    }
    void setShapeFixtureOffsetText(const QString& text) override {
        ShapeGeneratorWin::instance().Offsettxt->setText(text);
    }
    void setShapeStepsText(const QString& text) override { myDialog::instance().txtSteps->setText(text); }
    void rotateShape(const QString& degrees) override {
        ShapeGeneratorWin& w = ShapeGeneratorWin::instance();
        w.RotateTXT->setText(degrees);
        w.RotateYTxt->setText(degrees);
        w.Command1_Click();
    }
    bool applySizedShapeFile(const QString& file, int sizeX, int sizeY, int centerX, int centerY) override {
        return ShapeGenerator(ShapeGeneratorWin::engine(), false, false, file, sizeX, sizeY, centerX, centerY,
                              false);
    }

    // ---- strobe and fog ----
    void redimFoggers(long channels) override { fog().redimFoggers(channels); }
    void setStrobeCaptions(const QString& strobe, const QString& chase) override {
        frmStrobe::instance().setCaptions(strobe, chase);
    }
    void pressStrobeAll() override { frmStrobe::instance().pressStrobeAll(); }
    void releaseStrobeAll() override { frmStrobe::instance().releaseStrobeAll(); }
    void pressFog() override { frmFogControl::instance().pressFog(); }
    void releaseFog() override { frmFogControl::instance().releaseFog(); }

    // ---- the channel effects ----
    void makeSineFX(const QString& c, int theMax, int theMin, int s, int f) override {
        ShapeGeneratorWin::instance().makeFX(FxKind::SineWave, c, theMax, theMin, s, f);
    }
    void makeCoSineFX(const QString& c, int theMax, int theMin, int s, int f) override {
        ShapeGeneratorWin::instance().makeFX(FxKind::CoSineWave, c, theMax, theMin, s, f);
    }
    void makeWaveFX(const QString& c, int theMax, int theMin, int s, int f) override {
        ShapeGeneratorWin::instance().makeFX(FxKind::Wave1, c, theMax, theMin, s, f);
    }
    void makeWave2FX(const QString& c, int theMax, int theMin, int s, int f) override {
        ShapeGeneratorWin::instance().makeFX(FxKind::Wave2, c, theMax, theMin, s, f);
    }
    void createFxChase(int theMin, int theMax, const QString& channel, int stepOffset, int fixtureOffset,
                       bool random) override {
        fxStateFromEngine();
        fx::createFxChase(theMin, theMax, channel, stepOffset, fixtureOffset, random);
        fxStateToEngine();
    }
    void newShiftShape(const QString& channel, bool random) override {
        // The chases hand their step and fixture offsets to the shift.
        fxStateToEngine();
        ShapeGeneratorWin::engine().newShiftShape(channel, random);
    }
};

} // namespace

services::EffectGenerators& service() {
    static Service s;
    return s;
}

} // namespace effects
