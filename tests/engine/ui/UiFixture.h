/*
 * Lets a test build a tree, post finger events to the input and read back what was hit or
 * received. Hit queries go straight to the static raycast functions of EventSystem, while received
 * events reach the journal through recorders attached with Record. Elements must be made with a
 * RectTransform, as the Make helpers for canvases and elements do, because the rectangle helper
 * relies on it.
 */
#pragma once
// Interface trees built in code for the interface tests: canvases, elements placed by their
// rectangle in the parent's space (bottom-left anchored, so numbers read as pixels), and a
// recorder that writes every pointer event its object receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"

namespace engine::uitest {

class Recorder final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ENGINE_CLASS(Recorder, Behaviour)

public:
    // A recorder without a journal stays silent; Record sets the pointer.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(const PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(const PointerEventData& data) override { Note("click", data); }

private:
    // Writes lines such as "down Button #0": the event, the name of the object and the pointer id.
    void Note(const char* what, const PointerEventData& data) {
        if (journal != nullptr)
            journal->push_back(std::string(what) + " " + GetGameObject()->GetName() + " #" + std::to_string(data.PointerId));
    }
};

class UiFixture : public RuntimeFixture {
protected:
    // The base class is constructed before this reference is bound, so the current input is looked
    // up after the base fixture's constructor has run.
    UiFixture() : input(Input::Current()) {}

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, RectTransform::StaticClass());
        // A nested canvas is stretched over its parent. A root canvas gets no rectangle here,
        // because it takes the size of the screen.
        if (parent != nullptr) {
            object->GetTransform().SetParent(&parent->GetTransform(), false);
            Rect(*object).SetAnchorMin({0, 0});
            Rect(*object).SetAnchorMax({1, 1});
            Rect(*object).SetSizeDelta({0, 0});
            Rect(*object).SetAnchoredPosition({0, 0});
        }
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        // Without the override a nested canvas is drawn in line with its parent, and its sorting
        // order would not decide its place.
        if (parent != nullptr) canvas->SetOverrideSorting(true);
        object->AddComponent<GraphicRaycaster>();
        return object;
    }
    // An element whose rectangle is `area` in the parent's rectangle, measured from its
    // bottom-left corner.
    static GameObject* MakeElement(const std::string& name, GameObject& parent, engine::Rect area) {
        GameObject* object = GameObject::Create(name, RectTransform::StaticClass());
        object->GetTransform().SetParent(&parent.GetTransform(), false);
        RectTransform& rect = Rect(*object);
        // With anchors and pivot all at the bottom-left, the anchored position is the area's own
        // corner and the size delta its full size: {10, 10, 100, 100} covers 10 to 110 on both
        // axes.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(area.Size());
        rect.SetAnchoredPosition(area.Position());
        return object;
    }
    // An element with an image (a hit target).
    static GameObject* MakeImage(const std::string& name, GameObject& parent, engine::Rect area) {
        GameObject* object = MakeElement(name, parent, area);
        object->AddComponent<Image>();
        return object;
    }
    // All recorders share the fixture's journal, so events of different objects appear in the
    // order they arrived.
    Recorder* Record(GameObject& object) {
        auto* recorder = object.AddComponent<Recorder>();
        recorder->journal = &journal;
        return recorder;
    }
    GameObject* MakeEventSystem() {
        GameObject* object = GameObject::Create("EventSystem");
        object->AddComponent<EventSystem>();
        return object;
    }
    // The cast is unchecked: the object must have been created with RectTransform as its transform
    // class.
    static RectTransform& Rect(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

    // A miss is reported as "none", so no element under test should have that name.
    static std::string TopName(Vector2 point) {
        const RaycastResult hit = EventSystem::Raycast(point);
        return hit.IsValid() ? hit.gameObject->GetName() : "none";
    }
    static std::vector<std::string> HitNames(Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::RaycastAll(point)) names.push_back(hit.gameObject->GetName());
        return names;
    }

    void Down(int finger, float x, float y) { input.Post({InputEventType::FingerDown, finger, {x, y}}); }
    void Move(int finger, float x, float y) { input.Post({InputEventType::FingerMove, finger, {x, y}}); }
    void Up(int finger, float x, float y) { input.Post({InputEventType::FingerUp, finger, {x, y}}); }
    // A cancel takes no position, so the event carries a default one.
    void Cancel(int finger) { input.Post({InputEventType::FingerCancel, finger, {}}); }
    // Empties the journal, so a test can check one step of a gesture at a time.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }

    Input& input;
    std::vector<std::string> journal;
};

}  // namespace engine::uitest
