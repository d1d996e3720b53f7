#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace zor {

// Largest picture file and decoded picture the picture tool takes, in megabytes.
inline constexpr int kPictureLimitMegabytes = 256;

// A BMP or JPEG file's picture as stored, without turning it by its
// orientation tag. On failure a null image and the reason in error: the file
// cannot be read, is of another kind, is damaged or cut short, or too large.
QImage LoadPictureFile(const std::string& path, std::string& error);

} // namespace zor
