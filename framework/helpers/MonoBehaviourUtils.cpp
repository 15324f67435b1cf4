/*
 * Works on names, hierarchies and interface rectangles without keeping state. One search walks a
 * queue and compares whole names, the other takes the engine's component list and looks for a
 * substring. The rectangle helpers write either size and position or screen-relative anchors.
 */
#include "framework/helpers/MonoBehaviourUtils.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/text/StringHelpers.h"

std::string MonoBehaviourUtils::OriginalName(const engine::Object& target) { return OriginalName(target.GetName()); }

std::string MonoBehaviourUtils::OriginalName(std::string_view name) {
    // Trimming comes last because removal can leave spaces behind: "Enemy (Clone)" first becomes
    // "Enemy " and then "Enemy".
    return engine::Trim(engine::ReplaceAll(name, "(Clone)", ""));
}

engine::Transform* MonoBehaviourUtils::FindDeepChild(engine::Transform& parent, std::string_view name) {
    std::deque<engine::Transform*> queue{&parent};
    while (!queue.empty()) {
        engine::Transform* current = queue.front();
        queue.pop_front();
        if (current->GetGameObject()->GetName() == name) return current;
        // Children join the back of the queue, so a shallower match wins over a deeper one.
        for (engine::Transform* child : current->Children()) queue.push_back(child);
    }
    return nullptr;
}

engine::Transform* MonoBehaviourUtils::FindChildRecursively(engine::Transform& transform, std::string_view part) {
    // An empty part matches the first candidate, since find returns 0 for it.
    for (engine::Transform* candidate : transform.GetGameObject()->GetComponentsInChildren<engine::Transform>())
        if (candidate->GetGameObject()->GetName().find(part) != std::string::npos) return candidate;
    return nullptr;
}

void MonoBehaviourUtils::ApplyRect(engine::RectTransform& rectTransform, const engine::Rect& rect) {
    rectTransform.SetSizeDelta(rect.Size());
    rectTransform.SetAnchoredPosition(rect.Center());
}

void MonoBehaviourUtils::ApplyAnchoredRect(engine::RectTransform& rectTransform, const engine::Rect& rect, bool isAnchored) {
    const engine::ApplicationState& app = engine::Runtime::Current().App();
    const engine::Vector2 screen(app.screenWidth, app.screenHeight);
    engine::Vector2 position = rect.Position();
    if (isAnchored) {
        // On a screen 1000 wide, x = 100 becomes 600, while x = 0 stays 0.
        if (position.x != 0) position.x += screen.x * 0.5f;
        if (position.y != 0) position.y += screen.y * 0.5f;
    }
    const engine::Vector2 end = position + rect.Size();
    // With x = 600, width 200 and a screen 1000 wide, the anchors are 0.6 and 0.8.
    rectTransform.SetAnchorMin({position.x / screen.x, position.y / screen.y});
    rectTransform.SetAnchorMax({end.x / screen.x, end.y / screen.y});
}
