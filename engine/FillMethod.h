#pragma once
// How an image or sprite shows a fill amount below 1.
namespace eng {

enum class FillMethod {
    None = 0,        // always whole
    Horizontal = 1,  // fills from the left edge
    Vertical = 2,    // fills from the bottom edge
    Radial = 3,      // a pie growing clockwise from the top
};

}  // namespace eng
