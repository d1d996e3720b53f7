#pragma once

#include "editing/capture/CapturedElement.h"

#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>

namespace zor {

class TElement;
class TGeometry;

// How a visitor tests an element.
enum TCaptureMode : std::uint8_t {
    // Which part of the element lies under the probe point.
    cmPrecise = 0,
    // Whether the probe meets the element at all.
    cmWholeElement = 1,
    // Its connection points first, then as precise.
    cmConnectionPointsFirst = 2,
};

// Tests elements against a probe geometry, one kind of geometry at a time.
// A visitor answers the first hit of an element; an element without a hit of
// its own is hit through the first of its members that is.
class TCaptureVisitor : public TGeometryVisitor {
public:
    // World length of the catch distance.
    double GetAperture() const { return aperture_; }
    void SetAperture(double aperture) { aperture_ = aperture; }
    // Rectangle and polygon probes: an element counts only when wholly inside.
    bool GetInside() const { return inside_; }
    void SetInside(bool inside) { inside_ = inside; }
    const TGeometry* GetProbe() const { return probe_; }
    virtual void SetProbe(const TGeometry* probe) { probe_ = probe; }
    std::uint8_t GetMode() const { return mode_; }
    void SetMode(std::uint8_t mode) { mode_ = mode; }
    // Precise mode: only connectors are looked at, and their segments count.
    bool GetConnectorsOnly() const { return connectorsOnly_; }
    void SetConnectorsOnly(bool value) { connectorsOnly_ = value; }
    const TCADPoint& GetProbePoint() const { return probePoint_; }
    void SetProbePoint(const TCADPoint& point) { probePoint_ = point; }

    // Tests one element (and, without a hit, its members).
    virtual void SetElement(TElement& element) = 0;
    // Whether the last element tested was hit. On a hit the record takes the
    // result; otherwise only its kind, nothing.
    bool Test(TCapturedElement* record) const;
    const TCapturedElement& Result() const { return result_; }
    bool Hit() const { return hit_; }

protected:
    // Starts the test of an element.
    void Begin(TElement& element);
    // Whole-element mode: a hit names the element whose geometry was hit.
    void End();
    // Without a hit of its own, the element's members one by one.
    void TryMembers(TElement& element);
    void Report(std::uint8_t kind, const TCADPoint& point, std::int32_t index, std::int16_t cursor,
                const TCADPoint& anchor);
    void SetHit() { hit_ = true; }
    TElement* CurrentElement() const { return current_; }
    TCapturedElement& MutableResult() { return result_; }

    double aperture_ = 0;
    bool inside_ = false;
    const TGeometry* probe_ = nullptr;
    std::uint8_t mode_ = cmWholeElement;
    bool connectorsOnly_ = false;
    TCADPoint probePoint_{};

private:
    TElement* current_ = nullptr;
    bool hit_ = false;
    TCapturedElement result_;
};

// A visitor for a probe of that geometry kind: a point capture for a point, a
// polygon capture for a rectangle or polygon, none for any other. It starts in
// whole-element mode.
std::unique_ptr<TCaptureVisitor> CreateCaptureVisitor(std::uint8_t probeKind);

} // namespace zor
