/*
 * Gives a host the name and caption of a label element, converting between the host's UTF-16
 * strings and the engine's UTF-8. Each call resolves the label anew through the wrapper, and each
 * put marks the document modified once the label holds the new value.
 */
#include "control/objects/LabelElementIntf.h"

#include "com/WideString.h"
#include "control/objects/IntfConvert.h"
#include "model/document/CADViewData.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/TextGeometry.h"

namespace zor {

using com::BString;
using com::HRESULT;

HRESULT TLabelElementFace::get_LabelName(BString* result) {
    return ReadInto(vecdraft::IID_IElement, result,
                    [&] { return com::Utf8ToUtf16(Outer().ResolveAs<TLabelElement>().GetLabelName()); });
}

HRESULT TLabelElementFace::put_LabelName(const BString& name) {
    return TElementIntf::Member([&] {
        Outer().ResolveAs<TLabelElement>().SetLabelName(com::Utf16ToUtf8(name));
        Outer().Ref().Document().SetModified(true);
    });
}

HRESULT TLabelElementFace::get_LabelCaption(BString* result) {
    return ReadInto(vecdraft::IID_IElement, result,
                    [&] { return com::Utf8ToUtf16(Outer().ResolveAs<TLabelElement>().GetLabelCaption()); });
}

HRESULT TLabelElementFace::put_LabelCaption(const BString& caption) {
    return TElementIntf::Member([&] {
        TLabelElement& label = Outer().ResolveAs<TLabelElement>();
        // This check comes before anything is set, so a refused caption leaves both the label and
        // the modified flag untouched.
        if (!dynamic_cast<TTextGeometry*>(label.GetGeometry()))
            throw com::OleSysError("The label holds no text to change", com::E_FAIL);
        label.SetLabelCaption(com::Utf16ToUtf8(caption));
        Outer().Ref().Document().SetModified(true);
    });
}

} // namespace zor
