/*
 * Keeps separate pan, centring, rotation, resolution and display scale matrices, which Recompose
 * multiplies into worldToDevice and inverts into deviceToWorld. Each public change saves the whole
 * Matrices set, edits some parts, recomposes and checks IsValid, and restores the saved set when
 * the result is unusable. Scale and rotation go through ChangeAboutCenter, which applies them
 * about the current window centre and then pans that world point back under it. The scalars
 * displayScale_ and rotation_ follow only a kept change.
 */
#include "view/render/CADViewPort.h"

#include "gdi/DeviceCaps.h"
#include "model/math/CADMath.h"
#include "model/math/DeviceRounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace zor {

namespace {

constexpr double kScreenPixelsPerMillimetre = 4.0;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 50.0;
// The largest doubles that still convert to the integer types.
constexpr double kInt64Max = 9223372036854774784.0;

// Diagonal (xy, xy, z, 1).
TCADMatrix Diagonal(double xy, double z) {
    TCADMatrix m = ScaleMatrix(xy, xy);
    m.M[2][2] = z;
    return m;
}

// Negates Y so that world Y up becomes device Y down; the translation by the window height in
// Recompose brings the result back into the window.
const TCADMatrix kFlipY = ScaleMatrix(1, -1);

// -0.0 becomes 0.0, so a straight angle never turns into a signed zero.
double NormalAngle(double angle) {
    // -0.0 compares equal to 0, so the test catches it and a plain zero is returned.
    return angle == 0 ? 0.0 : angle;
}

bool IsFinite(const TCADMatrix& m) {
    for (const auto& row : m.M)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

TCADViewPort::TCADViewPort(const gdi::Rect& windowRect, bool useDeviceResolution, int pixelsPerInch, ZoomRange range)
    : windowRect_(windowRect), smallestScale_(range == ZoomRange::Window ? kMinScale : 0),
      largestScale_(range == ZoomRange::Window ? kMaxScale : std::numeric_limits<double>::infinity()) {
    if (pixelsPerInch < 0)
        throw std::invalid_argument("pixels per inch must not be negative");
    if (pixelsPerInch == 0)
        pixelsPerInch = gdi::DeviceCaps::Screen(0, 0).logPixelsY;
    // For example, 300 pixels per inch gives 300 / 25.4, about 11.81 pixels per millimetre, when
    // printing.
    pixelsPerMillimetre_ = useDeviceResolution ? pixelsPerInch / kMillimetresPerInch : kScreenPixelsPerMillimetre;
    m_.resolution = Diagonal(pixelsPerMillimetre_, pixelsPerMillimetre_);
    Recompose();
}

TCADPoint TCADViewPort::GetCenter() const {
    // Summed in 64 bits: the halves of two int32 values always fit again.
    const auto cx = static_cast<std::int32_t>((static_cast<std::int64_t>(windowRect_.left) + windowRect_.right) / 2);
    const auto cy = static_cast<std::int32_t>((static_cast<std::int64_t>(windowRect_.top) + windowRect_.bottom) / 2);
    return WindowToWorld({cx, cy});
}

double TCADViewPort::GetDisplayZoom() const {
    // Display scale and resolution multiply in the mapping, so the inverse of their product is
    // millimetres per pixel: scale 1 at 4 pixels per millimetre gives 0.25.
    return 1 / displayScale_ / pixelsPerMillimetre_;
}

std::int64_t TCADViewPort::GetWindowHeight() const {
    // Worked out in 64 bits so that a rectangle spanning most of the int range cannot overflow;
    // the absolute value allows a rectangle given bottom-up.
    const std::int64_t h = static_cast<std::int64_t>(windowRect_.bottom) - windowRect_.top;
    return h < 0 ? -h : h;
}

bool TCADViewPort::IsValid() const {
    // An infinite element is as unusable as a NaN: the next mapping through it gives one.
    if (!IsFinite(m_.worldToDevice) || !IsFinite(m_.deviceToWorld))
        return false;
    const double scale = std::fabs(m_.displayScale.M[0][0]);
    // Both bounds are strict: a Picture port's lower bound 0 rejects a zero scale, its infinite
    // upper bound rejects only an infinite one, and a NaN fails both.
    return scale > smallestScale_ && scale < largestScale_;
}

bool TCADViewPort::Pan(double dx, double dy) {
    const Matrices saved = m_;
    ShiftPan(dx, dy);
    Recompose();
    if (IsValid())
        return true;
    m_ = saved;
    return false;
}

void TCADViewPort::SetCenter(const TCADPoint& center) {
    const Matrices saved = m_;
    Recenter(center);
    if (!IsValid())
        m_ = saved;
}

void TCADViewPort::SetDisplayScale(double scale) {
    if (scale == displayScale_)
        return;
    // Replaces the display scale matrix outright; the stored scale follows only when both the
    // change and the re-centring hold.
    if (ChangeAboutCenter([&] { m_.displayScale = Diagonal(scale, scale); }) == Outcome::Kept)
        displayScale_ = scale;
}

bool TCADViewPort::ZoomBy(bool zoomOut, double factor) {
    const double a = zoomOut ? 1 / factor : factor;
    const Outcome outcome = ChangeAboutCenter([&] {
        // Scales all three diagonal entries, Z included, so zooms compound: factor 2 twice from
        // scale 1 gives 4.
        for (int i = 0; i < 3; ++i)
            m_.displayScale.M[i][i] *= a;
    });
    if (outcome == Outcome::Kept)
        displayScale_ *= a;
    // A change that was usable in itself but failed after re-centring is still rolled back, yet
    // reported as true.
    return outcome != Outcome::Unusable;
}

void TCADViewPort::SetRotation(double angle) {
    angle = NormalAngle(angle);
    if (angle == rotation_)
        return;
    if (ChangeAboutCenter([&] { m_.rotation = RotateMatrix(NormalAngle(-angle)); }) == Outcome::Kept)
        rotation_ = angle;
}

void TCADViewPort::ZoomToWindow(const TCADPoint& center, double width, double height) {
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;
    // A rectangle given from its far corner has a negative size but the same extent.
    double w = std::fabs(width);
    double h = std::fabs(height);
    if (rotation_ != 0) {
        const TCADRect bounds = RotatedRectBounds(center, width, height, -rotation_);
        w = CADRectWidth(bounds);
        h = CADRectHeight(bounds);
    }
    // std::min below would drop a NaN in its second place.
    if (!std::isfinite(w) || !std::isfinite(h))
        return;
    const double windowHeight = static_cast<double>(GetWindowHeight());
    const double windowWidth =
        std::fabs(static_cast<double>(static_cast<std::int64_t>(windowRect_.right) - windowRect_.left)) - 2;
    // The tighter fit wins. For a 200 by 100 mm area in an 800 by 400 pixel window at 4 pixels per
    // millimetre, this gives min(400/100, 798/200) / 4 = 0.9975.
    const double scale = std::min(windowHeight / h, windowWidth / w) / pixelsPerMillimetre_;

    const Matrices saved = m_;
    // Z scale stays 1, and centring and pan are reset so the mapping starts from the world origin
    // before Recenter brings center under the window centre.
    m_.displayScale = Diagonal(scale, 1);
    m_.centerOut = IdentityMatrix();
    m_.centerBack = IdentityMatrix();
    m_.pan = IdentityMatrix();
    Recompose();
    Recenter(center);
    if (IsValid())
        displayScale_ = scale;
    else
        m_ = saved;
}

void TCADViewPort::SetWindowRect(const gdi::Rect& windowRect) {
    const Matrices saved = m_;
    // Taken under the old rectangle, so the same world point stays centred under the new one.
    const TCADPoint center = GetCenter();
    windowRect_ = windowRect;
    Recompose();
    if (!IsValid())
        m_ = saved;
    SetCenter(center);
}

void TCADViewPort::SetIdentityMapping() {
    m_.worldToDevice = IdentityMatrix();
    m_.deviceToWorld = IdentityMatrix();
}

TCADPoint TCADViewPort::WindowToWorld(const TPoint& point) const {
    return TransformPoint(CADPointFromPoint(point), m_.deviceToWorld);
}

TCADPoint TCADViewPort::DeviceToWorld(double x, double y) const {
    TCADPoint p = TransformPoint(MakeCADPoint(x, y), m_.deviceToWorld);
    p.Z = 0;
    return p;
}

TPoint TCADViewPort::WorldToWindow(const TCADPoint& point) const {
    const TCADPoint d = TransformPoint(point, m_.worldToDevice);
    return {RoundToDevice(d.X), RoundToDevice(d.Y)};
}

TCADPoint TCADViewPort::WorldToDevice(double x, double y, double z) const {
    return TransformPoint(MakeCADPoint3D(x, y, z), m_.worldToDevice);
}

double TCADViewPort::PixelsToWorld(int pixels) const {
    const TCADPoint a = DeviceToWorld(0, 0);
    const TCADPoint b = DeviceToWorld(pixels, 0);
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

std::int64_t TCADViewPort::WorldToPixels(double length) const {
    const TCADPoint a = WorldToDevice(0, 0, 0);
    const TCADPoint b = WorldToDevice(length, 0, 0);
    const double pixels = std::nearbyint(std::hypot(b.X - a.X, b.Y - a.Y));
    if (std::isnan(pixels))
        return 0;
    // Clamped so the cast stays defined for huge lengths; an infinite length clamps to the largest
    // value too.
    return static_cast<std::int64_t>(std::min(pixels, kInt64Max));
}

void TCADViewPort::Recompose() {
    const double h = static_cast<double>(GetWindowHeight());
    m_.worldToDevice = MultiplyMatrices({TranslateMatrix(0, h, 0), m_.pan, m_.centerOut, kFlipY, m_.rotation,
                                         m_.resolution, m_.displayScale, m_.centerBack});
    m_.deviceToWorld = InvertMatrix(m_.worldToDevice);
}

void TCADViewPort::ShiftPan(double dx, double dy) {
    m_.pan.M[3][0] -= dx;
    m_.pan.M[3][1] -= dy;
}

void TCADViewPort::Recenter(const TCADPoint& target) {
    const TCADPoint now = GetCenter();
    ShiftPan(target.X - now.X, target.Y - now.Y);
    Recompose();
}

template <typename Change>
TCADViewPort::Outcome TCADViewPort::ChangeAboutCenter(Change changeLinear) {
    const Matrices saved = m_;
    const TCADPoint center = GetCenter();
    m_.centerOut = TranslateMatrix(-center.X, -center.Y, 0);
    m_.centerBack = TranslateMatrix(center.X, center.Y, 0);
    changeLinear();
    Recompose();
    if (!IsValid()) {
        m_ = saved;
        return Outcome::Unusable;
    }
    // Panning the centre back is a second step that can fail on its own, which is why it has a
    // separate outcome.
    Recenter(center);
    if (!IsValid()) {
        m_ = saved;
        return Outcome::UnusableAfterRecentring;
    }
    return Outcome::Kept;
}

} // namespace zor
