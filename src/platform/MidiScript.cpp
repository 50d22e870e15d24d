#include "platform/MidiScript.h"

namespace platform {

class ScriptIn : public MidiInPort {
  public:
    ScriptIn(MidiScript& s, QString name) : script(s), name(std::move(name)) {}
    ~ScriptIn() override {
        std::lock_guard lock(script.mutex_);
        script.openInputs_.erase(name);
    }
    MidiScript& script;
    QString name;
};

class ScriptOut : public MidiOutPort {
  public:
    ScriptOut(MidiScript& s, QString name) : script(s), name(std::move(name)) {}
    ~ScriptOut() override {
        std::lock_guard lock(script.mutex_);
        if (--script.openOutputs_[name] <= 0) script.openOutputs_.erase(name);
    }
    bool send(const std::vector<uint8_t>& bytes) override {
        std::lock_guard lock(script.mutex_);
        script.sent_[name].push_back(bytes);
        return true;
    }
    MidiScript& script;
    QString name;
};

MidiScript::MidiScript() = default;
MidiScript::~MidiScript() = default;

std::unique_ptr<MidiInPort> MidiScript::openInput(const QString& name, MidiInputCallback onMessage) {
    if (!inputs.contains(name) || failingOpens.contains(name)) return nullptr;
    std::lock_guard lock(mutex_);
    if (openInputs_.count(name)) return nullptr; // a device is opened once
    openInputs_[name] = std::move(onMessage);
    return std::make_unique<ScriptIn>(*this, name);
}

std::unique_ptr<MidiOutPort> MidiScript::openOutput(const QString& name) {
    if (!outputs.contains(name) || failingOpens.contains(name)) return nullptr;
    std::lock_guard lock(mutex_);
    ++openOutputs_[name];
    return std::make_unique<ScriptOut>(*this, name);
}

bool MidiScript::play(const QString& input, const std::vector<uint8_t>& bytes, double delta) {
    // Held through the callback, so that a close waits for it as a driver's does.
    std::lock_guard lock(mutex_);
    auto it = openInputs_.find(input);
    if (it == openInputs_.end()) return false;
    it->second(bytes.data(), bytes.size(), delta);
    return true;
}

bool MidiScript::inputOpen(const QString& name) const {
    std::lock_guard lock(mutex_);
    return openInputs_.count(name) != 0;
}

bool MidiScript::outputOpen(const QString& name) const {
    std::lock_guard lock(mutex_);
    return openOutputs_.count(name) != 0;
}

std::vector<std::vector<uint8_t>> MidiScript::sent(const QString& output) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(output);
    return it == sent_.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

void MidiScript::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

} // namespace platform
