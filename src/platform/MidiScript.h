#pragma once
// A scripted MIDI backend for tests: the test names the devices, plays
// messages into open inputs (from its own thread or from a worker thread, as
// a driver would) and reads what was sent to each output.
#include "platform/MidiPort.h"

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

class MidiScript : public MidiBackend {
  public:
    MidiScript();
    ~MidiScript() override;

    QStringList inputs;
    QStringList outputs;
    // Device names whose open fails.
    QStringList failingOpens;

    QStringList inputNames() override { return inputs; }
    QStringList outputNames() override { return outputs; }
    std::unique_ptr<MidiInPort> openInput(const QString& name, MidiInputCallback onMessage) override;
    std::unique_ptr<MidiOutPort> openOutput(const QString& name) override;

    // Runs the open input's callback with the bytes on the calling thread;
    // false when the input is not open.
    bool play(const QString& input, const std::vector<uint8_t>& bytes, double delta = 0.0);
    // Whether the named device is open now.
    bool inputOpen(const QString& name) const;
    bool outputOpen(const QString& name) const;
    // Every message sent to the named output since the start (or clear()).
    std::vector<std::vector<uint8_t>> sent(const QString& output) const;
    void clearSent();

  private:
    friend class ScriptIn;
    friend class ScriptOut;
    mutable std::mutex mutex_;
    std::map<QString, MidiInputCallback> openInputs_;
    std::map<QString, int> openOutputs_;
    std::map<QString, std::vector<std::vector<uint8_t>>> sent_;
};

} // namespace platform
