#pragma once
// Where an outside SDK of the ads and analytics layer comes in. A device build binds the real
// SDK once, before the adapters start; otherwise the first use makes the interface's own
// stand-in (Sdk::MakeStandIn(), which may answer none). The binding lives in the runtime, so
// every test starts unbound. Main thread only.
#include <memory>

#include "engine/core/Runtime.h"

template <class Sdk>
class SdkBinding {
public:
    // None only when nothing is bound and the interface has no stand-in in this build.
    static std::shared_ptr<Sdk> Current() {
        Holder& holder = engine::Runtime::Current().Service<Holder>();
        if (!holder.decided) {
            holder.decided = true;
            holder.sdk = Sdk::MakeStandIn();
        }
        return holder.sdk;
    }
    // Adapters already holding the previous SDK keep it.
    static void Bind(std::shared_ptr<Sdk> sdk) {
        Holder& holder = engine::Runtime::Current().Service<Holder>();
        holder.decided = true;
        holder.sdk = std::move(sdk);
    }

private:
    struct Holder {
        std::shared_ptr<Sdk> sdk;
        bool decided = false;
    };
};
