#pragma once
// Where a text sits in its rectangle: a vertical band (upper, middle, lower) and a horizontal
// one (left, centre, right). The numbers are the ones content files use.
namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace engine
