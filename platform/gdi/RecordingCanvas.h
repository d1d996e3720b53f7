#pragma once

#include "gdi/Canvas.h"

#include <string>
#include <vector>

namespace zor::gdi {

// Keeps every state change and output call as one readable line, so painting
// tests can compare call lists, e.g. "Pen color=0x0000FF width=1 style=dash" or
// "Polyline (0,0) (10,10)". Measuring is answered with the real font metrics
// and not logged.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(const DeviceCaps& caps = DeviceCaps::Screen(1024, 768));

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    DeviceCaps GetDeviceCaps() const override { return caps_; }

protected:
    void StateChanged(StateItem item) override;
    void DoSetPixel(Point point, Color color) override;
    void DoLine(Point from, Point to) override;
    void DoPolyline(std::span<const Point> points) override;
    void DoPolygon(std::span<const Point> points) override;
    void DoRectangle(const Rect& box) override;
    void DoFillRect(const Rect& box) override;
    void DoEllipse(const Rect& box) override;
    void DoArc(ArcKind kind, const Rect& box, Point start, Point end) override;
    void DoTextOut(Point point, const QString& text) override;
    void DoDrawText(const Rect& box, const QString& text, unsigned flags, const TextBlock& block) override;
    void DoDrawImage(const QImage& image, const Rect& box, int alpha) override;

private:
    DeviceCaps caps_;
    std::vector<std::string> calls_;
};

} // namespace zor::gdi
