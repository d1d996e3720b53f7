/*
 * Records drawing calls as enhanced-metafile records in an EmfRecordWriter held in memory. The
 * constructor checks the size and writes the header first. Each Do method drops its output once
 * the recording has ended, then calls an Ensure step and writes its record. The Ensure step
 * compares the wanted raster mode, transform, background, colours and selected objects with the
 * copy kept in written_ and selected_, and writes only the records that differ. End puts stock
 * objects back, which deletes every created object, writes the end record and patches the header's
 * totals. handlesInUse_ hands out the lowest freed handle, so handle numbers are reused.
 */
#include "gdi/EmfCanvas.h"

#include <QPointF>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zor::gdi {

namespace {

// Record types.
namespace Emr {
// The record type numbers passed to writer_.Begin, which opens each record with its type.
enum : std::uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    Eof = 14,
    SetPixelV = 15,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    MoveToEx = 27,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    LineTo = 54,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
    Polygon16 = 86,
    Polyline16 = 87,
    ExtCreatePen = 95,
    AlphaBlend = 114,
};
} // namespace Emr

namespace Stock {
// Stock objects have the high bit set, and SelectObject takes them in place of a handle, so they
// need no create or delete record.
enum : std::uint32_t {
    WhiteBrush = 0x80000000,
    NullBrush = 0x80000005,
    BlackPen = 0x80000007,
    NullPen = 0x80000008,
    SystemFont = 0x8000000D,
};
} // namespace Stock

namespace PenFlag {
// Pen style bits that PenBody combines: a dash style in the low bits, an end cap, and the
// geometric bit.
enum : std::uint32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    UserStyle = 7,
    EndCapSquare = 0x100,
    EndCapFlat = 0x200,
    Geometric = 0x10000,
};
} // namespace PenFlag

constexpr std::uint32_t kTransparent = 1, kOpaque = 2;
constexpr std::uint32_t kXorPen = 7, kCopyPen = 13;
constexpr std::uint32_t kAlternate = 1;
constexpr std::uint32_t kHalftone = 4;
constexpr std::uint32_t kAdvancedGraphics = 2;
constexpr std::uint32_t kEtoClipped = 4;
constexpr std::uint32_t kSrcCopy = 0x00CC0020, kSrcInvert = 0x00660046;
constexpr std::uint32_t kIdentity = 1; // MWT_IDENTITY
constexpr int kMaxStyleEntries = 16;   // what the pen record's readers accept
constexpr int kFaceNameUnits = 32;     // with the terminating zero
constexpr int kLogFontPanoseSize = 320;
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kTextHeaderSize = 76; // the text record up to its string
constexpr std::uint32_t kBitmapInfoSize = 40;
// 96 pixels per inch over 0.0254 m per inch is about 3779.5, written as the whole number 3780.
constexpr std::int32_t kPixelsPerMetre = 3780; // 96 per inch
// The reference device is a 96-ppi screen in whole steps of 480 pixels, which are exactly 127 mm.
constexpr long long kDeviceStep = 480, kDeviceStepMm = 127;

// Rounds up to whole steps: 1000 pixels gives (1000 + 479) / 480 = 3 steps, so the reference
// device is 1440 pixels and 381 mm.
long long DeviceSteps(long long pixels) {
    return (pixels + kDeviceStep - 1) / kDeviceStep;
}

// The negated comparisons send NaN to the minimum as well as any value at or past a bound. Callers
// pass results of floor or ceil, so the final truncating cast loses nothing.
std::int32_t ClampToInt(double value) {
    if (!(value > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(value < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Decides whether a poly record can use the 16-bit point form: both coordinates of the point must
// lie in -32768..32767.
bool FitsShort(Point p) {
    constexpr int lo = std::numeric_limits<std::int16_t>::min();
    constexpr int hi = std::numeric_limits<std::int16_t>::max();
    return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi;
}

QPointF ToPointF(Point p) {
    return QPointF(p.x, p.y);
}

// GDI's boxes are stored with their right and bottom edges included.
Rect InclusiveBox(const Rect& r) {
    // A box from 0,0 to 10,5 is stored as 0,0,9,4, so its right and bottom edges are the last
    // pixels inside it.
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

// Negative dash lengths count as zero. A pattern whose lengths add up to zero gives no entries,
// and PenBody then draws solid. {4,2,1} becomes {4,2,1,4,2,1}. Anything past 16 entries is cut
// off.
std::vector<std::uint32_t> StyleEntries(const std::vector<int>& pattern) {
    std::vector<std::uint32_t> entries;
    long long sum = 0;
    for (int length : pattern) {
        entries.push_back(static_cast<std::uint32_t>(std::max(length, 0)));
        sum += std::max(length, 0);
    }
    if (sum == 0)
        return {};
    // An odd pattern repeats with the roles swapped: spelled out, so no reader has to know.
    if (entries.size() % 2 != 0)
        entries.insert(entries.end(), entries.begin(), entries.end());
    if (entries.size() > kMaxStyleEntries)
        entries.resize(kMaxStyleEntries);
    return entries;
}

// Any style without a dashed counterpart here, including User and Null, falls to solid.
std::uint32_t StockStyle(PenStyle style) {
    switch (style) {
    case PenStyle::Dash: return PenFlag::Dash;
    case PenStyle::Dot: return PenFlag::Dot;
    case PenStyle::DashDot: return PenFlag::DashDot;
    case PenStyle::DashDotDot: return PenFlag::DashDotDot;
    default: return PenFlag::Solid;
    }
}

// One-pixel pens are cosmetic (one device pixel under any transform, stock
// dashes with background-filled gaps); wider pens are geometric, and the
// stock dashed styles draw solid there.
QByteArray PenBody(const Pen& pen) {
    // Widths of zero or below are written as one-pixel pens.
    const int width = std::max(pen.width, 1);
    const std::vector<std::uint32_t> entries =
        pen.style == PenStyle::User ? StyleEntries(pen.pattern) : std::vector<std::uint32_t>{};
    std::uint32_t style = entries.empty() ? PenFlag::Solid : PenFlag::UserStyle;
    // Width 1 with Dash and no user entries gives Dash. Width 3 with Dash gives only the geometric
    // bit, so the line is solid. A user pattern at width 3 gives UserStyle, the geometric bit and
    // any flat or square cap bit. Other caps add no cap bit.
    if (width == 1) {
        if (entries.empty())
            style = StockStyle(pen.style);
    } else {
        style |= PenFlag::Geometric;
        if (pen.cap == PenCap::Flat)
            style |= PenFlag::EndCapFlat;
        else if (pen.cap == PenCap::Square)
            style |= PenFlag::EndCapSquare;
    }
    // Only the record's body is built here. Select writes the handle in front of it and compares
    // these bytes to decide whether a new pen is needed.
    EmfRecordWriter body;
    body.Zeros(16); // no pattern bitmap: its offsets and sizes
    body.U32(style);
    body.U32(static_cast<std::uint32_t>(width));
    body.U32(0); // solid
    body.U32(ResolveColor(pen.color));
    body.U32(0); // hatch
    body.U32(static_cast<std::uint32_t>(entries.size()));
    for (std::uint32_t entry : entries)
        body.U32(entry);
    return body.Data();
}

// Callers turn BrushStyle::Clear into the stock null brush, so any style other than Solid that
// arrives here is treated as a hatch.
QByteArray BrushBody(const Brush& brush) {
    EmfRecordWriter body;
    const bool hatched = brush.style != BrushStyle::Solid;
    body.U32(hatched ? 2 : 0); // BS_HATCHED or BS_SOLID
    body.U32(ResolveColor(brush.color));
    // The hatch styles follow the brush styles' order from Horizontal on.
    body.U32(hatched ? static_cast<std::uint32_t>(brush.style) - static_cast<std::uint32_t>(BrushStyle::Horizontal)
                     : 0);
    return body.Data();
}

// Builds the fixed-size font body, which is padded with zeros to 320 bytes. Two equal fonts give
// equal bytes, so Select can skip creating the font again.
QByteArray FontBody(const Font& font) {
    EmfRecordWriter body;
    body.I32(font.height);
    body.I32(font.width);
    body.I32(font.escapement);
    body.I32(font.escapement); // orientation: the glyphs turn with the line
    body.I32(std::clamp(font.weight, 0, 1000));
    body.U8(font.italic ? 1 : 0);
    body.U8(font.underline ? 1 : 0);
    body.U8(font.strikeOut ? 1 : 0);
    body.U8(font.charset);
    body.Zeros(3); // default output and clip precision and quality
    // Only the low two bits, the pitch, are kept. Any higher bits are dropped.
    body.U8(font.pitch & 3);
    // At most 31 UTF-16 units are written, which leaves room for the terminating zero. If a
    // 40-unit name has a high surrogate as its 31st unit, 30 units are written and 4 bytes of
    // zeros follow.
    qsizetype units = std::min<qsizetype>(font.faceName.size(), kFaceNameUnits - 1);
    if (units > 0 && units < font.faceName.size() && font.faceName.at(units - 1).isHighSurrogate())
        --units; // never half a character
    for (qsizetype i = 0; i < units; ++i)
        body.U16(font.faceName.at(i).unicode());
    body.Zeros((kFaceNameUnits - units) * 2);
    // The fields before this point take 92 bytes, so 228 zero bytes follow.
    body.Zeros(kLogFontPanoseSize - body.Size()); // no full name, style, version or panose
    return body.Data();
}

// Bounds of points after the transform, widened by margin logical units, with the right and bottom included.
Rect BoundsAfter(const Transform& t, std::span<const QPointF> points, double margin) {
    // With no points the result is an empty inclusive box, right and bottom one below left and
    // top.
    if (points.empty())
        return {0, 0, -1, -1};
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (const QPointF& p : points) {
        const double x = p.x() * t.m11 + p.y() * t.m21 + t.dx;
        const double y = p.x() * t.m12 + p.y() * t.m22 + t.dy;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // A margin in logical units can move a device coordinate by at most margin times the larger
    // sum of absolute matrix entries. Under a uniform scale of 2, a margin of 3 grows the box by 6
    // on every side.
    const double grow = margin * std::max(std::abs(t.m11) + std::abs(t.m21), std::abs(t.m12) + std::abs(t.m22));
    // Rounding outward with floor and ceil keeps every transformed point inside the box.
    return {ClampToInt(std::floor(left - grow)), ClampToInt(std::floor(top - grow)),
            ClampToInt(std::ceil(right + grow)), ClampToInt(std::ceil(bottom + grow))};
}

} // namespace

EmfCanvas::EmfCanvas(int width, int height, EmfFrameScale frameScale)
    : width_(width), height_(height), frameScale_(frameScale) {
    // The scale limits also keep FrameUnits free of division by zero and of a zero numerator.
    constexpr long long most = std::numeric_limits<std::int32_t>::max();
    if (width < 1 || height < 1)
        throw CanvasError("A metafile picture needs at least one pixel each way");
    if (frameScale.pixels < 1 || frameScale.millimetres < 1 || frameScale.pixels > most ||
        frameScale.millimetres > most)
        throw CanvasError("A metafile frame needs a scale above zero");
    // FrameUnits answers with the long long maximum when the product would be too large, so that
    // case is rejected here too. The step checks keep the header's reference sizes within 32 bits.
    if (FrameUnits(width) > most || FrameUnits(height) > most || DeviceSteps(width) * kDeviceStep > most ||
        DeviceSteps(height) * kDeviceStep > most)
        throw CanvasError("The picture is too large for a metafile");
    // Handle 0 stands for the metafile itself, so NewHandle never hands it out. The header must be
    // the first record written.
    handlesInUse_.push_back(true);
    WriteHeader();
}

EmfCanvas::~EmfCanvas() = default;

// Hundredths of a millimetre, rounded.
long long EmfCanvas::FrameUnits(long long pixels) const {
    // With the default 960 pixels to 254 mm, 96 pixels gives (96 × 25400 + 480) / 960 = 2540, that
    // is 25.40 mm.
    const long long den = frameScale_.pixels;
    const long long num = 100 * frameScale_.millimetres;
    // This guard keeps pixels × num within 32 bits, so the result fits the header's 32-bit frame
    // fields.
    if (pixels > std::numeric_limits<std::int32_t>::max() / num)
        return std::numeric_limits<long long>::max();
    return (pixels * num + den / 2) / den;
}

// The frame is stored inclusive in hundredths of a millimetre. The reference device is written in
// pixels, in millimetres and then in micrometres, and all three come from the same whole steps. A
// width of 1000 gives 1440 pixels, 381 mm and 381000 µm, which is exactly 96 per inch.
void EmfCanvas::WriteHeader() {
    const long long stepsX = DeviceSteps(width_);
    const long long stepsY = DeviceSteps(height_);
    writer_.Begin(Emr::Header);
    writer_.Rect({0, 0, width_ - 1, height_ - 1});
    writer_.Rect({0, 0, static_cast<int>(FrameUnits(width_) - 1), static_cast<int>(FrameUnits(height_) - 1)});
    // The signature sits at offset 40, after type, size, bounds and frame. The size, record count
    // and handle count that follow sit at offsets 48, 52 and 56, which End patches.
    writer_.U32(0x464D4520); // " EMF"
    writer_.U32(0x10000);
    writer_.Zeros(4 + 4 + 4); // total size, record count, handle count: filled in at the end
    writer_.Zeros(4 + 4 + 4); // no description, no palette
    writer_.I32(static_cast<std::int32_t>(stepsX * kDeviceStep));
    writer_.I32(static_cast<std::int32_t>(stepsY * kDeviceStep));
    writer_.I32(static_cast<std::int32_t>(stepsX * kDeviceStepMm));
    writer_.I32(static_cast<std::int32_t>(stepsY * kDeviceStepMm));
    writer_.Zeros(4 + 4 + 4); // no pixel format, no OpenGL
    writer_.I32(static_cast<std::int32_t>(stepsX * kDeviceStepMm * 1000));
    writer_.I32(static_cast<std::int32_t>(stepsY * kDeviceStepMm * 1000));
    writer_.End();
}

// Every kind still holding a created object gets its stock default selected. Through Select this
// writes the DeleteObject for that object, so no created object outlives the recording. The size
// is patched after the end record is written, so the total counts that record.
bool EmfCanvas::End() {
    if (ended_)
        return false;
    constexpr std::uint32_t defaults[ObjectKinds] = {Stock::BlackPen, Stock::WhiteBrush, Stock::SystemFont};
    for (int kind = 0; kind < ObjectKinds; ++kind) {
        if (selected_[kind].handle != 0)
            Select(static_cast<ObjectKind>(kind), {defaults[kind], {}});
    }
    writer_.Begin(Emr::Eof);
    writer_.U32(0);  // no palette entries
    writer_.U32(16); // where they would start
    writer_.U32(20); // this record's size
    writer_.End();
    writer_.PatchU32(48, static_cast<std::uint32_t>(writer_.Size()));
    writer_.PatchU32(52, writer_.RecordCount());
    // handlesInUse_ never shrinks, so this is one more than the highest handle ever used.
    writer_.PatchU32(56, static_cast<std::uint32_t>(handlesInUse_.size())); // and the reserved zero after it
    ended_ = true;
    return true;
}

// A second call finds the recording ended and leaves it as it is. The reference stays tied to this
// canvas.
const QByteArray& EmfCanvas::Bytes() {
    End();
    return writer_.Data();
}

// QSaveFile writes to a temporary file. Only commit replaces the target, and cancelWriting after a
// short write keeps the commit from happening.
void EmfCanvas::SaveToFile(const QString& fileName) {
    const QByteArray& bytes = Bytes();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw CanvasError("Cannot write the metafile " + fileName.toStdString() + ": " +
                          file.errorString().toStdString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw CanvasError("Cannot write the metafile " + fileName.toStdString() + ": " + error.toStdString());
    }
    if (!file.commit())
        throw CanvasError("Cannot write the metafile " + fileName.toStdString() + ": " +
                          file.errorString().toStdString());
}

void EmfCanvas::StateChanged(StateItem /*item*/) {
    // Nothing to do: the state is written when output first needs it.
}

// The first call for any item always writes a record, because an empty optional never equals a
// value. Setting the text colour to the same value twice writes one record.
void EmfCanvas::SetValue(std::optional<std::uint32_t>& written, std::uint32_t type, std::uint32_t value) {
    if (written == value)
        return;
    writer_.Begin(type);
    writer_.U32(value);
    writer_.End();
    written = value;
}

// Takes the lowest freed slot above 0. With slots {in use, in use, free, in use} it returns 2, and
// with none free it appends, so the result is always at least 1.
std::uint32_t EmfCanvas::NewHandle() {
    const auto free = std::find(handlesInUse_.begin() + 1, handlesInUse_.end(), false);
    const auto index = static_cast<std::uint32_t>(free - handlesInUse_.begin());
    if (free == handlesInUse_.end())
        handlesInUse_.push_back(true);
    else
        *free = true;
    return index;
}

// Equal descriptions cover equal body bytes, so redrawing with an unchanged pen writes nothing. A
// stock object keeps handle at 0 and is selected by its stock index. The new object is created and
// selected before the old one is deleted.
void EmfCanvas::Select(ObjectKind kind, const ObjectDesc& desc) {
    Selection& selection = selected_[kind];
    if (selection.desc == desc)
        return;
    static constexpr std::uint32_t createTypes[ObjectKinds] = {Emr::ExtCreatePen, Emr::CreateBrushIndirect,
                                                               Emr::ExtCreateFontIndirectW};
    std::uint32_t handle = 0;
    if (desc.stock == 0) {
        handle = NewHandle();
        writer_.Begin(createTypes[kind]);
        writer_.U32(handle);
        writer_.Append(desc.body.constData(), desc.body.size());
        writer_.End();
    }
    writer_.Begin(Emr::SelectObject);
    writer_.U32(handle != 0 ? handle : desc.stock);
    writer_.End();
    // The replaced object goes only now that it is no longer selected.
    if (selection.handle != 0) {
        writer_.Begin(Emr::DeleteObject);
        writer_.U32(selection.handle);
        writer_.End();
        // The freed slot can be handed out again by the next NewHandle.
        handlesInUse_[selection.handle] = false;
    }
    selection = {desc, handle};
}

// The viewport origin is folded into the translation, so the recorded world transform maps logical
// points straight to device pixels. An identity world transform with the origin at 10,20 gives dx
// 10 and dy 20, which is no longer the identity.
Transform EmfCanvas::DeviceTransform() const {
    Transform t = GetWorldTransform();
    t.dx += GetViewportOrigin().x;
    t.dy += GetViewportOrigin().y;
    return t;
}

void EmfCanvas::EnsureCommon() {
    SetValue(written_.rop2, Emr::SetRop2, GetRasterMode() == RasterMode::Xor ? kXorPen : kCopyPen);
    const Transform t = DeviceTransform();
    if (written_.transform == t)
        return;
    // The identity case uses the modify record in its identity mode. The six matrix values are
    // still written, because the record's layout includes them.
    const bool identity = t == Transform{};
    writer_.Begin(identity ? Emr::ModifyWorldTransform : Emr::SetWorldTransform);
    for (double value : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy})
        writer_.F32(static_cast<float>(value));
    if (identity)
        writer_.U32(kIdentity);
    writer_.End();
    written_.transform = t;
    // After a change of transform, the next DoLine writes a MoveToEx even if the logical point is
    // the same.
    written_.position.reset(); // the current position is kept in device terms
}

// When stroke is false the previously selected pen is left in place. DoFillRect then selects the
// null pen itself.
void EmfCanvas::EnsureShape(bool stroke, bool fill) {
    EnsureCommon();
    // Hatch gaps and the gaps of dashed one-pixel pens take the background.
    SetValue(written_.bkMode, Emr::SetBkMode, GetBackgroundMode() == BackgroundMode::Opaque ? kOpaque : kTransparent);
    SetValue(written_.bkColor, Emr::SetBkColor, ResolveColor(GetBackgroundColor()));
    const Pen& pen = GetPen();
    if (stroke)
        Select(PenObject, pen.style == PenStyle::Null ? ObjectDesc{Stock::NullPen, {}} : ObjectDesc{0, PenBody(pen)});
    if (fill) {
        const Brush& brush = GetBrush();
        Select(BrushObject,
               brush.style == BrushStyle::Clear ? ObjectDesc{Stock::NullBrush, {}} : ObjectDesc{0, BrushBody(brush)});
        SetValue(written_.polyFillMode, Emr::SetPolyFillMode, kAlternate);
    }
}

// The font is handed to Select on every call, but Select writes nothing while the font's body
// bytes are unchanged. Only the horizontal and vertical alignment bits are recorded.
void EmfCanvas::EnsureText(unsigned align) {
    EnsureCommon();
    Select(FontObject, {0, FontBody(GetFont())});
    SetValue(written_.textColor, Emr::SetTextColor, ResolveColor(GetTextColor()));
    SetValue(written_.bkMode, Emr::SetBkMode, GetBackgroundMode() == BackgroundMode::Opaque ? kOpaque : kTransparent);
    SetValue(written_.bkColor, Emr::SetBkColor, ResolveColor(GetBackgroundColor()));
    SetValue(written_.textAlign, Emr::SetTextAlign, align & (TextAlign::HorizontalMask | TextAlign::VerticalMask));
}

Rect EmfCanvas::DeviceBounds(std::span<const Point> points, int margin) const {
    std::vector<QPointF> corners;
    corners.reserve(points.size());
    for (const Point& p : points)
        corners.push_back(ToPointF(p));
    return BoundsAfter(DeviceTransform(), corners, margin);
}

void EmfCanvas::WriteBoxRecord(std::uint32_t type, const Rect& box) {
    writer_.Begin(type);
    writer_.Rect(InclusiveBox(box));
    writer_.End();
}

// The 28 fixed bytes are type, size, bounds and count. Room is checked before anything is written.
// Bounds grow by half the pen width rounded up, so a width-5 pen grows them by 3 and a width-1 pen
// by 1.
void EmfCanvas::WritePoly(std::uint32_t type16, std::uint32_t type32, std::span<const Point> points) {
    const bool small = std::all_of(points.begin(), points.end(), FitsShort);
    writer_.CheckRoom(28 + static_cast<std::uint64_t>(points.size()) * (small ? 4 : 8));
    const Rect bounds = DeviceBounds(points, (std::max(GetPen().width, 1) + 1) / 2);
    writer_.Begin(small ? type16 : type32);
    writer_.Rect(bounds);
    writer_.U32(static_cast<std::uint32_t>(points.size()));
    for (const Point& p : points) {
        if (small) {
            // A negative coordinate keeps its two's-complement bits, so -1 is stored as 0xFFFF and
            // read back as -1 in the 16-bit form.
            writer_.U16(static_cast<std::uint16_t>(p.x));
            writer_.U16(static_cast<std::uint16_t>(p.y));
        } else {
            writer_.Point(p);
        }
    }
    writer_.End();
}

// Only the common state is needed, because the colour travels in the record itself.
void EmfCanvas::DoSetPixel(Point point, Color color) {
    if (!Active())
        return;
    EnsureCommon();
    writer_.Begin(Emr::SetPixelV);
    writer_.Point(point);
    writer_.U32(ResolveColor(color));
    writer_.End();
}

void EmfCanvas::DoLine(Point from, Point to) {
    if (!Active() || GetPen().style == PenStyle::Null)
        return;
    EnsureShape(true, false);
    // A line that starts where the last LineTo ended needs no MoveToEx, so a chain of connected
    // lines writes one LineTo each.
    if (written_.position != from) {
        writer_.Begin(Emr::MoveToEx);
        writer_.Point(from);
        writer_.End();
    }
    writer_.Begin(Emr::LineTo);
    writer_.Point(to);
    writer_.End();
    written_.position = to;
}

void EmfCanvas::DoPolyline(std::span<const Point> points) {
    if (!Active() || points.size() < 2 || GetPen().style == PenStyle::Null)
        return;
    EnsureShape(true, false);
    WritePoly(Emr::Polyline16, Emr::Polyline, points);
}

// A polygon with a null pen is still drawn, because its fill may show.
void EmfCanvas::DoPolygon(std::span<const Point> points) {
    if (!Active() || points.size() < 2)
        return;
    EnsureShape(true, true);
    WritePoly(Emr::Polygon16, Emr::Polygon, points);
}

void EmfCanvas::DoRectangle(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    EnsureShape(true, true);
    WriteBoxRecord(Emr::Rectangle, r);
}

// Clear brushes draw nothing here. Once the brush is set, the null pen is selected so that only
// the fill is drawn.
void EmfCanvas::DoFillRect(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1 || GetBrush().style == BrushStyle::Clear)
        return;
    EnsureShape(false, true);
    Select(PenObject, {Stock::NullPen, {}});
    // A polygon fills up to its right and bottom edges but not over them, as the box asks.
    const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    WritePoly(Emr::Polygon16, Emr::Polygon, corners);
}

void EmfCanvas::DoEllipse(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    EnsureShape(true, true);
    WriteBoxRecord(Emr::Ellipse, r);
}

void EmfCanvas::DoArc(ArcKind kind, const Rect& box, Point start, Point end) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1 || (kind == ArcKind::Arc && GetPen().style == PenStyle::Null))
        return;
    // An open arc is stroked only, so its brush is not touched. Chords and pies are also filled.
    EnsureShape(true, kind != ArcKind::Arc);
    writer_.Begin(kind == ArcKind::Pie ? Emr::Pie : kind == ArcKind::Chord ? Emr::Chord : Emr::Arc);
    // The start and end points go in unchanged, and only the box is made inclusive.
    writer_.Rect(InclusiveBox(r));
    writer_.Point(start);
    writer_.Point(end);
    writer_.End();
}

// The string is padded to 4 bytes, so 3 units take 6 bytes padded to 8. Room is checked for the
// header, the string and 4 bytes of advance per unit before anything is written.
void EmfCanvas::WriteTextLine(Point point, const QString& text, unsigned align, const Rect* clip) {
    EnsureText(align);
    const QFontMetrics& metrics = Metrics();
    const auto units = static_cast<std::uint64_t>(text.size());
    const std::uint64_t stringBytes = (units * 2 + 3) & ~std::uint64_t{3};
    writer_.CheckRoom(kTextHeaderSize + stringBytes + units * 4);

    // The cell, placed by the alignment and turned by the escapement, for the record's bounds.
    const double width = metrics.horizontalAdvance(text);
    const unsigned h = align & TextAlign::HorizontalMask;
    const unsigned v = align & TextAlign::VerticalMask;
    const double x0 = h == TextAlign::Center ? -width / 2 : h == TextAlign::Right ? -width : 0;
    // Top alignment leaves the cell at the reference point. Baseline raises it by the ascent, and
    // Bottom by the full height.
    const double y0 = v == TextAlign::Baseline ? -metrics.ascent() : v == TextAlign::Bottom ? -metrics.height() : 0;
    // The escapement is in tenths of a degree. The sine is subtracted because y grows downward, so
    // 900 turns the corner at width,0 to x, y − width and the text runs upward.
    const double angle = GetFont().escapement / 10.0 * std::numbers::pi / 180.0;
    std::vector<QPointF> corners;
    for (const QPointF& c : {QPointF(x0, y0), QPointF(x0 + width, y0), QPointF(x0, y0 + metrics.height()),
                             QPointF(x0 + width, y0 + metrics.height())}) {
        corners.emplace_back(point.x + c.x() * std::cos(angle) + c.y() * std::sin(angle),
                             point.y - c.x() * std::sin(angle) + c.y() * std::cos(angle));
    }

    writer_.Begin(Emr::ExtTextOutW);
    // The bounds are taken in device pixels from the four turned corners of the cell.
    writer_.Rect(BoundsAfter(DeviceTransform(), corners, 0));
    writer_.U32(kAdvancedGraphics);
    writer_.F32(0); // the scales only count in the compatible mode
    writer_.F32(0);
    writer_.Point(point);
    writer_.U32(static_cast<std::uint32_t>(units));
    // The string starts right after the 76-byte header, and the advances start after the padded
    // string.
    writer_.U32(kTextHeaderSize);
    writer_.U32(clip ? kEtoClipped : 0);
    writer_.Rect(clip ? clip->Normalized() : Rect{});
    writer_.U32(static_cast<std::uint32_t>(kTextHeaderSize + stringBytes));
    for (QChar c : text)
        writer_.U16(c.unicode());
    writer_.Zeros(static_cast<qsizetype>(stringBytes - units * 2));
    // The advance of each character as measured here, so the text keeps its
    // length wherever it is played; a surrogate pair's goes with its first half.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        writer_.U32(static_cast<std::uint32_t>(std::max(0, metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1)))));
        if (pair) {
            writer_.U32(0);
            ++i;
        }
    }
    writer_.End();
}

void EmfCanvas::DoTextOut(Point point, const QString& text) {
    if (!Active() || !HasTextSize() || text.isEmpty())
        return;
    WriteTextLine(point, text, GetTextAlign(), nullptr);
}

// The lines were laid out beforehand. Each non-empty line is drawn from its own top-left corner
// and clipped to the box unless NoClip is set.
void EmfCanvas::DoDrawText(const Rect& box, const QString& /*text*/, unsigned flags, const TextBlock& block) {
    if (!Active())
        return;
    const bool clip = !(flags & DrawTextFlag::NoClip);
    for (const TextLine& line : block.lines) {
        if (!line.text.isEmpty())
            WriteTextLine({line.left, line.top}, line.text, TextAlign::Left | TextAlign::Top, clip ? &box : nullptr);
    }
}

void EmfCanvas::DoDrawImage(const QImage& image, const Rect& box, int alpha) {
    const Rect r = box.Normalized();
    // A constant opacity of 0 draws nothing.
    if (!Active() || image.isNull() || alpha == 0 || r.Width() < 1 || r.Height() < 1)
        return;
    // Opaque pictures as 24-bit rows; pictures with their own alpha or a constant
    // opacity as premultiplied 32-bit rows blended over what is there.
    const bool blend = alpha < 255 || image.hasAlphaChannel();
    const int bytesPerPixel = blend ? 4 : 3;
    // Rows are padded to 4 bytes, so a 5-pixel row at 3 bytes a pixel takes 16 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(image.width()) * bytesPerPixel + 3) & ~std::uint64_t{3};
    const std::uint64_t bitsBytes = rowBytes * static_cast<std::uint64_t>(image.height());
    // The two record types have fixed parts of different sizes, and the bitmap header and bits
    // follow straight after either one.
    const std::uint32_t fixedSize = blend ? 108 : 80;
    writer_.CheckRoom(fixedSize + kBitmapInfoSize + bitsBytes);

    EnsureCommon();
    SetValue(written_.stretchMode, Emr::SetStretchBltMode, kHalftone);
    const QImage pixels = image.convertToFormat(blend ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // All four corners are needed, because under rotation or shear any one of them can be the
    // extreme.
    const Point corners[] = {{r.left, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.right, r.top}};
    const Rect bounds = DeviceBounds(corners, 0);
    const auto bitsOffset = fixedSize + kBitmapInfoSize;

    writer_.Begin(blend ? Emr::AlphaBlend : Emr::StretchDIBits);
    writer_.Rect(bounds);
    writer_.I32(r.left);
    writer_.I32(r.top);
    if (blend) {
        writer_.I32(r.Width());
        writer_.I32(r.Height());
        writer_.U8(0); // source over
        writer_.U8(0);
        // The constant opacity is applied on top of the source's own alpha, when the source has
        // one.
        writer_.U8(static_cast<std::uint8_t>(alpha));
        writer_.U8(image.hasAlphaChannel() ? 1 : 0); // the source's own alpha counts
        writer_.I32(0);
        writer_.I32(0);
        for (float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) // the source's transform
            writer_.F32(value);
        writer_.U32(0); // the source's background
        writer_.U32(0); // colours given as RGB
        writer_.U32(fixedSize);
        writer_.U32(kBitmapInfoSize);
        writer_.U32(bitsOffset);
        writer_.U32(static_cast<std::uint32_t>(bitsBytes));
        writer_.I32(image.width());
        writer_.I32(image.height());
    } else {
        writer_.I32(0);
        writer_.I32(0);
        writer_.I32(image.width());
        writer_.I32(image.height());
        writer_.U32(fixedSize);
        writer_.U32(kBitmapInfoSize);
        writer_.U32(bitsOffset);
        writer_.U32(static_cast<std::uint32_t>(bitsBytes));
        writer_.U32(0); // colours given as RGB
        // In Xor raster mode the bits are combined with what is already there by source invert.
        writer_.U32(GetRasterMode() == RasterMode::Xor ? kSrcInvert : kSrcCopy);
        writer_.I32(r.Width());
        writer_.I32(r.Height());
    }
    writer_.U32(kBitmapInfoSize);
    writer_.I32(image.width());
    writer_.I32(image.height()); // positive: the bottom row first
    writer_.U16(1);
    writer_.U16(static_cast<std::uint16_t>(bytesPerPixel * 8));
    writer_.U32(0); // uncompressed
    writer_.U32(static_cast<std::uint32_t>(bitsBytes));
    writer_.I32(kPixelsPerMetre);
    writer_.I32(kPixelsPerMetre);
    writer_.U32(0);
    writer_.U32(0);
    // The row buffer is zeroed once. The loop writes only pixel bytes, so the padding at the end
    // of each row stays zero.
    QByteArray row(static_cast<qsizetype>(rowBytes), '\0');
    // Rows go from the bottom up to match the positive height, with blue first in each pixel, then
    // green, red and the premultiplied alpha when blending.
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        char* out = row.data();
        for (int x = 0; x < pixels.width(); ++x) {
            *out++ = static_cast<char>(qBlue(source[x]));
            *out++ = static_cast<char>(qGreen(source[x]));
            *out++ = static_cast<char>(qRed(source[x]));
            if (blend)
                *out++ = static_cast<char>(qAlpha(source[x]));
        }
        writer_.Append(row.constData(), row.size());
    }
    writer_.End();
}

} // namespace zor::gdi
