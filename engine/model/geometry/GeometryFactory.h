#pragma once

#include "model/geometry/Geometry.h"

#include <memory>

namespace zor {

// Creates, reads and writes geometries by their kind byte. Geometry record:
// the kind byte, then the kind's record body.
class TGeometryFactory {
public:
    // A new empty geometry, or none for a byte outside 0..12.
    std::unique_ptr<TGeometry> CreateGeometry(std::uint8_t kind) const;
    // Depth: the collections and style geometries around the record; beyond
    // kMaxGeometryNesting raises std::length_error.
    void WriteGeometry(const TGeometry& geometry, io::Stream& stream, int depth = 0) const;
    // An unknown kind byte or nesting beyond the limit raises
    // io::DamagedRecordError, a short record the io::StreamError family.
    std::unique_ptr<TGeometry> ReadGeometry(io::Stream& stream, const TGeometryReadContext& context = {}) const;
};

// The engine's one factory.
const TGeometryFactory& GeometryFactory();

} // namespace zor
