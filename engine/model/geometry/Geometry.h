#pragma once

#include "io/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace zor {

class TGeometryVisitor;

// Kind byte of a geometry record; the control publishes the same values.
enum TGeometryType : std::uint8_t {
    gtPoint = 0,
    gtPolyLine = 1,
    gtRectangle = 2,
    gtPolygon = 3,
    gtCircle = 4,
    gtGeometries = 5,
    gtStyleGeometry = 6,
    gtTextGeometry = 7,
    gtImageGeometry = 8,
    gtArc = 9,
    gtEllipse = 10,
    gtEllipticArc = 11,
    gtArrowHead = 12,
};
inline constexpr std::uint8_t kLastGeometryType = gtArrowHead;

// Collections and style geometries nest at most this deep in a record.
inline constexpr int kMaxGeometryNesting = 64;
// Element records older than this carry 8 unused bytes after the points of
// every simple geometry.
inline constexpr std::int32_t kFirstElementVersionWithoutPointPad = 3;

// What a geometry record's reader needs to know about where it sits.
struct TGeometryReadContext {
    // Version of the element record being read.
    std::int32_t elementVersion = kFirstElementVersionWithoutPointPad;
    // Collections and style geometries around the record.
    int depth = 0;

    bool HasPointPad() const { return elementVersion < kFirstElementVersionWithoutPointPad; }
    // The context of a record one level further in.
    TGeometryReadContext Nested() const { return {elementVersion, depth + 1}; }
};

// Assigning between geometries of different branches (a collection into a
// simple geometry and the like).
class TGeometryCastError : public std::bad_cast {
public:
    TGeometryCastError(TGeometryType target, TGeometryType source);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The shape of an element. Geometries are not copyable: use Clone and Assign.
class TGeometry {
public:
    TGeometry() = default;
    virtual ~TGeometry() = default;
    TGeometry(const TGeometry&) = delete;
    TGeometry& operator=(const TGeometry&) = delete;

    virtual TGeometryType GeometryType() const = 0;
    // Calls the visitor's operations for this kind.
    virtual void Accept(TGeometryVisitor& visitor) = 0;
    // Copies another geometry of the same branch; any other raises TGeometryCastError.
    virtual void Assign(const TGeometry& source) = 0;

    std::unique_ptr<TGeometry> Clone() const { return DoClone(); }
    // The record body, without the kind byte. Nesting beyond kMaxGeometryNesting
    // raises std::length_error, as it could not be read back.
    void SaveToStream(io::Stream& stream, int depth = 0) const { DoSaveToStream(stream, depth); }
    // Damage raises the io::StreamError family; what was read so far is kept.
    void LoadFromStream(io::Stream& stream, const TGeometryReadContext& context = {}) {
        DoLoadFromStream(stream, context);
    }

protected:
    virtual std::unique_ptr<TGeometry> DoClone() const = 0;
    virtual void DoSaveToStream(io::Stream& stream, int depth) const = 0;
    virtual void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) = 0;
};

// Source as the class T, or TGeometryCastError naming both kinds.
template <class T>
const T& GeometryCast(const TGeometry& source, const TGeometry& target) {
    if (const auto* cast = dynamic_cast<const T*>(&source))
        return *cast;
    throw TGeometryCastError(target.GeometryType(), source.GeometryType());
}

} // namespace zor
