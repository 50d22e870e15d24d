#pragma once
// A live movement for one fixture: the points of a movement shape file,
// followed by moving pan and tilt a little further towards the next point
// on every update, written straight into the output levels with the fine
// channels carrying the fraction. It is driven by a movement-macro step
// event ("m-fx") and can write itself back into its playback as one.
#include "playback/engine/StepEvents.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

namespace effects {

// What a macro asks of the playback it belongs to.
class MacroPlayback {
  public:
    virtual ~MacroPlayback() = default;
    virtual int priority(int playback) = 0;
    virtual int currentStep(int playback) = 0;
    virtual long chaseType(int playback) = 0;
    virtual int value(long channel, long step, int playback) = 0;
    virtual void write(long channel, long step, int value, int playback) = 0;
    virtual void sendEvent(int playback, const playback::clsEvent& event) = 0;
    virtual int tickIntervalMs() = 0;
};

class clsMovementMacro : public QObject {
    Q_OBJECT
  public:
    explicit clsMovementMacro(MacroPlayback& playback, QObject* parent = nullptr);

    // ---- properties ----
    int mySpeed = 0;
    bool isActive = false;
    QString myShapeName() const { return shapeName_; }
    void setMyShapeName(const QString& name);
    int shapeDirection() const { return direction_; }
    void setShapeDirection(int direction);
    int stepOffset = 0;
    int myfixture = 0;
    int xCenter = 0, yCenter = 0;

    // ---- members ----
    int macroXSize = 0, macroYSize = 0;
    int macroPlayback = 0;
    int eventStep = 0;
    QVector<int> macroPanPoints, macroTiltPoints; // index 1..pointCount
    int pointCount = 0;
    int pointIndex = 1;
    float currentPan = 0, currentTilt = 0;
    float panIncrement = 0, tiltIncrement = 0;
    int ticksPerSecond = 0;
    float secondsPerSegment = 0;
    float ticksPerSegment = 0;
    int tickCounter = 0;
    int fixtureFactor = 0;
    bool macroEnabled = false, pausedForCrossfade = false;
    int outputPan = 0, outputTilt = 0;
    std::vector<std::shared_ptr<playback::clsEvent>> macroEvents;

    // ---- operations ----
    void setCenter(int x, int y);
    void adjustSpeed(int theSpeed);
    void adjustFadeTime(float theFadetime);
    void loadShapeFromFile(const playback::clsEvent& theClass, int theplayback, bool fromPresetForm);
    void updateEventToPlayback();
    void pauseForCrossfade();
    void resumeAfterCrossfade();
    void sizeShape(bool doLoad);
    void loadshape(const QString& myFilename);
    void startShape();
    void stopShape();
    void updateMovement();
    void ShiftShape(int theStepOffset, int theFixtureOffset, bool useInternal);
    void removeMacroEvent(const playback::clsEvent& event);

    // Seconds from one point to the next at a speed (100 is fastest).
    static float secondsFor(int speed, int points);

  signals:
    void changedProperty();

  private:
    void addMacroEvent(const playback::clsEvent& event);
    void advancePoint();
    int nextPointIndex() const;
    void computeIncrements();
    void placeAtCurrentPoint();
    MacroPlayback& playback_;
    QString shapeName_;
    int direction_ = 0;
};

} // namespace effects
