#pragma once

#include "control/objects/ElementKindFace.h"

namespace zor {

// ILabelElement of the wrapper of a label. The puts are not undoable and
// do not repaint.
class TLabelElementFace final : public TElementKindFace<vecdraft::ILabelElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;

    com::HRESULT get_LabelName(com::BString* result) override;
    com::HRESULT put_LabelName(const com::BString& name) override;
    com::HRESULT get_LabelCaption(com::BString* result) override;
    // Fails for a label whose geometry holds no text.
    com::HRESULT put_LabelCaption(const com::BString& caption) override;
};

using TLabelElementIntf = TElementKindIntf<TLabelElementFace>;

} // namespace zor
