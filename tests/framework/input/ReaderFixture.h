#pragma once
// A fresh runtime with its input layer, one physics step per frame, and a touch-drag reader
// whose events are written into one journal ("down 10,20", "drag 15,20", "up"), so a test
// reads their order as a list. Fingers are driven through the engine's input events; the bus
// keys are sent between frames, as the interface would send them in the update phase.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "framework/events/EventsManager.h"
#include "framework/input/CommonInputReader.h"
#include "tests/support/RuntimeFixture.h"

class ReaderFixture : public RuntimeFixture {
protected:
    // The first frame has no delta; after it every Frame() is one physics step.
    ReaderFixture() : input(engine::Input::Current()) { Frame(); }

    class NoReferences final : public engine::ReadContext {
    public:
        engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
        engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
    };

    // Fields as content gives them; the keys default to "Down" and "Up".
    CommonInputReader* MakeReader(const nlohmann::json& fields = nlohmann::json::object()) {
        nlohmann::json all = {{"_downEventKey", "Down"}, {"_upEventKey", "Up"}};
        all.update(fields);
        auto* made = engine::GameObject::Create("Reader")->AddComponent<CommonInputReader>();
        NoReferences context;
        EXPECT_TRUE(engine::ReadObjectFields(*made, all, context));
        made->OnPointerDownEvent.Add([this](engine::Vector2 point) { journal.push_back("down " + Text(point)); });
        made->OnDrag.Add([this](const NewInputInfo& info) {
            drags.push_back(info);
            journal.push_back("drag " + Text(info.MousePosition));
        });
        made->OnPointerUpEvent.Add([this] { journal.push_back("up"); });
        return made;
    }

    static std::string Number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
        return text;
    }
    static std::string Text(engine::Vector2 point) { return Number(point.x) + "," + Number(point.y); }

    void Down(int finger, float x, float y) { input.Post({engine::InputEventType::FingerDown, finger, {x, y}}); }
    void Move(int finger, float x, float y) { input.Post({engine::InputEventType::FingerMove, finger, {x, y}}); }
    void Up(int finger, float x, float y) { input.Post({engine::InputEventType::FingerUp, finger, {x, y}}); }
    void Cancel(int finger) { input.Post({engine::InputEventType::FingerCancel, finger, {}}); }
    void Send(const std::string& key) { EventsManager::Instance().Send(key); }

    // A finger goes down and the interface reports it.
    void Press(int finger, float x, float y) {
        Down(finger, x, y);
        Frame();
        Send("Down");
    }
    // A finger lifts and the interface reports it.
    void Release(int finger, float x, float y) {
        Up(finger, x, y);
        Frame();
        Send("Up");
    }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> taken;
        taken.swap(journal);
        drags.clear();
        return taken;
    }

    engine::Input& input;
    std::vector<std::string> journal;
    std::vector<NewInputInfo> drags;
};

using Lines = std::vector<std::string>;
