#pragma once

#include "gdi/Canvas.h"

#include <QWidget>

#include <cstdint>

namespace zor {

enum TCADRulerUnits : std::uint8_t {
    ruCM = 0,
    ruInch = 1,
    ruPixel = 2
};

// A strip beside the view with ticks and labels in world units and a dotted
// marker at the mouse's position. Horizontal by default; a vertical ruler
// counts upwards from its bottom edge, as world Y does.
class TCADRuler : public QWidget {
public:
    explicit TCADRuler(QWidget* parent = nullptr);

    // Where the ruler's pixel 0 lies in the view.
    int GetStart() const { return start_; }
    void SetStart(int start);
    // The world coordinate at the view's left or bottom window edge.
    double GetOffset() const { return offset_; }
    void SetOffset(double offset);
    // The view's display scale.
    double GetScale() const { return scale_; }
    void SetScale(double scale);
    TCADRulerUnits GetUnits() const { return units_; }
    void SetUnits(TCADRulerUnits units);
    // The marker's world coordinate.
    double GetPosition() const { return position_; }
    void SetPosition(double position);
    bool IsVertical() const { return vertical_; }
    void SetVertical(bool vertical);
    const gdi::Font& GetFont() const { return font_; }
    void SetFont(const gdi::Font& font);

    // The tick step in units chosen by the last paint: the step that snapping to
    // the ruler uses. An unusual scale keeps the step before it.
    double GetMinUnits() const { return step_; }
    double GetPixelsPerUnit() const { return pixelsPerUnit_; }

    // The whole ruler at the widget's size.
    void Paint(gdi::Canvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintTicks(gdi::Canvas& canvas, int width, int height) const;
    void PaintMarker(gdi::Canvas& canvas, int width, int height) const;

    int start_ = 0;
    double offset_ = 0;
    double scale_ = 1.0;
    TCADRulerUnits units_ = ruCM;
    double position_ = 0;
    double step_ = 1.0;
    double pixelsPerUnit_ = 4.0;
    bool vertical_ = false;
    gdi::Font font_;
};

} // namespace zor
