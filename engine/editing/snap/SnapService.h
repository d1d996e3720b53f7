#pragma once

#include "editing/snap/SnapedRecord.h"

#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zor {

class ICaptureView;
class TElement;

// Moves a world point, or a set of elements being moved, onto the nearest
// thing worth catching: a ruler step, a grid node or line, a whole
// millimetre, a free connection point, a point on an element's outline, an
// element's vertex or its centre. The mode word says which kinds are on; each
// kind catches within its own distance in window pixels, so catching feels the
// same at every zoom. Not re-entrant: it keeps the snap under way in fields.
class TSnapService : public TGeometryVisitor {
public:
    // The view must outlive the service.
    explicit TSnapService(const ICaptureView& view);

    std::uint16_t GetMode() const { return mode_; }
    void SetMode(std::uint16_t mode) { mode_ = mode; }
    int GetAperture(int kind) const { return apertures_.at(static_cast<std::size_t>(kind)); }
    // A kind outside 0..8 is ignored.
    void SetAperture(int kind, int pixels);
    // The catch distances in world length, for the view's scale now.
    void UpdateApertures();
    double ApertureWorld(int kind) const { return apertureWorld_.at(static_cast<std::size_t>(kind)); }
    // The kind with the largest catch distance; the first of equal ones.
    int LargestApertureKind() const;

    // True, with the record filled, when anything catches the point. Across
    // kinds the farther candidate wins; within a kind the nearer one.
    bool SnapPoint(TSnapedRecord& record, const TCADPoint& point);
    // For elements being moved by offset: snaps their connection points (or,
    // without any, the corners of their joint extent) and corrects the offset
    // by the snap chosen. False, and the offset as it was, when none snaps.
    // extent: their joint extent, when the caller measured it already.
    bool SnapElements(TSnapedRecord& record, TCADPoint& offset, const std::vector<TElement*>& elements,
                      const TCADRect* extent = nullptr);
    // True when a point on the element's outline, a vertex or its centre lies
    // within reach. A text never snaps; a group snaps to its first member that does.
    bool SnapToElement(TSnapedRecord& record, TElement& element, const TCADPoint& point);

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitArc(TArcGeometry& geometry) override;
    void VisitEllipse(TEllipseGeometry& geometry) override;
    void VisitEllipticArc(TEllipticArcGeometry& geometry) override;
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}

private:
    // Adds a candidate of the kind when its bit is on and it lies within reach.
    void Offer(std::uint8_t kind, const TCADPoint& at, std::int32_t index);
    bool On(std::uint16_t bit) const { return (mode_ & bit) != 0; }
    // The outline and vertex candidates of the first edge that meets the
    // search box; closed: the closing edge too, and the outline point on the
    // edge's whole line.
    void SnapToEdges(const TCADArrayPoint& points, bool closed);

    const ICaptureView& view_;
    TElement* currentElement_ = nullptr;
    TCADPoint point_{};
    std::uint16_t mode_ = 0;
    std::array<int, kSnapKinds> apertures_{};
    std::array<double, kSnapKinds> apertureWorld_{};
    TCADRect searchBox_{};
    std::vector<TSnapedRecord> candidates_;
};

} // namespace zor
