#pragma once
// One entry of the screens manager's list of shown popups, keyed by the popup's transform.
#include "engine/core/Transform.h"

class PopupBase;

struct ShowedPopupInfo {
    engine::Ref<engine::Transform> Transform;
    engine::Ref<PopupBase> Popup;
};
