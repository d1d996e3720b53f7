#pragma once

#include "gdi/Canvas.h"
#include "gdi/EmfRecordWriter.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zor::gdi {

// How many pixels make how many millimetres in a metafile's frame, the size
// readers place the picture at.
struct EmfFrameScale {
    long long pixels = 960;
    long long millimetres = 254; // a 96-ppi screen
};

// Records the drawing as an enhanced metafile in memory, for pictures and the
// clipboard: a picture of the given size in pixels, at 96 per inch unless the
// frame is given another scale. State is
// written lazily, just before the first output that uses it, and each pen,
// brush or font object is deleted once another replaces it, so the handle
// table stays small whatever the painting code selects.
class EmfCanvas : public Canvas {
public:
    // Throws CanvasError for a size below one pixel or too large for the format.
    EmfCanvas(int width, int height, EmfFrameScale frameScale = {});
    ~EmfCanvas() override;

    DeviceCaps GetDeviceCaps() const override { return DeviceCaps::Screen(width_, height_); }

    // Finishes the metafile (its objects deleted, the end record written, the
    // header completed); later output is dropped. Returns false when already ended.
    bool End();
    // The finished metafile; ends the recording first.
    const QByteArray& Bytes();
    // Ends the recording and writes the metafile through a temporary file beside
    // the target that then replaces it, so a failed save leaves an existing file
    // as it was. Throws CanvasError on failure.
    void SaveToFile(const QString& fileName);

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
    enum ObjectKind {
        PenObject,
        BrushObject,
        FontObject,
        ObjectKinds
    };

    // What a selected object stands for: a stock object, or the body of the
    // record that created it (compared to avoid creating the same object again).
    struct ObjectDesc {
        std::uint32_t stock = 0; // stock object index with its high bit, or 0
        QByteArray body;
        bool operator==(const ObjectDesc&) const = default;
    };
    struct Selection {
        std::optional<ObjectDesc> desc; // unknown until first selected
        std::uint32_t handle = 0;       // our handle while one of ours is selected
    };
    // The state the recorded records have set so far (unknown until first written).
    struct Written {
        std::optional<std::uint32_t> rop2, bkMode, bkColor, textColor, textAlign, polyFillMode, stretchMode;
        std::optional<Transform> transform;
        std::optional<Point> position;
    };

    bool Active() const { return !ended_; }
    void WriteHeader();
    void SetValue(std::optional<std::uint32_t>& written, std::uint32_t type, std::uint32_t value);
    void Select(ObjectKind kind, const ObjectDesc& desc);
    std::uint32_t NewHandle();
    void EnsureCommon();
    void EnsureShape(bool stroke, bool fill);
    void EnsureText(unsigned align);
    Transform DeviceTransform() const;
    Rect DeviceBounds(std::span<const Point> points, int margin) const;
    void WriteBoxRecord(std::uint32_t type, const Rect& box);
    void WritePoly(std::uint32_t type16, std::uint32_t type32, std::span<const Point> points);
    void WriteTextLine(Point point, const QString& text, unsigned align, const Rect* clip);

    long long FrameUnits(long long pixels) const;

    int width_;
    int height_;
    EmfFrameScale frameScale_;
    EmfRecordWriter writer_;
    std::array<Selection, ObjectKinds> selected_{};
    std::vector<bool> handlesInUse_; // index 0 stands for the metafile itself
    Written written_;
    bool ended_ = false;
};

} // namespace zor::gdi
