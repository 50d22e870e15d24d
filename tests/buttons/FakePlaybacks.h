/*
 * Answers the button screen's port calls from a map of playbacks by number, which a test reads or
 * changes directly. Loading writes an entry, and the other calls change flags and levels in it. No
 * time passes: a fade out sets a flag and the entry stays, while lookups by file or name pass it
 * over from then on.
 */
#pragma once
// Playbacks that only keep what the button screen asks of them, for the
// automation's tests: which file each playback holds, its dimmer and
// priority, and whether it fades out.
#include "buttons/ButtonScreenModel.h"
#include "platform/ProgramFolder.h"

#include <map>

namespace buttonstest {

struct FakePlayback {
    QString file;
    int priority = 5;
    bool fadingOut = false;
    bool hidden = false;
    int dimmer = 0;
    int fadeTime = 0; // 0: the sequence's own
    int loads = 0;
};

class FakePlaybacks : public buttons::PlaybackPort {
  public:
    std::map<int, FakePlayback> playbacks;
    // The highest number in use, not how many there are: with playbacks 1 and 4 it is 4, so a loop
    // from 1 reaches both.
    int documentCount() override { return playbacks.empty() ? 0 : playbacks.rbegin()->first; }
    QString sequenceOf(int p) override {
        auto it = playbacks.find(p);
        return it == playbacks.end() || it->second.fadingOut ? QString() : it->second.file;
    }
    bool isRunning(int p) override { return playbacks.count(p) && !playbacks[p].fadingOut; }
    long triggerType(int) override { return 1; }
    void setTriggerType(int, long) override {}
    int priority(int p) override { return playbacks.count(p) ? playbacks[p].priority : 0; }
    void setPriority(int p, int v, bool) override {
        if (playbacks.count(p)) playbacks[p].priority = v;
    }
    bool stopFadeOutByName(const QString&) override { return false; }
    int playbackHolding(const QString& rel) override {
        const QString full = platform::inProgramFolder(QStringLiteral("Sequences/")) +
                             QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/'));
        for (auto& [n, pb] : playbacks)
            if (pb.file.compare(full, Qt::CaseInsensitive) == 0 && !pb.fadingOut) return n;
        return 0;
    }
    int load(const QString& full, bool, int dimmer, int) override { return loadInto(0, full, dimmer); }
    // Playback 0 asks for the first number from 1 that holds no file; one that is fading out still
    // holds its file and is not reused. Loading again clears both flags and counts up loads, but
    // keeps priority and fade time.
    int loadInto(int p, const QString& full, int dimmer) override {
        int n = p;
        if (n == 0) {
            n = 1;
            while (playbacks.count(n) && !playbacks[n].file.isEmpty())
                ++n;
        }
        FakePlayback& pb = playbacks[n];
        pb.file = full;
        pb.dimmer = dimmer;
        pb.fadingOut = pb.hidden = false;
        ++pb.loads;
        return n;
    }
    // The map's operator[] makes an entry for an unknown number, so a call for a wrong playback
    // shows up as an extra one.
    void fadeOut(int p) override { playbacks[p].fadingOut = true; }
    void hide(int p) override { playbacks[p].hidden = true; }
    void refreshChannels(int) override {}
    void setDimmer(int p, int level, bool) override { playbacks[p].dimmer = level; }
    void setFadeTime(int p, int time) override { playbacks[p].fadeTime = time; }
    void setGrandMaster(int) override {}
    // The playback holding the sequence of that name (0: none).
    int holding(const QString& name) const {
        for (auto& [n, pb] : playbacks)
            if (!pb.fadingOut && pb.file.endsWith(QLatin1Char('/') + name + QStringLiteral(".ZSQ"))) return n;
        return 0;
    }
};

} // namespace buttonstest
