#include "view/CADRuler.h"

#include "gdi/ImageCanvas.h"
#include "gdi/PainterCanvas.h"
#include "model/math/DeviceRounding.h"
#include "model/styles/StyleProperties.h"
#include "view/ScaleSteps.h"

#include <QImage>

#include <cmath>
#include <cstdint>

namespace zor {

namespace {

constexpr gdi::Color kBlack = gdi::Rgb(0, 0, 0);
// Safety net: far more ticks than any ruler has pixels.
constexpr std::int64_t kMaxRulerTicks = 100000;
// Beyond this the tick indices would leave the exactly representable integers.
constexpr double kMaxTickIndex = 1e15;

constexpr TScaleStep kRulerSteps[] = {
    {1, 100}, {2, 50}, {5, 25},  {8, 20},    {12, 10},     {25, 5},
    {35, 4},  {80, 2}, {150, 1}, {500, 0.5}, {2000, 0.25}, {5000, 0.1},
};

int Plus(std::int64_t base, std::int64_t by) {
    return ClampToDevice(base + by);
}

// The factor that makes every tick of the step a whole number: 1 for steps of
// one unit or more, else a power of ten (0.25 gives 100).
double TickFactor(double step) {
    double factor = 1;
    if (step >= 1)
        return factor;
    while (factor < 1e6 && std::abs(step * factor - std::nearbyint(step * factor)) > 1e-9)
        factor *= 10;
    return factor;
}

// The smallest multiple of period at or above value.
std::int64_t MultipleAtOrAbove(std::int64_t value, std::int64_t period) {
    std::int64_t q = value / period;
    if (q * period < value)
        ++q;
    return q * period;
}

} // namespace

TCADRuler::TCADRuler(QWidget* parent) : QWidget(parent) {
    resize(200, 18);
}

void TCADRuler::SetStart(int start) {
    start_ = start;
    update();
}

void TCADRuler::SetOffset(double offset) {
    offset_ = offset;
    update();
}

void TCADRuler::SetScale(double scale) {
    scale_ = scale;
    update();
}

void TCADRuler::SetUnits(TCADRulerUnits units) {
    units_ = units;
    update();
}

void TCADRuler::SetPosition(double position) {
    position_ = position;
    update();
}

void TCADRuler::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void TCADRuler::SetFont(const gdi::Font& font) {
    font_ = font;
    update();
}

void TCADRuler::Paint(gdi::Canvas& canvas) {
    const int w = width();
    const int h = height();
    canvas.SetBrush({kWhite, gdi::BrushStyle::Solid});
    canvas.SetPen({});
    gdi::Font labels = font_;
    if (vertical_) {
        canvas.Rectangle({0, -1, w, Plus(h, 1)});
        labels.escapement = 900;
    } else {
        canvas.Rectangle({-1, 0, Plus(w, 1), h});
    }
    canvas.SetFont(labels);

    pixelsPerUnit_ = scale_ * (units_ == ruCM ? 4.0 : units_ == ruInch ? 9.6 : 1.0);
    if (const auto step = StepForScale(RoundToDevice(scale_ * 100), kRulerSteps))
        step_ = *step;

    PaintTicks(canvas, w, h);
    PaintMarker(canvas, w, h);
}

void TCADRuler::PaintTicks(gdi::Canvas& canvas, int width, int height) const {
    // A scale of zero or less would never get past the end.
    if (!(pixelsPerUnit_ > 0) || !std::isfinite(pixelsPerUnit_) || !std::isfinite(offset_))
        return;
    const double factor = TickFactor(step_);
    if (std::abs(offset_ * factor) > kMaxTickIndex)
        return;

    // Ticks are counted as whole multiples of the small period, so long rulers
    // do not drift.
    const auto period = [&](double times) {
        return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(factor * step_ * times)));
    };
    const std::int64_t big = period(10);
    const std::int64_t middle = period(5);
    const std::int64_t small = period(1);
    // Ticks closer than a pixel only come from scales the view never uses.
    if (double(small) / factor * pixelsPerUnit_ < 1)
        return;
    const int depth = vertical_ ? width : height;
    const double end = double(vertical_ ? height : width) + start_;
    const std::int64_t first = MultipleAtOrAbove(static_cast<std::int64_t>(factor * std::trunc(offset_)), small);

    for (std::int64_t n = 0; n < kMaxRulerTicks; ++n) {
        const std::int64_t i = first + n * small;
        const double t = double(i) / factor;
        const double u = (t - offset_) * pixelsPerUnit_ - start_;
        if (!(u < end))
            break;
        int length = 0;
        if (i % big == 0)
            length = depth;
        else if (i % middle == 0)
            length = RoundToDevice(depth * 0.4);
        else if (units_ != ruPixel)
            length = RoundToDevice(depth * 0.3);
        if (length == 0)
            continue;

        const int at = RoundToDevice(u);
        if (vertical_) {
            const int y = Plus(height, -std::int64_t{at});
            canvas.MoveTo({depth - length, y});
            canvas.LineTo({depth, y});
        } else {
            canvas.MoveTo({at, depth - length});
            canvas.LineTo({at, depth});
        }
        if (length != depth)
            continue;
        const QString label = QString::number(static_cast<qlonglong>(std::nearbyint(t)));
        if (vertical_)
            canvas.TextOut({0, Plus(std::int64_t{canvas.TextExtent(label).cx} + height - at, 2)}, label);
        else
            canvas.TextOut({Plus(at, 2), 1}, label);
    }
}

void TCADRuler::PaintMarker(gdi::Canvas& canvas, int width, int height) const {
    canvas.SetPen({kBlack, 1, gdi::PenStyle::Dot});
    const std::int64_t d = RoundToDevice((position_ - offset_) * pixelsPerUnit_);
    if (vertical_) {
        const int y = Plus(std::int64_t{height} - d, -std::int64_t{start_});
        canvas.MoveTo({0, y});
        canvas.LineTo({width, y});
    } else {
        const int x = Plus(d, -std::int64_t{start_});
        canvas.MoveTo({x, 0});
        canvas.LineTo({x, height});
    }
}

void TCADRuler::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0)
        return;
    // Painted off screen first, so the ruler never flickers while the marker moves.
    QImage buffer(size(), QImage::Format_RGB32);
    {
        gdi::ImageCanvas canvas(buffer);
        Paint(canvas);
    }
    gdi::PainterCanvas window(*this);
    window.DrawImage(buffer, {0, 0, width(), height()});
}

} // namespace zor
