/*
 * Shows a copied image to a host as a standard bitmap picture. It reports its size in hundredths
 * of a millimetre and writes its pixels out as a BMP file.
 */
#include "control/objects/PictureIntf.h"

#include "exchange/pictures/BmpWriter.h"
#include "exchange/pictures/Dib.h"

#include <cmath>
#include <utility>

namespace zor {

namespace {

// Pixels at 96 per inch in hundredths of a millimetre.
std::int32_t Himetric(int pixels) {
    // For example, 96 pixels give 2540, and 100 pixels give 2645.83, which rounds to 2646.
    return static_cast<std::int32_t>(std::nearbyint(pixels * 2540.0 / 96.0));
}

} // namespace

TPictureIntf::TPictureIntf(com::ServerModule* module, QImage image) : ComImpl(module), image_(std::move(image)) {}

com::HRESULT TPictureIntf::get_Type(std::int16_t* type) {
    if (!type)
        return com::E_POINTER;
    *type = PICTYPE_BITMAP;
    return com::S_OK;
}

com::HRESULT TPictureIntf::get_Width(std::int32_t* width) {
    if (!width)
        return com::E_POINTER;
    *width = Himetric(image_.width());
    return com::S_OK;
}

com::HRESULT TPictureIntf::get_Height(std::int32_t* height) {
    if (!height)
        return com::E_POINTER;
    *height = Himetric(image_.height());
    return com::S_OK;
}

com::HRESULT TPictureIntf::SaveAsFile(io::Stream* stream, com::VARIANT_BOOL, std::int32_t* size) {
    return Guard(com::IID_IPicture, [&] {
        if (!stream)
            return com::E_POINTER;
        // The size reported is only what this call wrote, measured from the stream's starting
        // position, so data already in the stream is not counted. The second argument is unused.
        const std::int64_t start = stream->Position();
        WriteBitmapAsBmp(*stream, TDib::FromImage(image_));
        if (size)
            *size = static_cast<std::int32_t>(stream->Position() - start);
        return com::S_OK;
    });
}

} // namespace zor
