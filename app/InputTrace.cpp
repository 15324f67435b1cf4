/*
 * Builds an object whose listener turns presses into bus events, which a touch-drag reader picks
 * up and this tracer logs. Create wires the parts, Start subscribes and then initializes the
 * reader, and OnDestroy disposes it. Listener and reader must be given the same two keys, or
 * presses do not reach the reader.
 */
#include "app/InputTrace.h"

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/ButtonPointerListener.h"
#include "framework/values/EventKeys.h"

ENGINE_REGISTER(InputTrace);

namespace {

// The keys are editor data; here they are set the way content would set them.
class TraceFieldsContext final : public engine::ReadContext {
public:
    TraceFieldsContext() { file = "InputTrace"; }
    // The keys are plain texts and not references to other objects, so both lookups can answer
    // null.
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
};

// Far enough below zero to lie under canvases that use ordinary orders such as 0.
constexpr int PlayAreaSortingOrder = -1000;

std::string Point(engine::Vector2 point) { return engine::Format("({0:F1}, {1:F1})", point.x, point.y); }

}  // namespace

InputTrace* InputTrace::Create() {
    // The play area: a full-screen, see-through image on a canvas under every other interface.
    engine::GameObject* object = engine::GameObject::Create("InputTrace", engine::RectTransform::StaticClass());
    engine::Runtime::Current().Scenes().MoveToDontDestroyOnLoad(object);
    object->AddComponent<engine::Canvas>()->SetSortingOrder(PlayAreaSortingOrder);
    object->AddComponent<engine::GraphicRaycaster>();
    // The image can't be seen; it is there as the surface the raycaster hits.
    object->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    engine::GameObject* eventSystem = engine::GameObject::Create("EventSystem");
    eventSystem->GetTransform().SetParent(&object->GetTransform(), false);
    eventSystem->AddComponent<engine::EventSystem>();
    TraceFieldsContext context;
    auto* listener = object->AddComponent<ButtonPointerListener>();
    engine::ReadObjectFields(*listener, {{"_downKey", EventKeys::CommonGameDown}, {"_upKey", EventKeys::CommonGameUp}}, context);
    auto* reader = object->AddComponent<CommonInputReader>();
    engine::ReadObjectFields(*reader, {{"_downEventKey", EventKeys::CommonGameDown}, {"_upEventKey", EventKeys::CommonGameUp}}, context);
    auto* trace = object->AddComponent<InputTrace>();
    // Set only after AddComponent has returned, so the reader can't be used while the tracer is
    // being constructed; Start reads it later.
    trace->_reader = reader;
    return trace;
}

void InputTrace::Start() {
    CommonInputReader* reader = _reader.Get();
    // Without a reader _initialized stays false, and OnDestroy then skips Dispose.
    if (reader == nullptr) return;
    reader->OnPointerDownEvent.Add(this, [](engine::Vector2 point) { engine::LogInfo("Input: pointer down at " + Point(point)); });
    reader->OnDrag.Add(this, [](const NewInputInfo& info) {
        engine::LogInfo(engine::Format("Input: drag at {0}, offset {1}, magnitude {2:F1}", Point(info.MousePosition),
                                       Point(info.FullOffset), info.Magnitude));
    });
    reader->OnPointerUpEvent.Add(this, [] { engine::LogInfo("Input: pointer up"); });
    // Comes after the three subscriptions, so nothing the reader raises from here on is missing
    // from the log.
    reader->Initialize();
    _initialized = true;
}

void InputTrace::OnDestroy() {
    // The reader may already be gone when this runs, hence the null check; the flag pairs each
    // Dispose with an earlier Initialize.
    if (CommonInputReader* reader = _reader.Get(); reader != nullptr && _initialized) reader->Dispose();
    _initialized = false;
}
