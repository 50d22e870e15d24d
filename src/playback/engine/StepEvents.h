#pragma once
// Step events: presets and effects recorded at the steps of a sequence for a
// list of fixtures, kept per playback and in the event file (UQF) beside the
// sequence file.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace playback {

class clsEvent {
  public:
    int32_t theYSize = 0; // a channel effect keeps its maximum here
    int32_t theXSize = 0; // ... and its minimum here
    int32_t shapeDirection = 0;
    int32_t shapeSpeed = 0;
    int32_t fixtureOffset = 0;
    int32_t shapeOffset = 0; // a channel effect's step offset
    int32_t yCenter = 0;
    int32_t xCenter = 0;
    float shortcutLeft = 0;
    float shortcutTop = 0;
    QString eventChannelName;
    QString eventType; // a palette category, "shapes", "m-fx", "RGB-fx" or "FX"
    QString eventName;
    int32_t eventStepNumber = 0;
    // Removes only its match from a store.
    bool justDelete = false;

    // "1,2," style; blanks at both ends never kept.
    QString eventFixtureNumbers() const { return fixtures_.trimmed(); }
    void setEventFixtureNumbers(const QString& list) { fixtures_ = list.trimmed(); }

  private:
    QString fixtures_;
};

// A playback's events in the order they came.
using EventStore = std::vector<std::shared_ptr<clsEvent>>;

// The console's working reference to the store of the sequence being edited.
std::shared_ptr<EventStore>& eventCollection();

// Puts an event into a store: its matches (same type and fixture list, and
// the same step unless `anyStep`, which moves the event to step 1) go first;
// it is added unless it only deletes or names no fixture. True when added.
bool receiveEvent(EventStore& store, const clsEvent& event, bool anyStep);

namespace uqf {

inline constexpr int recordSize = 1416;

// The event file of a sequence file: same folder and base name, ".UQF".
QString eventFileOf(const QString& sequenceFile);
// Records of every event; a step beyond maxSteps is stored as maxSteps (0
// when the playback has no steps).
QByteArray encode(const EventStore& store, int32_t maxSteps);
// The events of the records the first one announces, that the bytes hold and
// whose flag is "1".
EventStore decode(const QByteArray& bytes);
// A missing file reads as no events; an unreadable one raises.
EventStore readFile(const QString& path);
void writeFile(const QString& path, const EventStore& store, int32_t maxSteps);

} // namespace uqf

} // namespace playback
