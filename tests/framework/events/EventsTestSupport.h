#pragma once
// Shared by the event-bus suites: a bus listener that records the keys it gets, and fields set
// on components the way content sets them (references to live objects go as handles).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "framework/events/EventsManager.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/ConfigureFields.h"

namespace eventstest {

// Writes "<key>" for each key it receives, into a journal the test owns.
class KeyRecorder final : public IEventHandler {
public:
    explicit KeyRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    void Listen(const std::string& key) { EventsManager::Instance().Subscribe(key, this); }
    void OnEvent(const std::string& eventKey, const EventParameters&) override { _journal.push_back(eventKey); }

private:
    std::vector<std::string>& _journal;
};

class EventsTest : public RuntimeFixture {
protected:
    static nlohmann::json Handle(const engine::Object* object) {
        const engine::ObjectId id = object->GetInstanceId();
        return {{"handle", {id.index, id.generation}}};
    }
    void Configure(engine::Object& object, const nlohmann::json& fields) { testsupport::ConfigureFields(object, fields); }
    // An inactive object, so that components are configured before they wake.
    engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        return object;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(journal);
        return lines;
    }

    std::vector<std::string> journal;
    KeyRecorder recorder{journal};
};

}  // namespace eventstest
