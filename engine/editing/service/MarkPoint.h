#pragma once

#include "model/elements/Element.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>

namespace zor {

// Names a mark of the edit service. Handles are never handed out twice, so a
// tool that keeps one after the mark went cannot reach another mark.
using TMarkHandle = std::uint64_t;
inline constexpr TMarkHandle kNoMark = 0;

// A mark shown over the view at a world position, drawn as a copy of one of
// the service's templates (whose points are window pixels around the origin).
struct TMarkPoint {
    TMarkHandle handle = kNoMark;
    // One of the service's templates; not owned.
    const TElement* templ = nullptr;
    // The copy last placed for drawing.
    std::unique_ptr<TElement> shown;
    TCADPoint position{};
};

} // namespace zor
