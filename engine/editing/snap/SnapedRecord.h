#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>

namespace zor {

class TElement;
class TGeometry;

// Kinds of snap.
enum TSnapKind : std::uint8_t {
    skRuler = 0,
    skGrid = 1,
    skOutline = 2,
    skIntersection = 3,
    skVertex = 4,
    skCentre = 5,
    skConnectionPoint = 7,
    skMillimetre = 8,
};
inline constexpr int kSnapKinds = 9;

// Bits of the snap mode word.
enum TSnapModeBit : std::uint16_t {
    smRuler = 1,
    smGrid = 2,
    smGeometry = 4,
    smIntersection = 8,
    smVertex = 16,
    smCenter = 32,
    smConnectionPoint = 128,
    smMillimetre = 256,
};

// One snap candidate or result.
struct TSnapedRecord {
    // Where the snapped point goes.
    TCADPoint Point{};
    std::uint8_t Kind = skRuler;
    TElement* Element = nullptr;
    TGeometry* Geometry = nullptr;
    // A vertex index, -1 for none; for ruler, grid and millimetre snaps 1 at a
    // node and 0 on a line.
    std::int32_t Index = -1;
    // World distance from the point that was snapped.
    double Distance = 0;
    std::int32_t Extra = 0;
};

} // namespace zor
