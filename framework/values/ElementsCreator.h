#pragma once
// Keeps copies of an element template under a root: Refresh(n) creates copies until at least
// n exist and makes exactly the first n active. Copies are never destroyed here, only
// deactivated; one destroyed by someone else is forgotten and replaced on the next Refresh.
// A concrete creator derives from ElementsCreator<ItsElement> with its own ENGINE_CLASS.
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace ElementsCreatorInternal {
// A copy of the template's object under `root` (the active scene's root when null), and in it
// the component that corresponds to `prefab`; null when the engine refused the copy (it logs why).
engine::Component* CreateCopy(const engine::Component& prefab, engine::Transform* root);
void LogMissingTemplate(const std::string& creatorName);
}  // namespace ElementsCreatorInternal

template <class T>
class ElementsCreator : public engine::Behaviour {
    ENGINE_CLASS_NAMED(ElementsCreator, engine::Behaviour, "ElementsCreator")

public:
    static void DeclareFields(engine::FieldList<ElementsCreator>& fields) {
        fields.Add("_elementPrefab", &ElementsCreator::_elementPrefab)
            .Add("_createRoot", &ElementsCreator::_createRoot)
            .Add("_baseCount", &ElementsCreator::_baseCount);
    }

    const std::vector<engine::Ref<T>>& CreatedElements() const { return _createdElements; }
    // The target count of the last Refresh (0 before any).
    int CurrentCount() const { return _currentCount; }

    void Refresh(int targetCount) {
        _currentCount = targetCount;
        std::erase_if(_createdElements, [](const engine::Ref<T>& element) { return element.IsEmpty(); });
        while (static_cast<int>(_createdElements.size()) < targetCount) {
            T* prefab = _elementPrefab.Get();
            if (prefab == nullptr) {
                ElementsCreatorInternal::LogMissingTemplate(GetName());
                break;
            }
            engine::Component* copy = ElementsCreatorInternal::CreateCopy(*prefab, _createRoot.Get());
            T* element = dynamic_cast<T*>(copy);
            if (element == nullptr) break;
            _createdElements.push_back(engine::Ref<T>(element));
        }
        for (std::size_t i = 0; i < _createdElements.size(); ++i) {
            if (T* element = _createdElements[i].Get())
                element->GetGameObject()->SetActive(static_cast<int>(i) < targetCount);
        }
    }
    // With the default _baseCount of -1 every element is deactivated.
    void Refresh() { Refresh(_baseCount); }

protected:
    engine::Ref<T> _elementPrefab;
    engine::Ref<engine::Transform> _createRoot;
    int _baseCount = -1;
    std::vector<engine::Ref<T>> _createdElements;

private:
    int _currentCount = 0;
};
