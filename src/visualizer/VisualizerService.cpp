/*
 * Passes a fixture selection on to the visualizer window that is currently open, and does nothing
 * when there is none.
 */
#include "visualizer/VisualizerService.h"

#include "visualizer/yarvexVisualizerForm.h"

namespace visualizer {

namespace {
class Service final : public services::Visualizer {
  public:
    void visualizerSelectFixture(long fixture) override {
        if (yarvexVisualizerForm* w = yarvexVisualizerForm::current()) w->updateSelectedFixture(fixture);
    }
};
} // namespace

services::Visualizer& service() {
    static Service s;
    return s;
}

} // namespace visualizer
