#pragma once

#include "exchange/dxf/DXFWrite.h"
#include "exchange/dxf/GroupTable.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zor {

class TCADViewData;
class TComplexStyle;
class TElement;
class TElements;
class TLayer;

// Writes a drawing as an ASCII DXF file of version AC1009: a header with a
// fixed set of variables, the view port, layer, line type and application
// tables, and the elements as entities. Groups are written as their members;
// there are no blocks. Layers are named by their index, and an element takes
// its layer's colour and line type when the layer uses its default style.
class TDXFExport : public TGeometryVisitor {
public:
    // Elements: the elements to write (with their children and labels), or
    // none for the whole document. Not owned; the document outlives the export.
    TDXFExport(const std::string& fileName, const TCADViewData& document, const TElements* elements = nullptr);
    ~TDXFExport() override;

    // The DXF line type names of the engine's line types 0..8.
    TDxfLineKind LineTypeNames;

    // Writes the file and puts it in the target's place; a failure raises
    // and leaves an existing file as it was.
    void Execute();

    std::string LineTypeName(int lineType) const;

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitArc(TArcGeometry& geometry) override;
    void VisitText(TTextGeometry& geometry) override;
    void VisitImage(TImageGeometry& geometry) override;
    void VisitArrowHead(TArrowHeadGeometry& geometry) override;

private:
    void WriteHeader();
    void WriteTables();
    void WriteEntities();
    void ExportElement(const TElement& element);
    void ExportGeometry(const TElement& element);

    const TLayer* CurrentLayer() const;
    bool UsesLayerStyle() const;
    std::string LayerName() const;
    void Head(const char* type, bool withStyle = true);
    void WritePolyline(const TCADArrayPoint& points, bool closed);
    void WriteFill(const TCADArrayPoint& points);

    TDXFWrite writer_;
    const TCADViewData& document_;
    const TElements* elements_;
    // What is written, or the whole drawing: for the header and the view port.
    TCADRect extent_;
    const TElement* current_ = nullptr;
    TGroupTable table_;
};

} // namespace zor
