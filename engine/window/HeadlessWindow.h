#pragma once
// The window of tests and headless runs: no window at all. It reports what was queued for it
// (Queue: pointer, focus, pause, quit and resize events, given at the next poll in order) and
// records what it is asked: polls, presented frames and the last vertical-sync count.
#include <vector>

#include "engine/window/WindowBackend.h"

namespace engine {

class HeadlessWindow final : public WindowBackend {
public:
    // The runtime's window back end when it is this one, else null.
    static HeadlessWindow* Active();

    void Queue(WindowEvent event) { _queued.push_back(event); }
    long Polls() const { return _polls; }
    long Presents() const { return _presents; }
    // -1 before the first present.
    int LastVSyncCount() const { return _lastVSyncCount; }

protected:
    void OnPollEvents(std::vector<WindowEvent>& events) override;
    void OnPresent(int vSyncCount) override {
        ++_presents;
        _lastVSyncCount = vSyncCount;
    }

private:
    std::vector<WindowEvent> _queued;
    long _polls = 0;
    long _presents = 0;
    int _lastVSyncCount = -1;
};

}  // namespace engine
