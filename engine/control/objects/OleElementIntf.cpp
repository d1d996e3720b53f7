/*
 * Lets a host save and replace the object embedded in an OLE element and send it verbs, all
 * through the element's container, which is resolved anew on every call.
 */
#include "control/objects/OleElementIntf.h"

#include "control/vecdraft/Vecdraft.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/ole/OleElement.h"
#include "model/records/StreamUtils.h"
#include "view/CADView.h"

namespace zor {

using com::HRESULT;

HRESULT TOleElementFace::SaveToStream(com::Variant* stream) {
    return TElementIntf::Member([&] {
        if (!stream)
            return com::E_POINTER;
        TCADOleContainer& container = Outer().ResolveAs<TOLEElement>().GetContainer();
        io::MemoryStream bytes;
        // Without an object nothing is written, so the variant is made from an empty stream.
        if (container.HasObject())
            container.SaveToStream(bytes);
        MemoryStreamToVariant(bytes, *stream);
        return com::S_OK;
    });
}

HRESULT TOleElementFace::LoadFromStream(const com::Variant& stream) {
    return TElementIntf::Member([&] {
        TOLEElement& element = Outer().ResolveAs<TOLEElement>();
        io::MemoryStream bytes;
        VariantToMemoryStream(stream, bytes);
        // The container empties itself when it refuses a stream: try the
        // stream on a container of its own first, so the object survives.
        {
            TCADOleContainer trial;
            // The trial read must start at the first byte, whatever position filling the stream
            // left.
            bytes.Seek(0);
            trial.LoadFromStream(bytes);
        }
        // Rewound again because the trial's read moved the position. If the trial threw, control
        // never reaches this line and the element's container keeps its object.
        bytes.Seek(0);
        element.GetContainer().LoadFromStream(bytes);
        TVecdraft& control = Outer().Link()->Control();
        control.Document().SetModified(true);
        control.View().Refresh(true);
    });
}

HRESULT TOleElementFace::DoVerb(std::int32_t verb) {
    return TElementIntf::Member([&] { Outer().ResolveAs<TOLEElement>().GetContainer().DoVerb(verb); });
}

} // namespace zor
