/*
 * Sends pointer events through ExecuteEvents to small object trees and checks which handlers ran,
 * in what order, and what the call returned. Probe components write a line for each event into a
 * journal held as a service of the current runtime, and a test takes the lines out before
 * comparing them. A probe can also run a hook during pointer down, so that a test can change the
 * object while delivery is still going on.
 */
#include "engine/ui/ExecuteEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/RuntimeFixture.h"

namespace engine::uitest {
namespace {

struct Journal {
    std::vector<std::string> lines;
};
std::vector<std::string>& Lines() { return Runtime::Current().Service<Journal>().lines; }

class PointerProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_CLASS_IN("UiTest", PointerProbe, Behaviour)

public:
    void OnPointerDown(const PointerEventData& data) override {
        Lines().push_back(label + " down " + std::to_string(data.PointerId));
        // The hook is copied before it runs, so the callable stays alive even if it clears onDown
        // or destroys this probe. The journal line comes first, so this probe's entry precedes
        // whatever the hook causes.
        if (auto hook = onDown) hook();
    }
    void OnPointerUp(const PointerEventData&) override { Lines().push_back(label + " up"); }

    std::string label;
    std::function<void()> onDown;
};
ENGINE_REGISTER(PointerProbe);

class ExecuteEventsTest : public RuntimeFixture {
protected:
    PointerProbe* AddProbe(GameObject* object, const std::string& label) {
        auto* probe = object->AddComponent<PointerProbe>();
        probe->label = label;
        return probe;
    }
    // Swapping empties the journal as it hands the lines over, so a second call returns just what
    // was recorded since the first.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(Lines());
        return lines;
    }
};

TEST_F(ExecuteEventsTest, ReachesTheActiveAndEnabledHandlersOfTheObjectInComponentOrder) {
    GameObject* element = GameObject::Create("Element");
    AddProbe(element, "first");
    AddProbe(element, "off")->SetEnabled(false);
    AddProbe(element, "second");
    EXPECT_TRUE(ExecuteEvents::PointerDown(*element, PointerEventData{.PointerId = 7}));
    EXPECT_TRUE(ExecuteEvents::PointerUp(*element, PointerEventData{}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"first down 7", "second down 7", "first up", "second up"}));

    EXPECT_FALSE(ExecuteEvents::PointerClick(*element, PointerEventData{})) << "no click handler on the object";
    element->SetActive(false);
    EXPECT_FALSE(ExecuteEvents::PointerDown(*element, PointerEventData{}));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ExecuteEventsTest, AHandlerDestroyedByAnEarlierOneIsSkipped) {
    GameObject* element = GameObject::Create("Element");
    PointerProbe* first = AddProbe(element, "first");
    PointerProbe* second = AddProbe(element, "second");
    AddProbe(element, "third");
    // Runs while second is still waiting for the same event. Third must be reached all the same,
    // so losing one component may not end the delivery.
    first->onDown = [second] { Object::DestroyImmediate(second); };
    EXPECT_TRUE(ExecuteEvents::PointerDown(*element, PointerEventData{}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"first down 0", "third down 0"}));
}

TEST_F(ExecuteEventsTest, HierarchyDeliveryGoesToTheNearestObjectWithAHandler) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* row = GameObject::Create("Row");
    GameObject* label = GameObject::Create("Label");
    row->GetTransform().SetParent(&panel->GetTransform());
    label->GetTransform().SetParent(&row->GetTransform());
    AddProbe(panel, "panel");
    const auto down = [](IPointerDownHandler& handler) { handler.OnPointerDown(PointerEventData{}); };

    // Label and Row have no handler yet, so the search climbs two levels to Panel. Once Row has a
    // probe the search stops there and Panel is not told again.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(*label, down), panel);
    AddProbe(row, "row");
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(*label, down), row);
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel down 0", "row down 0"}));
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(*loose, down), nullptr);
}

}  // namespace
}  // namespace engine::uitest
