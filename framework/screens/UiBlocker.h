#pragma once
// The screens manager's blocker popup: its template covers the whole interface with an
// input-catching image, so nothing below it can be touched while it is shown.
#include "framework/screens/PopupBase.h"

class UiBlocker : public PopupBase {
    ENGINE_CLASS(UiBlocker, PopupBase)
};
