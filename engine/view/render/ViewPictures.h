#pragma once

#include <cstdint>
#include <stdexcept>

namespace zor {

// A picture of the drawing could not be made: nothing to draw, or too large.
class TPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame of a picture of the view; the whole document is painted in each.
enum TPictureKind : std::int32_t {
    pkPageAndDrawing = 0,
    pkElements = 1,
    pkCurrentView = 2,
};

// An element far away from the rest must not make a picture of gigapixels:
// at most 64 Mi pixels (256 MiB at 32 bits a pixel), 32767 each way.
struct TPictureSize {
    static constexpr std::int64_t kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t{64} * 1024 * 1024;

    int width = 0;
    int height = 0;

    // Throws TPictureError below one pixel or beyond the limits.
    static TPictureSize Checked(std::int64_t width, std::int64_t height);
};

} // namespace zor
