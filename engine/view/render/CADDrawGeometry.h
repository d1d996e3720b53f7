#pragma once

#include "gdi/Canvas.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QPaintDevice;

namespace zor {

namespace gdi {
class PainterCanvas;
} // namespace gdi

class TCADViewPort;
class TElement;
class TGeometry;
class TStyle;
class TTextStyleProperties;

// Drawing modes of the painter.
enum TDrawMode : std::uint8_t {
    dmNormal = 0,
    // Exclusive-or drawing of temporary shapes: drawing the same again removes them.
    dmRubberBand = 1,
    // As normal, but single pixels of points are black.
    dmErase = 2,
};

// Paints elements and geometries onto a canvas through a view port: each
// element's style becomes pen, brush and font, and each geometry kind becomes
// canvas calls. One painter serves a whole paint; pens, brushes and fonts
// reach the canvas only when they differ from what it has selected.
class TDrawGeometry : public TGeometryVisitor {
public:
    // Over an RGB32 image (gdi::CanvasError otherwise); the image and the view
    // port must outlive the painter.
    static std::unique_ptr<TDrawGeometry> CreateForBitmap(QImage& bitmap, const TCADViewPort& viewPort,
                                                          std::uint8_t mode);
    // Over any paint device: printer, PDF writer, pixmap, image.
    static std::unique_ptr<TDrawGeometry> CreateForDC(QPaintDevice& device, const TCADViewPort& viewPort,
                                                      std::uint8_t mode);
    // On the caller's canvas, which is not owned.
    static std::unique_ptr<TDrawGeometry> CreateForCanvas(gdi::Canvas& canvas, const TCADViewPort& viewPort,
                                                          std::uint8_t mode);
    ~TDrawGeometry() override;

    gdi::Canvas& GetCanvas() const { return *canvas_; }
    bool GetOwnsCanvas() const { return ownedCanvas_ != nullptr; }
    const TCADViewPort& GetViewPort() const { return viewPort_; }
    std::uint8_t GetMode() const { return mode_; }
    // The style applied last; the arrow head takes its size and colours from it.
    const TStyle* GetCurrentStyle() const { return currentStyle_; }

    // While true (and an override style is set) every element is painted
    // with the override style in place of its own.
    bool GetHasOverrideStyle() const { return hasOverrideStyle_; }
    void SetHasOverrideStyle(bool value) { hasOverrideStyle_ = value; }
    const TStyle* GetOverrideStyle() const { return overrideStyle_; }
    // Not owned and never changed: the rules that adapt it to an element work
    // on a copy. Applies the style at once.
    void SetOverrideStyle(const TStyle* style);

    // The logical font of the last text properties applied, already scaled
    // and turned for the target; its colour is kept beside it.
    const gdi::Font& GetFont() const { return font_; }
    gdi::Color GetFontColor() const { return fontColor_; }
    // Radians: the rotation of the element being painted.
    double GetElementAngle() const { return elementAngle_; }
    void SetElementAngle(double angle) { elementAngle_ = angle; }
    std::uint8_t GetTextHorizontalAlign() const { return textHorizontalAlign_; }
    std::uint8_t GetTextVerticalAlign() const { return textVerticalAlign_; }
    bool GetDrawConnectionPoints() const { return drawConnectionPoints_; }
    void SetDrawConnectionPoints(bool value) { drawConnectionPoints_ = value; }

    // Members for which this answers true are left out of their group's
    // painting (with their own members): they are painted on their own.
    using TSkipMember = std::function<bool(const TElement& member)>;
    void SetSkipMember(TSkipMember skip) { skipMember_ = std::move(skip); }
    // Which members the next elements' painting leaves out: whoever knows
    // that it is all or none of them spares the question for each.
    enum class TMembersLeftOut : std::uint8_t {
        Asked,
        All,
        None
    };
    void SetMembersLeftOut(TMembersLeftOut members) { membersLeftOut_ = members; }
    // The canvas's pixels that show, in its untransformed coordinates: shapes
    // wholly outside are left out before any work (a text is not even laid
    // out). A bitmap's painter starts with the bitmap's rectangle; none draws
    // everything.
    const std::optional<gdi::Rect>& GetVisibleArea() const { return visibleArea_; }
    void SetVisibleArea(const std::optional<gdi::Rect>& area) { visibleArea_ = area; }

    // Pen, brush and font from a style (none: a black one-pixel pen and a white
    // brush). With a geometry the font also turns with the view and the element.
    void ApplyStyle(const TStyle* style, const TGeometry* geometry);
    // The pen's dash pattern for a line type byte; printing has patterns of its own.
    void ApplyLineType(std::uint8_t lineType);
    // The element, then its children and labels, then its connection point
    // marks. A connector whose Crossings hold parts (its hops over other
    // connectors) is drawn as those parts in normal mode, else as its path.
    // A caller that keeps the element's centre may give it: a group's is
    // measured from all of its members.
    void DrawElement(TElement& element, const TCADPoint* centre = nullptr);
    // Each element as DrawElement draws it, in order; in normal mode, runs
    // of bare rectangles with the same pen and brush (a large selection's
    // frames) reach the canvas in one call.
    void DrawElements(std::span<TElement* const> elements);
    void DrawGeometry(TGeometry* geometry);
    // The cross of one connection point at a world position.
    void DrawConnectionPointMark(const TCADPoint& elementCenter, const TCADPoint& connectionPoint);

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitArc(TArcGeometry& geometry) override;
    void VisitStyleGeometry(TStyleGeometry& geometry) override;
    void VisitText(TTextGeometry& geometry) override;
    void VisitImage(TImageGeometry& geometry) override;
    void VisitArrowHead(TArrowHeadGeometry& geometry) override;

private:
    TDrawGeometry(std::unique_ptr<gdi::Canvas> owned, gdi::Canvas& canvas, const TCADViewPort& viewPort,
                  std::uint8_t mode);

    bool HasOverride() const;
    bool LeftOut(const TElement& member) const;
    const TStyle& OverrideFor(const TStyle* elementStyle);
    void LoadFont(const TTextStyleProperties& properties, const TGeometry* geometry);
    void ApplyTextProperties(const TTextStyleProperties& properties, const TGeometry* geometry);
    void SetBrush(gdi::Color color, gdi::BrushStyle style);
    void ApplyRubberBandColors();
    // Hands changed pen, brush and font to the canvas before output.
    void Realize();
    void RealizeBrush();
    void RealizeFont();

    gdi::Point ToDevice(const TCADPoint& point) const;
    // The stored points (point 0 absolute, the rest relative) in device pixels.
    const std::vector<gdi::Point>& ToDevice(const TCADArrayPoint& stored);
    // The device points of the arc's polyline of whole steps, the same as
    // ToDevice gives for the polyline the geometry visitor makes.
    const std::vector<gdi::Point>& ArcToDevice(const TCADArrayPoint& arc);
    // The four corners of a rectangle geometry in device pixels.
    bool RectangleCorners(const TRectangleGeometry& geometry, gdi::Point (&corners)[4]) const;
    // The arc as one canvas arc; false where it is left to its polyline.
    bool DrawArcAsCurve(const TArcGeometry& geometry);
    // Whether nothing of the device box, grown by reach on every side, shows.
    bool Hidden(double left, double top, double right, double bottom, double reach) const;
    // The same for the points, drawn with the current pen.
    bool HiddenStroke(std::span<const gdi::Point> points) const;

    std::unique_ptr<gdi::Canvas> ownedCanvas_;
    gdi::Canvas* canvas_;
    // The same canvas where it can stamp figures; none elsewhere.
    gdi::PainterCanvas* stamper_;
    const TCADViewPort& viewPort_;
    std::uint8_t mode_;
    int devicePixelsPerInchY_;
    const TStyle* currentStyle_ = nullptr;
    bool hasOverrideStyle_ = false;
    const TStyle* overrideStyle_ = nullptr;
    // The override adapted to the element being painted.
    std::unique_ptr<TStyle> overrideCopy_;
    gdi::Font font_;
    gdi::Color fontColor_ = 0;
    double elementAngle_ = 0;
    std::uint8_t textHorizontalAlign_ = 0;
    std::uint8_t textVerticalAlign_ = 0;
    bool drawConnectionPoints_ = true;
    TSkipMember skipMember_;
    TMembersLeftOut membersLeftOut_ = TMembersLeftOut::Asked;
    std::optional<gdi::Rect> visibleArea_;

    gdi::Pen pen_;
    gdi::Brush brush_;
    bool penChanged_ = true;
    bool brushChanged_ = true;
    bool fontChanged_ = true;
    // The face name of the last font loaded, so unchanged names are not converted again.
    std::string faceNameSource_;
    bool faceNameLoaded_ = false;
    std::vector<gdi::Point> devicePoints_;
};

} // namespace zor
