/*
 * Passes the preset calls of other subsystems on to clsPalettePreset through one static adapter.
 * Folder creation, step renumbering and event removal go to static methods, while palette creation
 * and sequence alteration use the shared paletteModel(). A chaser update runs on a short-lived
 * instance of its own.
 */
#include "palettes/PresetModelService.h"

#include "playback/engine/StepEvents.h"

namespace palettes {

clsPalettePreset& paletteModel() {
    static clsPalettePreset shared;
    return shared;
}

namespace {

class Service final : public services::PresetModel {
  public:
    // The playback has just loaded its sequence's events into the working
    // collection; the replay works on its own instance, as each playback does.
    void updatePresetIntoChaser(int playback) override {
        clsPalettePreset own;
        own.myPlayback = playback;
        // The collection has to be set before the call: updatePresetIntoChaser returns at once
        // without one.
        own.myEventCollection = playback::eventCollection();
        own.updatePresetIntoChaser(playback);
    }
    void makePaletteFolders() override { clsPalettePreset::makePalleteDirectories(); }
    void createPalettes() override {
        clsPalettePreset& m = paletteModel();
        m.makePalleteDirectories();
        m.addPropertiesToCollection();
        m.createPaletteFiles();
    }
    void alterSequenceFileUsingPresetData(const QString& file) override {
        // The model takes a non-const reference and rewrites it to the .ZSQ name, so it is handed
        // a copy.
        QString name = file;
        paletteModel().alterSequenceFileUsingPresetData(name);
    }
    void removeEventIfInCurrentStep(long step, bool overRide) override {
        clsPalettePreset::removeEventIfInCurrentStep(step, overRide);
    }
    void changeMyStepNumber(long fromStep, long toStep) override {
        clsPalettePreset::changeMyStepNumber(fromStep, toStep);
    }
};

} // namespace

services::PresetModel& service() {
    static Service s;
    return s;
}

} // namespace palettes
