#pragma once

#include "dragdrop/DataObject.h"

#include <cstdint>
#include <vector>

namespace zor::app {

// The data of one library drag: element bytes in one of the two element
// formats, handed over unchanged.
class TElementsDataObject : public dragdrop::TDataObject {
public:
    // Offers format when it is CFElements() or CFTempletElement(), nothing otherwise.
    TElementsDataObject(std::vector<std::uint8_t> bytes, dragdrop::ClipFormat format);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

protected:
    dragdrop::HRESULT RenderData(const dragdrop::FormatEtc& format, dragdrop::Medium& medium) override;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace zor::app
