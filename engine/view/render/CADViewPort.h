#pragma once

#include "gdi/Geometry.h"
#include "model/math/CADMatrix.h"
#include "model/math/CADTypes.h"

#include <cstdint>

namespace zor {

// Maps world millimetres (Y up) to the pixels of one window or device
// rectangle (Y down) and back. Plain arithmetic, so it serves the screen,
// printers and pictures alike.
//
// The mapping is a chain of matrices; every change is tried on the chain and
// rolled back when the result is unusable (a non-finite matrix, or a display
// scale outside the port's range), so the view keeps its previous picture.
// Changes of scale and rotation keep the world point under the window centre
// in place.
class TCADViewPort {
public:
    // A window keeps the user's zoom within (0.01, 50). A port made for one
    // picture fitted to what it shows takes any scale above 0 whose mapping
    // stays finite: a sheet frame must still fit whole into a small icon, and
    // a tiny symbol fill a large picture.
    enum class ZoomRange {
        Window,
        Picture
    };

    // On screens and pictures one millimetre is 4 pixels at display scale 1,
    // whatever the resolution; with useDeviceResolution (printing) it is
    // pixelsPerInch / 25.4 pixels. pixelsPerInch 0 takes the screen's; a
    // negative one throws std::invalid_argument.
    TCADViewPort(const gdi::Rect& windowRect, bool useDeviceResolution, int pixelsPerInch,
                 ZoomRange range = ZoomRange::Window);

    // The world point under the centre of the window rectangle.
    TCADPoint GetCenter() const;
    double GetDisplayScale() const { return displayScale_; }
    // Millimetres per device pixel.
    double GetDisplayZoom() const;
    double GetRotation() const { return rotation_; }
    const gdi::Rect& GetWindowRect() const { return windowRect_; }
    std::int64_t GetWindowHeight() const;
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }
    bool IsValid() const;
    const TCADMatrix& GetWorldToDeviceMatrix() const { return m_.worldToDevice; }
    const TCADMatrix& GetDeviceToWorldMatrix() const { return m_.deviceToWorld; }

    // Moves the visible area by (dx, dy) millimetres; false when rolled back.
    bool Pan(double dx, double dy);
    void SetCenter(const TCADPoint& center);
    void SetDisplayScale(double scale);
    // Multiplies the scale by factor, or divides it when zoomOut. False only
    // when the new scale itself is unusable.
    bool ZoomBy(bool zoomOut, double factor);
    // Radians, counter-clockwise.
    void SetRotation(double angle);
    // Fits the world rectangle of this centre and size into the window; a zero
    // width or height counts as 1 mm.
    void ZoomToWindow(const TCADPoint& center, double width, double height);
    // Keeps the world centre. The new rectangle stays even when the mapping
    // over it is unusable.
    void SetWindowRect(const gdi::Rect& windowRect);
    // World and device coincide, for marks whose points are already pixels.
    // Any later change recomposes the usual mapping.
    void SetIdentityMapping();

    TCADPoint WindowToWorld(const TPoint& point) const;
    // Z is 0.
    TCADPoint DeviceToWorld(double x, double y) const;
    // Rounded halves to even and clamped to the int range.
    TPoint WorldToWindow(const TCADPoint& point) const;
    // Unrounded device X and Y.
    TCADPoint WorldToDevice(double x, double y, double z) const;
    // Lengths along any direction, so they hold at every rotation.
    double PixelsToWorld(int pixels) const;
    std::int64_t WorldToPixels(double length) const;

private:
    struct Matrices {
        TCADMatrix centerOut;
        TCADMatrix centerBack;
        TCADMatrix pan;
        TCADMatrix rotation;
        TCADMatrix displayScale;
        TCADMatrix resolution;
        TCADMatrix worldToDevice;
        TCADMatrix deviceToWorld;
    };
    enum class Outcome {
        Unusable,
        UnusableAfterRecentring,
        Kept
    };

    void Recompose();
    void ShiftPan(double dx, double dy);
    // Pans so that target lies under the window centre again.
    void Recenter(const TCADPoint& target);
    // Applies changeLinear about the current centre, re-centres, and rolls
    // back unless both steps leave a usable mapping.
    template <typename Change>
    Outcome ChangeAboutCenter(Change changeLinear);

    gdi::Rect windowRect_;
    double rotation_ = 0;
    double displayScale_ = 1;
    double pixelsPerMillimetre_ = 4;
    double smallestScale_;
    double largestScale_;
    bool printing_ = false;
    Matrices m_;
};

} // namespace zor
