#pragma once
// Where a runtime keeps the back end it uses for one kind of output (rendering, audio, the
// window): a per-runtime service (Runtime::Service<BackendSlot<...>>()) that holds the chosen
// implementation and falls back to the headless one, so tests and headless runs need no set-up.
// Choose before the first frame: replacing a back end drops what the old one held.
#include <memory>

namespace engine {

template <class Interface, class Headless>
class BackendSlot {
public:
    Interface& Get() {
        if (!_backend) _backend = std::make_unique<Headless>();
        return *_backend;
    }
    // Null goes back to the headless implementation.
    void Use(std::unique_ptr<Interface> backend) { _backend = std::move(backend); }

private:
    std::unique_ptr<Interface> _backend;
};

}  // namespace engine
