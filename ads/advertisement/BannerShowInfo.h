#pragma once
// The banner's state, one instance owned by the ad service and handed by reference to every
// banner listener, which read it when told it changed. Heights are screen pixels.
#include "ads/advertisement/CommonBannerHeightLocation.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

class BannerShowInfo {
public:
    bool IsActive = false;
    CommonBannerHeightLocation HeightLocation = CommonBannerHeightLocation::Bottom;
    // 0 while hidden.
    float Height = 0;
    engine::Color Color;

    // +1 at the top, 0 in the centre, -1 at the bottom.
    float Sign() const;
    float SignedHeight() const { return Height * Sign(); }
    // Sign x screen height x 0.5: the banner's edge, from the screen centre.
    float AnchoredYPosition() const;
    // The rectangle with its y moved by Height x Sign x direction and its height grown by
    // Height x direction; x and width unchanged.
    engine::Rect ResizeRect(engine::Rect rect, float direction) const;
};
