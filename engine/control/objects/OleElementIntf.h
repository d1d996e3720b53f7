#pragma once

#include "control/objects/ElementKindFace.h"

namespace zor {

// IOleElement of the wrapper of an OLE element: the embedded object's
// stream in and out, and its verbs.
class TOleElementFace final : public TElementKindFace<vecdraft::IOleElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;

    // A byte array of the object stream; Null without an object.
    com::HRESULT SaveToStream(com::Variant* stream) override;
    // Replaces the object by the one in the stream and repaints. A stream the
    // container refuses fails and leaves the object as it was.
    com::HRESULT LoadFromStream(const com::Variant& stream) override;
    // Opens a private copy of an embedded file at the user's request; the
    // object is never run.
    com::HRESULT DoVerb(std::int32_t verb) override;
};

using TOleElementIntf = TElementKindIntf<TOleElementFace>;

} // namespace zor
