#pragma once

#include "dragdrop/DataObject.h"
#include "dragdrop/DragDrop.h"
#include "dragdrop/DragDropConst.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace zor::dragdrop::test {

// Offers fixed bytes per format and counts the renderings, so a test can tell
// whether a drop read the data.
class TestDataObject : public TDataObject {
public:
    void Offer(const FormatEtc& format, std::vector<std::uint8_t> bytes) {
        SetData(format, false);
        bytes_[format.cfFormat] = std::move(bytes);
    }

    int Renders = 0;
    bool Throws = false;
    FormatEtc LastRequest;

protected:
    HRESULT RenderData(const FormatEtc& format, Medium& medium) override {
        ++Renders;
        LastRequest = format;
        if (Throws)
            throw std::runtime_error("render failed");
        medium.tymed = TYMED_HGLOBAL;
        medium.Bytes = bytes_.at(format.cfFormat);
        return com::S_OK;
    }

private:
    std::map<ClipFormat, std::vector<std::uint8_t>> bytes_;
};

// A component that reads the elements format on a drop, as the view's does.
template <typename Base>
class ReadingDragDrop : public Base {
public:
    int DataReads = 0;
    std::vector<std::uint8_t> Read;

protected:
    void DropData(TDataObject& data, KeyState, int, int, TDragDropEffect&) override {
        ++DataReads;
        Medium medium;
        if (data.GetData(InitElementsFormatEtc(), medium) == com::S_OK)
            Read = medium.Bytes;
    }
};

} // namespace zor::dragdrop::test
