// Undo of a playback: snapshots of its cue list's levels and step commands.
#include "playback/engine/PlaybackOps.h"

#include <algorithm>

namespace playback {

// Puts a copy of the levels and step commands on the stack and returns how many snapshots it then
// holds. An empty cue list is not copied and gives 0.
int32_t PlaybackOps::addUndo() {
    if (e.maxSteps <= 0) return 0;
    try {
        UndoSnapshot s;
        s.theMaxSteps = e.maxSteps;
        s.capacity = e.stepCapacity();
        s.channels = e.channelCount();
        // Rows run from 0 to capacity, both included: capacity 10 with 4 channels takes 11 * 4 =
        // 44 values.
        s.values.resize(size_t(s.capacity + 1) * size_t(s.channels));
        for (long step = 0; step <= s.capacity && s.channels > 0; ++step)
            std::copy_n(e.stepRow(step), s.channels, s.values.begin() + step * s.channels);
        const long top = e.sceneCommands.ubound();
        for (long i = 0; i <= top; ++i)
            s.commands.push_back(e.sceneCommands.inRange(i) ? e.sceneCommands(i) : QString());
        undoStack.push_back(std::move(s));
        // Every snapshot is a whole copy of the cue list: keep only the newest.
        while (undoStack.size() > maxUndoSnapshots)
            undoStack.pop_front();
        return int32_t(undoStack.size());
    } catch (const std::exception&) {
        return int32_t(undoStack.size());
    }
}

// Takes the newest snapshot off the stack, writes it back and returns how many are left. The cue
// list is grown when the snapshot has more rows, but never shrunk.
int32_t PlaybackOps::undo() {
    if (undoStack.empty()) return 0;
    UndoSnapshot s = std::move(undoStack.back());
    undoStack.pop_back();
    try {
        if (s.capacity > e.stepCapacity()) {
            int want = static_cast<int>(s.capacity - 5);
            e.reDimForStepCount(want);
        }
        // Only channels present both then and now are restored.
        const long channels = std::min(s.channels, e.channelCount());
        const long capacity = e.stepCapacity();
        for (long step = 0; step <= capacity; ++step)
            for (long c = 1; c <= channels; ++c) {
                // Channels count from 1 in the cue list and from 0 here: with 4 channels, step 2
                // channel 3 is value 2 * 4 + 3 - 1 = 10. Rows added since the snapshot become 0.
                const int32_t v = step <= s.capacity ? s.values[size_t(step * s.channels + c - 1)] : 0;
                if (e.chaserValue(c, step) != v) e.setChaserValue(c, step, v);
            }
        // Commands the snapshot does not hold are emptied.
        for (long i = e.sceneCommands.lbound(); i <= e.sceneCommands.ubound(); ++i)
            e.sceneCommands(i) = i >= 0 && size_t(i) < s.commands.size() ? s.commands[size_t(i)] : QString();
        e.maxSteps = s.theMaxSteps;
    } catch (const std::exception&) {
    }
    return int32_t(undoStack.size());
}

} // namespace playback
