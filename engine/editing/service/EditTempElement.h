#pragma once

#include "model/elements/Element.h"

#include <memory>

namespace zor {

// A rubber-band preview: the copy of the element drawn last in exclusive-or
// mode, so that drawing it again erases it.
struct TEditTempElement {
    std::unique_ptr<TElement> shown;
};

} // namespace zor
