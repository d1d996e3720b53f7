#pragma once

#include "com/ComObject.h"
#include "com/StdOle.h"

#include <QImage>

namespace zor {

// A bitmap handed to a host as a standard picture. It keeps its own copy of
// the pixels, so it outlives the control that drew it.
class TPictureIntf final : public com::ComImpl<com::IPicture> {
public:
    TPictureIntf(com::ServerModule* module, QImage image);

    com::HRESULT get_Type(std::int16_t* type) override;
    com::HRESULT get_Width(std::int32_t* width) override;
    com::HRESULT get_Height(std::int32_t* height) override;
    com::HRESULT SaveAsFile(io::Stream* stream, com::VARIANT_BOOL saveMemCopy, std::int32_t* size) override;

    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

} // namespace zor
