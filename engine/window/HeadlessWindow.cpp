/*
 * Gives out the queued events once, appended in order behind whatever the list already holds, then
 * forgets them.
 */
#include "engine/window/HeadlessWindow.h"

namespace engine {

HeadlessWindow* HeadlessWindow::Active() { return dynamic_cast<HeadlessWindow*>(&WindowBackend::Current()); }

void HeadlessWindow::OnPollEvents(std::vector<WindowEvent>& events) {
    ++_polls;
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

}  // namespace engine
