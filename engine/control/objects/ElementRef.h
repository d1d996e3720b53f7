#pragma once

#include "control/plumbing/ControlLink.h"

#include <memory>

namespace zor {

class TCADViewData;
class TElement;
class TLayer;

// A host's reference to an element of the control's drawing. It watches the
// element's life token, so it never follows a freed element, not even when a
// new one took its address, and it takes the element only while this
// control's drawing holds it (a deleted element waits for undo outside it).
class TElementRef {
public:
    TElementRef(TControlLinkPtr link, TElement& element);

    // com::OleSysError with RPC_E_DISCONNECTED when the control or the element is gone.
    TElement& Resolve() const;
    // The element as the kind's engine class; the invalid type cast error
    // (E_NOINTERFACE) when it is not.
    template <class Kind>
    Kind& ResolveAs() const {
        auto* element = dynamic_cast<Kind*>(&Resolve());
        if (!element)
            ThrowWrongClass();
        return *element;
    }
    const TControlLinkPtr& Link() const { return link_; }
    TCADViewData& Document() const;

private:
    [[noreturn]] static void ThrowWrongClass();

    TControlLinkPtr link_;
    std::weak_ptr<TElement> token_;
};

// The same for a layer of the control's drawing.
class TLayerRef {
public:
    TLayerRef(TControlLinkPtr link, TLayer& layer);

    TLayer& Resolve() const;
    const TControlLinkPtr& Link() const { return link_; }

private:
    TControlLinkPtr link_;
    std::weak_ptr<TLayer> token_;
};

} // namespace zor
