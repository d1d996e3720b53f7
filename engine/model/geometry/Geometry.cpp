/*
 * Builds the message of TGeometryCastError from readable names for both geometry kinds.
 */
#include "model/geometry/Geometry.h"

#include <array>

namespace zor {

namespace {

// The entries follow the enum order, one for each kind byte from 0 to 12.
constexpr std::array<const char*, kLastGeometryType + 1> kTypeNames = {
    "point", "polyline", "rectangle", "polygon", "circle",       "geometries", "style geometry",
    "text",  "image",    "arc",       "ellipse", "elliptic arc", "arrow head"};

std::string TypeName(TGeometryType kind) {
    // A kind past the table gives "unknown" rather than reading outside the table.
    return kind < kTypeNames.size() ? kTypeNames[kind] : "unknown";
}

} // namespace

TGeometryCastError::TGeometryCastError(TGeometryType target, TGeometryType source)
    : message_("Cannot assign a " + TypeName(source) + " geometry to a " + TypeName(target) + " geometry") {}

} // namespace zor
