/*
 * Maps kind bytes to geometry classes and frames each geometry record with its kind byte.
 * ReadGeometry creates the class named by the byte and lets it load its body. Collections call
 * back in with a nested context, and WriteGeometry mirrors this with a depth count, so both
 * directions stop at kMaxGeometryNesting.
 */
#include "model/geometry/GeometryFactory.h"

#include "model/geometry/CADGeometries.h"

#include <array>
#include <stdexcept>
#include <string>

namespace zor {

namespace {

template <class T>
std::unique_ptr<TGeometry> Make() {
    return std::make_unique<T>();
}

// Indexed by kind byte.
constexpr std::array<std::unique_ptr<TGeometry> (*)(), kLastGeometryType + 1> GeometryClasses = {
    &Make<TPointGeometry>,    &Make<TPolyLineGeometry>, &Make<TRectangleGeometry>, &Make<TPolygonGeometry>,
    &Make<TCircleGeometry>,   &Make<TGeometries>,       &Make<TStyleGeometry>,     &Make<TTextGeometry>,
    &Make<TImageGeometry>,    &Make<TArcGeometry>,      &Make<TEllipseGeometry>,   &Make<TEllipticArcGeometry>,
    &Make<TArrowHeadGeometry>};

} // namespace

std::unique_ptr<TGeometry> TGeometryFactory::CreateGeometry(std::uint8_t kind) const {
    // Bytes 13 to 255 give no geometry, and ReadGeometry turns that into a damage error.
    if (kind >= GeometryClasses.size())
        return nullptr;
    return GeometryClasses[kind]();
}

void TGeometryFactory::WriteGeometry(const TGeometry& geometry, io::Stream& stream, int depth) const {
    // The check comes before this record's kind byte is written; any enclosing records already
    // written stay in the stream.
    if (depth > kMaxGeometryNesting)
        throw std::length_error("Geometries nested deeper than " + std::to_string(kMaxGeometryNesting) +
                                " cannot be stored");
    stream.WriteUInt8(geometry.GeometryType());
    geometry.SaveToStream(stream, depth);
}

std::unique_ptr<TGeometry> TGeometryFactory::ReadGeometry(io::Stream& stream,
                                                          const TGeometryReadContext& context) const {
    // Depth counts the enclosing collections, and the top record has 0. With a limit of 64, a
    // record inside 65 nested collections is refused before its kind byte is read.
    if (context.depth > kMaxGeometryNesting)
        throw io::DamagedRecordError("Damaged geometry record: nested deeper than " +
                                     std::to_string(kMaxGeometryNesting));
    const std::uint8_t kind = stream.ReadUInt8();
    std::unique_ptr<TGeometry> geometry = CreateGeometry(kind);
    if (!geometry)
        throw io::DamagedRecordError("Damaged geometry record: unknown geometry kind " + std::to_string(kind));
    // The context is passed on unchanged; a collection's loader nests it for its own children.
    geometry->LoadFromStream(stream, context);
    return geometry;
}

const TGeometryFactory& GeometryFactory() {
    // A function-local static, built on the first call with thread-safe initialisation and shared
    // from then on.
    static const TGeometryFactory factory;
    return factory;
}

} // namespace zor
