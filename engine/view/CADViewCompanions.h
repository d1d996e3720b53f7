#pragma once

// The view's companions: the page layer under the document, the rulers beside
// it and the grip painter.
// Interim stand-ins with the companions' interface until they arrive.

#include "gdi/Canvas.h"
#include "model/CADTypes.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace zor {

class TCADViewPort;
class TElement;

class TCADPageLayer {
public:
    TCADPageLayer(double pageWidth, double pageHeight) : pageWidth_(pageWidth), pageHeight_(pageHeight) {}
    void SetPageWidth(double value) { pageWidth_ = value; }
    void SetPageHeight(double value) { pageHeight_ = value; }
    double GetGridSize() const { return gridSize_; }
    void SetGridSize(double value) { gridSize_ = value; }
    bool GetDisplayGrid() const { return displayGrid_; }
    void SetDisplayGrid(bool value) { displayGrid_ = value; }
    bool GetPrintPageFrame() const { return printPageFrame_; }
    void SetPrintPageFrame(bool value) { printPageFrame_ = value; }
    void SetOriginPoint(const TCADPoint& value) { origin_ = value; }
    TCADRect GetPageRect() const
    {
        return MakeCADRect(origin_.X, origin_.Y + pageHeight_, origin_.X + pageWidth_, origin_.Y);
    }
    void Paint(QImage&, const TCADViewPort&) const {}

private:
    double pageWidth_;
    double pageHeight_;
    double gridSize_ = 10;
    bool displayGrid_ = true;
    bool printPageFrame_ = false;
    TCADPoint origin_{};
};

class TCADRuler : public QWidget {
public:
    explicit TCADRuler(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetStart(int start) { start_ = start; }
    void SetOffset(double offset) { offset_ = offset; }
    double GetOffset() const { return offset_; }
    void SetScale(double scale) { scale_ = scale; }
    double GetScale() const { return scale_; }
    void SetVertical(bool) {}
    double GetMinUnits() const { return 1; }

private:
    int start_ = 0;
    double offset_ = 0;
    double scale_ = 1;
};

class TDrawKeyPoint {
public:
    TDrawKeyPoint(gdi::Canvas*, const TCADViewPort&, std::uint8_t) {}
    void DrawKeyPoints(const TElement&, const TElement&, gdi::Canvas&, std::uint8_t) {}
};

} // namespace zor
