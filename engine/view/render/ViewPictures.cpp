/*
 * Checks a requested picture size before any image is allocated, raising TPictureError with the
 * size in its message, and narrows it to int.
 */
#include "view/render/ViewPictures.h"

#include <string>

namespace zor {

TPictureSize TPictureSize::Checked(std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width < 1 || height < 1)
        throw TPictureError("A picture of " + size + " has nothing to show");
    // The product is reached only with both sides at most 32767; 8192 x 8192 is just allowed.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        throw TPictureError("A picture of " + size + " is too large (at most " + std::to_string(kMaxSide) +
                            " pixels each way and " + std::to_string(kMaxPixels) +
                            " in all); some elements lie far from the others");
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace zor
