/*
 * Turns the banner's location into a sign, which then gives its edge position and the direction in
 * which rectangles shift.
 */
#include "ads/advertisement/BannerShowInfo.h"

#include "engine/core/Runtime.h"

float BannerShowInfo::Sign() const {
    switch (HeightLocation) {
        case CommonBannerHeightLocation::Top: return 1;
        case CommonBannerHeightLocation::Center: return 0;
        case CommonBannerHeightLocation::Bottom: break;
    }
    return -1;
}

float BannerShowInfo::AnchoredYPosition() const { return Sign() * engine::Runtime::Current().App().screenHeight * 0.5f; }

engine::Rect BannerShowInfo::ResizeRect(engine::Rect rect, float direction) const {
    // At the bottom with Height 100 and direction 1, y drops by 100 and height grows by 100.
    rect.y += Height * Sign() * direction;
    rect.height += Height * direction;
    return rect;
}
