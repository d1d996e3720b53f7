/*
 * Tests the enhanced metafile canvas by reading back the bytes it writes. Records walks the stream
 * by each record's type and size, and OfType and OnlyBody pick records out of it. The tests then
 * read little-endian fields at fixed offsets to check the header, handle use, pens, brushes, point
 * forms, transforms, text, images, ending and saving. DrawSample draws one of each kind of output,
 * both for the structural test and for an optional conversion to SVG by an outside tool.
 */
#include "gdi/EmfCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace zor::gdi {
namespace {

// Record types the tests look for.
enum : std::uint32_t {
    kHeader = 1,
    kPolyline = 4,
    kEof = 14,
    kSetRop2 = 20,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kPie = 47,
    kLineTo = 54,
    kStretchDIBits = 81,
    kCreateFont = 82,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kCreatePen = 95,
    kAlphaBlend = 114,
};

// Holds a record's type, its byte offset in the stream and its size in bytes, header included.
struct Record {
    std::uint32_t type = 0;
    qsizetype offset = 0;
    std::uint32_t size = 0;
};

// Reads four bytes little-endian, building the value from the highest byte down, so the bytes 01
// 02 00 00 give 0x0201.
std::uint32_t U32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

std::int32_t I32(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

// Reads two bytes little-endian and sign-extends them through int16, so the bytes 00 80 give
// -32768.
std::int16_t I16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                     static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

// Reads the given number of UTF-16 code units; a surrogate pair counts as two units.
QString Utf16(const QByteArray& bytes, qsizetype at, qsizetype units) {
    QString text;
    for (qsizetype i = 0; i < units; ++i)
        text.append(QChar(static_cast<char16_t>(static_cast<std::uint16_t>(I16(bytes, at + 2 * i)))));
    return text;
}

// Walks the records; stops (with a failure) at a size that does not fit.
std::vector<Record> Records(const QByteArray& bytes) {
    std::vector<Record> records;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const Record r{U32(bytes, at), at, U32(bytes, at + 4)};
        // A record needs at least its 8-byte type and size. A size below 8, or one that runs past
        // the end, stops the walk, because no later record could be found from it.
        if (r.size < 8 || r.size > bytes.size() - at) {
            ADD_FAILURE() << "record at " << at << " has size " << r.size;
            break;
        }
        records.push_back(r);
        at += r.size;
    }
    // A stream that ends with a few bytes too short to make another record also fails here.
    EXPECT_EQ(at, bytes.size());
    return records;
}

std::vector<Record> OfType(const std::vector<Record>& records, std::uint32_t type) {
    std::vector<Record> result;
    for (const Record& r : records)
        if (r.type == type)
            result.push_back(r);
    return result;
}

// Makes a 3 x 2 picture: blue, with red at the top left and green at the bottom right. In the
// alpha version that green is fully transparent.
QImage Checker(bool withAlpha) {
    QImage image(3, 2, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, withAlpha ? qRgba(0, 255, 0, 0) : qRgb(0, 255, 0));
    return image;
}

// Something of every kind the painter draws.
void DrawSample(Canvas& canvas) {
    // A wide, flat-ended pen with a user pattern needs a geometric pen record that carries its
    // pattern.
    canvas.SetPen(
        {.color = Rgb(0, 0, 255), .width = 4, .style = PenStyle::User, .cap = PenCap::Flat, .pattern = {12, 6}});
    const Point zigzag[] = {{10, 10}, {60, 40}, {110, 10}, {160, 40}};
    canvas.Polyline(zigzag);
    canvas.SetPen({.color = Rgb(200, 0, 0), .width = 2});
    canvas.SetBrush({.color = Rgb(255, 255, 0)});
    canvas.Ellipse({200, 10, 300, 70});
    canvas.SetBrush({.color = Rgb(0, 128, 0), .style = BrushStyle::DiagCross});
    canvas.Rectangle({10, 60, 90, 110});
    canvas.SetPen({.style = PenStyle::Dash});
    const Point triangle[] = {{120, 110}, {170, 60}, {190, 110}};
    canvas.Polygon(triangle);
    canvas.Pie({200, 80, 260, 140}, {260, 110}, {230, 80});
    canvas.MoveTo({10, 130});
    canvas.LineTo({300, 130});
    canvas.SetFont({.faceName = "Arial", .height = -16, .escapement = 0});
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetTextColor(Rgb(128, 0, 128));
    canvas.TextOut({10, 140}, "Hello EMF");
    canvas.SetFont({.faceName = "宋体", .height = -14, .escapement = 450, .charset = Charset::Gb2312});
    canvas.TextOut({150, 200}, "气缸 A1");
    canvas.DrawImage(Checker(false), {220, 150, 280, 190});
    // A viewport origin plus a quarter turn, so the picture needs a transform in the record
    // stream.
    canvas.SetViewportOrigin({20, 0});
    canvas.SetWorldTransform({.m11 = 0, .m12 = -1, .m21 = 1, .m22 = 0, .dx = 250, .dy = 230});
    canvas.DrawImage(Checker(true), {0, 0, 30, 20}, 128);
    canvas.SetWorldTransform({});
    canvas.SetViewportOrigin({});
    canvas.SetPixel({5, 5}, Rgb(255, 0, 0));
}

TEST(EmfCanvasTest, RecordStreamHoldsTogether) {
    EmfCanvas canvas(320, 240);
    DrawSample(canvas);
    // Many different pens and fonts: the handle table must not grow with them.
    for (int i = 0; i < 40; ++i) {
        canvas.SetPen({.color = static_cast<Color>(i), .width = 1 + i % 3});
        canvas.MoveTo({i, 0});
        canvas.LineTo({i, 10});
        canvas.SetFont({.height = -10 - i});
        canvas.TextOut({0, i}, "x");
    }
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);
    ASSERT_GE(records.size(), 2u);

    const Record& header = records.front();
    EXPECT_EQ(header.type, kHeader);
    // The header record is 108 bytes. Offset 48 holds the stream's total size and offset 52 its
    // record count, and both are checked against the walk.
    EXPECT_EQ(header.size, 108u);
    EXPECT_EQ(U32(bytes, 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(U32(bytes, 48), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(U32(bytes, 52), records.size());
    // Bounds are the picture's pixels, the frame the same in 0.01 mm, both with the far edges included.
    EXPECT_EQ((Rect{I32(bytes, 8), I32(bytes, 12), I32(bytes, 16), I32(bytes, 20)}), (Rect{0, 0, 319, 239}));
    EXPECT_EQ((Rect{I32(bytes, 24), I32(bytes, 28), I32(bytes, 32), I32(bytes, 36)}), (Rect{0, 0, 8466, 6349}));
    // The reference device: 96 pixels per inch exactly.
    EXPECT_EQ(I32(bytes, 72) * 254, I32(bytes, 80) * 960);
    EXPECT_EQ(I32(bytes, 76) * 254, I32(bytes, 84) * 960);
    EXPECT_EQ(I32(bytes, 100), I32(bytes, 80) * 1000);

    EXPECT_EQ(records.back().type, kEof);
    EXPECT_EQ(OfType(records, kEof).size(), 1u);
    // Every record is a whole number of four-byte units.
    for (const Record& r : records)
        EXPECT_EQ(r.size % 4, 0u) << "record type " << r.type;

    // Handles: created into a free slot, selected while alive, all deleted by the end.
    const std::uint32_t handleCount = U32(bytes, 56) & 0xFFFF;
    EXPECT_LE(handleCount, 7u);
    std::set<std::uint32_t> alive;
    for (const Record& r : records) {
        // Create, select and delete records carry their handle at offset 8, right after the type
        // and size. A record too short to hold one counts as handle 0.
        const std::uint32_t handle = r.size >= 12 ? U32(bytes, r.offset + 8) : 0;
        if (r.type == kCreatePen || r.type == kCreateBrush || r.type == kCreateFont) {
            EXPECT_GT(handle, 0u);
            EXPECT_LT(handle, handleCount);
            EXPECT_TRUE(alive.insert(handle).second) << "handle " << handle << " created twice";
        } else if (r.type == kSelectObject && !(handle & 0x80000000u)) {
            EXPECT_TRUE(alive.count(handle)) << "selects dead handle " << handle;
        } else if (r.type == kDeleteObject) {
            EXPECT_EQ(alive.erase(handle), 1u) << "deletes dead handle " << handle;
        }
    }
    // Every created object has been deleted by the time the stream ends.
    EXPECT_TRUE(alive.empty());
}

TEST(EmfCanvasTest, WritesStateOnlyWhenOutputNeedsIt) {
    EmfCanvas canvas(100, 100);
    // Five changes of pen, brush and raster mode with nothing drawn write no records. Only the
    // state in force when something is drawn is written.
    for (int i = 0; i < 5; ++i) {
        canvas.SetPen({.color = Rgb(i, 0, 0), .width = 3});
        canvas.SetBrush({.color = Rgb(0, i, 0)});
        canvas.SetRasterMode(i % 2 ? RasterMode::Xor : RasterMode::Copy);
    }
    canvas.SetPen({.width = 3});
    const Point line[] = {{0, 0}, {10, 10}};
    canvas.Polyline(line);
    canvas.Polyline(line);
    canvas.SetPen({.width = 3}); // the same pen again: nothing new
    canvas.Polyline(line);
    const std::vector<Record> records = Records(canvas.Bytes());
    // One pen record serves all three polylines. There is no brush record because nothing is
    // filled, and one raster-mode record sets the mode left by the loop's last pass, copy.
    EXPECT_EQ(OfType(records, kCreatePen).size(), 1u);
    EXPECT_EQ(OfType(records, kCreateBrush).size(), 0u); // nothing filled
    EXPECT_EQ(OfType(records, kSetRop2).size(), 1u);
    // Points that fit in 16 bits use the small polyline form.
    EXPECT_EQ(OfType(records, kPolyline16).size(), 3u);
}

// The body of the only record of a type, after its type and size.
QByteArray OnlyBody(EmfCanvas& canvas, std::uint32_t type) {
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> found = OfType(Records(bytes), type);
    EXPECT_EQ(found.size(), 1u) << "records of type " << type;
    // When no record is found the body is empty. When there are several, the first one's body is
    // returned after the failure is reported.
    return found.empty() ? QByteArray() : bytes.mid(found[0].offset + 8, found[0].size - 8);
}

TEST(EmfCanvasTest, PensCarryTheirStyles) {
    // These are the pen style bits the tests expect: the geometric flag, the user-pattern style,
    // and the flat and square end caps.
    constexpr std::uint32_t geometric = 0x10000, user = 7, flat = 0x200, square = 0x100;
    const struct {
        Pen pen;
        std::uint32_t style;
        std::uint32_t width;
        std::vector<std::uint32_t> entries;
    } cases[] = {
        {{.width = 4, .style = PenStyle::User, .cap = PenCap::Flat, .pattern = {40, 20}},
         geometric | user | flat,
         4,
         {40, 20}},
        {{.width = 0, .style = PenStyle::User, .pattern = {5, -3, 1}}, user, 1, {5, 0, 1, 5, 0, 1}},
        {{.width = 2, .style = PenStyle::User, .pattern = {0, 0}}, geometric, 2, {}},
        {{.width = 1, .style = PenStyle::Dash}, 1, 1, {}},
        {{.width = 1, .style = PenStyle::DashDotDot}, 4, 1, {}},
        {{.width = 3, .style = PenStyle::Dot, .cap = PenCap::Square}, geometric | square, 3, {}},
        {{.width = 1, .style = PenStyle::User, .pattern = std::vector<int>(20, 2)},
         user,
         1,
         std::vector<std::uint32_t>(16, 2)},
    };
    // Each case reads the style at body offset 20, the width at 24, the colour at 32, the entry
    // count at 40 and the entries from 44. In the second case a width of 0 is written as 1, the
    // negative dash becomes 0, and the odd pattern is repeated to even length as {5, 0, 1, 5, 0,
    // 1}. An all-zero pattern loses the user style, and 20 entries are cut to 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EmfCanvas canvas(50, 50);
        canvas.SetPen(c.pen);
        canvas.MoveTo({1, 1});
        canvas.LineTo({20, 20});
        const QByteArray body = OnlyBody(canvas, kCreatePen);
        // 44 bytes of fixed fields come before the pattern entries.
        ASSERT_GE(body.size(), 44);
        EXPECT_EQ(U32(body, 20), c.style);
        EXPECT_EQ(U32(body, 24), c.width);
        EXPECT_EQ(U32(body, 32), ResolveColor(c.pen.color));
        ASSERT_EQ(U32(body, 40), c.entries.size());
        ASSERT_EQ(body.size(), 44 + 4 * static_cast<qsizetype>(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(U32(body, 44 + 4 * static_cast<qsizetype>(i)), c.entries[i]);
    }

    // A null pen is the stock one; lines with it draw nothing.
    EmfCanvas canvas(50, 50);
    canvas.SetPen({.style = PenStyle::Null});
    canvas.LineTo({10, 10});
    canvas.Rectangle({0, 0, 10, 10});
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);
    EXPECT_TRUE(OfType(records, kCreatePen).empty());
    EXPECT_TRUE(OfType(records, kLineTo).empty());
    const std::vector<Record> selects = OfType(records, kSelectObject);
    ASSERT_FALSE(selects.empty());
    // The first selection is the stock null pen, whose handle has the top bit set, rather than a
    // created pen.
    EXPECT_EQ(U32(bytes, selects.front().offset + 8), 0x80000008u);
}

TEST(EmfCanvasTest, BrushesShapesAndBoxes) {
    EmfCanvas canvas(100, 100);
    // A hatched brush in a system colour; the record stores the resolved colour, which is white
    // here.
    canvas.SetBrush({.color = SystemColor(SysColor::Window), .style = BrushStyle::BDiagonal});
    canvas.Rectangle({50, 40, 10, 20}); // given the wrong way round
    canvas.SetBrush({.style = BrushStyle::Clear});
    canvas.Ellipse({0, 0, 30, 20});
    canvas.Ellipse({5, 5, 5, 20});   // empty: nothing
    canvas.FillRect({0, 0, 10, 10}); // clear brush: nothing
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);

    const std::vector<Record> brushes = OfType(records, kCreateBrush);
    ASSERT_EQ(brushes.size(), 1u);
    // In the brush record the handle is at offset 8, followed by the style, colour and hatch at
    // 12, 16 and 20.
    EXPECT_EQ(U32(bytes, brushes[0].offset + 12), 2u); // hatched
    EXPECT_EQ(U32(bytes, brushes[0].offset + 16), 0xFFFFFFu);
    EXPECT_EQ(U32(bytes, brushes[0].offset + 20), 3u); // HS_BDIAGONAL

    const std::vector<Record> rectangles = OfType(records, kRectangle);
    ASSERT_EQ(rectangles.size(), 1u);
    const qsizetype at = rectangles[0].offset + 8;
    // The corners are put in order and the far edges are recorded one less, so {50, 40, 10, 20}
    // becomes {10, 20, 49, 39}.
    EXPECT_EQ((Rect{I32(bytes, at), I32(bytes, at + 4), I32(bytes, at + 8), I32(bytes, at + 12)}),
              (Rect{10, 20, 49, 39}));
    // Only the first ellipse is written; the empty one, zero wide, writes no record.
    EXPECT_EQ(OfType(records, kEllipse).size(), 1u);
    EXPECT_TRUE(OfType(records, kPolygon16).empty());
    bool nullBrush = false;
    // The clear brush selects the stock null brush instead of creating a brush.
    for (const Record& r : OfType(records, kSelectObject))
        nullBrush |= U32(bytes, r.offset + 8) == 0x80000005u;
    EXPECT_TRUE(nullBrush);

    // FillRect: the brush over the box with the stock null pen, as a polygon up to the far edges.
    EmfCanvas fill(100, 100);
    fill.SetBrush({.color = Rgb(1, 2, 3)});
    fill.FillRect({10, 10, 20, 30});
    const QByteArray filled = fill.Bytes();
    const std::vector<Record> fillRecords = Records(filled);
    ASSERT_EQ(OfType(fillRecords, kPolygon16).size(), 1u);
    const qsizetype p = OfType(fillRecords, kPolygon16)[0].offset;
    // The point count is at offset 24, after the type, the size and the 16 bytes of bounds. Points
    // of two 16-bit values start at 28, so the third point, at 28 + 8, is the far corner (20, 30)
    // itself.
    EXPECT_EQ(U32(filled, p + 24), 4u);
    EXPECT_EQ(I16(filled, p + 28 + 8), 20);
    EXPECT_EQ(I16(filled, p + 28 + 10), 30);
    // Using the stock null pen leaves the fill without an outline and writes no pen record.
    EXPECT_TRUE(OfType(fillRecords, kCreatePen).empty());
}

TEST(EmfCanvasTest, PointsTakeTheSmallFormWhenTheyFit) {
    EmfCanvas canvas(100, 100);
    // Both ends of the int16 range still fit the small form. 40000 and -70000 do not, so the
    // second polyline takes the 32-bit form.
    const Point small[] = {{-32768, 5}, {32767, -7}};
    const Point large[] = {{0, 0}, {40000, -70000}};
    canvas.Polyline(small);
    canvas.Polyline(large);
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);
    const std::vector<Record> shorts = OfType(records, kPolyline16);
    const std::vector<Record> longs = OfType(records, kPolyline);
    ASSERT_EQ(shorts.size(), 1u);
    ASSERT_EQ(longs.size(), 1u);
    // Small points start at 28 and take 4 bytes each, so the second point's y is at 34. Large
    // points take 8 bytes each, so the second point is at 36 and 40.
    EXPECT_EQ(I16(bytes, shorts[0].offset + 28), -32768);
    EXPECT_EQ(I16(bytes, shorts[0].offset + 34), -7);
    EXPECT_EQ(I32(bytes, longs[0].offset + 36), 40000);
    EXPECT_EQ(I32(bytes, longs[0].offset + 40), -70000);
    // The bounds in device pixels, widened by the pen.
    EXPECT_EQ(I32(bytes, longs[0].offset + 12), -70001);
    EXPECT_EQ(I32(bytes, longs[0].offset + 16), 40001);
}

TEST(EmfCanvasTest, TransformsFoldInTheViewportOrigin) {
    EmfCanvas canvas(100, 100);
    canvas.SetViewportOrigin({7, 9});
    canvas.SetWorldTransform({.m11 = 2, .m22 = 3, .dx = 1, .dy = 1});
    // The viewport origin is added to the transform's shift: dx is 1 + 7 = 8 and dy is 1 + 9 = 10,
    // as the expected values show.
    canvas.SetPixel({1, 1}, 0);
    canvas.SetViewportOrigin({});
    canvas.SetWorldTransform({});
    // Going back to identity writes a modify record instead of a second set record.
    canvas.SetPixel({1, 1}, 0);
    canvas.SetRasterMode(RasterMode::Xor);
    canvas.SetPixel({2, 2}, 0);
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);
    const std::vector<Record> sets = OfType(records, kSetWorldTransform);
    ASSERT_EQ(sets.size(), 1u);
    const float expected[] = {2, 0, 0, 3, 8, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::bit_cast<float>(U32(bytes, sets[0].offset + 8 + 4 * i)), expected[i]);
    // Back to identity.
    const std::vector<Record> resets = OfType(records, kModifyWorldTransform);
    ASSERT_EQ(resets.size(), 1u);
    // The mode field follows the 24-byte matrix at offset 32, and 1 asks for identity.
    EXPECT_EQ(U32(bytes, resets[0].offset + 32), 1u);
    const std::vector<Record> rops = OfType(records, kSetRop2);
    ASSERT_EQ(rops.size(), 2u);
    // The first pixel writes copy mode, 13, before any output, and the switch to exclusive-or
    // writes 7.
    EXPECT_EQ(U32(bytes, rops[0].offset + 8), 13u);
    EXPECT_EQ(U32(bytes, rops[1].offset + 8), 7u);
}

TEST(EmfCanvasTest, TextBecomesPositionedUnicodeLines) {
    EmfCanvas canvas(300, 200);
    // The face name is longer than 31 units, so the record keeps 31 units and a terminating zero
    // in its 32-unit field.
    canvas.SetFont({.faceName = "A face name longer than thirty-one 字符",
                    .height = -20,
                    .escapement = 900,
                    .weight = 700,
                    .italic = true,
                    .charset = Charset::Gb2312});
    canvas.SetTextAlign(TextAlign::Center | TextAlign::Baseline);
    canvas.TextOut({100, 150}, "Zylinder 𝔸");
    // "one\r\ntwo" makes two lines, so the returned height is twice the line height.
    const int height = canvas.DrawText({10, 10, 200, 100}, "one\r\ntwo", DrawTextFlag::Right);
    canvas.DrawText({10, 10, 200, 100}, "free", DrawTextFlag::NoClip);
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);

    const std::vector<Record> fonts = OfType(records, kCreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].size, 332u);
    // The font fields start at offset 12, after the handle: the height, then escapement and
    // orientation (both 900), the weight, the italic byte at 20, the charset at 23 and the face
    // name from 28.
    const qsizetype f = fonts[0].offset + 12;
    EXPECT_EQ(I32(bytes, f), -20);
    EXPECT_EQ(I32(bytes, f + 8), 900);  // escapement
    EXPECT_EQ(I32(bytes, f + 12), 900); // orientation
    EXPECT_EQ(I32(bytes, f + 16), 700);
    EXPECT_EQ(bytes.at(f + 20), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(f + 23)), Charset::Gb2312);
    EXPECT_EQ(Utf16(bytes, f + 28, 32), QString("A face name longer than thirty-").append(QChar(0)));

    const std::vector<Record> texts = OfType(records, kExtTextOutW);
    ASSERT_EQ(texts.size(), 4u);
    struct Expected {
        QString text;
        Point reference;
        std::uint32_t options;
    };
    const int lineHeight = height / 2;
    // With Center and Baseline the reference point stays where it was given. Right alignment puts
    // each line's reference at the box's right edge less the line's width, with the second line
    // one line height lower. The clipped lines carry option 4, and NoClip writes 0.
    const Expected expected[] = {
        {"Zylinder 𝔸", {100, 150}, 0},
        {"one", {200 - canvas.TextExtent("one").cx, 10}, 4},
        {"two", {200 - canvas.TextExtent("two").cx, 10 + lineHeight}, 4},
        {"free", {10, 10}, 0},
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const qsizetype t = texts[i].offset;
        EXPECT_EQ(U32(bytes, t + 24), 2u); // advanced graphics mode
        EXPECT_EQ((Point{I32(bytes, t + 36), I32(bytes, t + 40)}), expected[i].reference);
        // The unit count is at 44, the string offset at 48, the options at 52, the clip box from
        // 56 and the advance-array offset at 72.
        const std::uint32_t units = U32(bytes, t + 44);
        ASSERT_EQ(units, static_cast<std::uint32_t>(expected[i].text.size()));
        EXPECT_EQ(Utf16(bytes, t + U32(bytes, t + 48), units), expected[i].text);
        EXPECT_EQ(U32(bytes, t + 52), expected[i].options);
        const std::uint32_t dx = U32(bytes, t + 72);
        EXPECT_EQ(dx % 4, 0u);
        // The advance array runs to the end of the record, one four-byte value per unit, and its
        // sum stays within 2 of the measured width.
        EXPECT_EQ(dx + 4 * units, texts[i].size);
        std::uint32_t advance = 0;
        for (std::uint32_t k = 0; k < units; ++k)
            advance += U32(bytes, t + dx + 4 * k);
        EXPECT_NEAR(advance, canvas.TextExtent(expected[i].text).cx, 2);
    }
    // The clipped lines carry the box.
    EXPECT_EQ((Rect{I32(bytes, texts[1].offset + 56), I32(bytes, texts[1].offset + 60),
                    I32(bytes, texts[1].offset + 64), I32(bytes, texts[1].offset + 68)}),
              (Rect{10, 10, 200, 100}));
    // The surrogate pair's advance sits on its first half.
    EXPECT_EQ(U32(bytes, texts[0].offset + U32(bytes, texts[0].offset + 72) + 4 * 10), 0u);
}

TEST(EmfCanvasTest, ImagesAreStretchedOrBlended) {
    EmfCanvas canvas(100, 100);
    // With full opacity and no alpha the image is stretched. Half opacity or an alpha channel
    // needs blending, and zero opacity draws nothing.
    canvas.DrawImage(Checker(false), {10, 20, 40, 30});
    canvas.DrawImage(Checker(false), {0, 0, 30, 20}, 128);
    canvas.DrawImage(Checker(true), {0, 0, 30, 20});
    canvas.DrawImage(Checker(false), {0, 0, 30, 20}, 0); // invisible: nothing
    const QByteArray bytes = canvas.Bytes();
    const std::vector<Record> records = Records(bytes);

    const std::vector<Record> stretched = OfType(records, kStretchDIBits);
    ASSERT_EQ(stretched.size(), 1u);
    const qsizetype s = stretched[0].offset;
    EXPECT_EQ((Point{I32(bytes, s + 24), I32(bytes, s + 28)}), (Point{10, 20}));
    // The destination size is at offsets 72 and 76; the box {10, 20, 40, 30} gives 30 x 10.
    EXPECT_EQ((Size{I32(bytes, s + 72), I32(bytes, s + 76)}), (Size{30, 10}));
    EXPECT_EQ(U32(bytes, s + 68), 0x00CC0020u);
    const qsizetype bmi = s + U32(bytes, s + 48);
    // The bitmap header gives 3 x 2 pixels, with a positive height, at 24 bits per pixel.
    EXPECT_EQ(I32(bytes, bmi + 4), 3);
    EXPECT_EQ(I32(bytes, bmi + 8), 2);
    EXPECT_EQ(I16(bytes, bmi + 14), 24);
    // Bottom row first, blue-green-red, rows padded to four bytes.
    const qsizetype bits = s + U32(bytes, s + 56);
    // Each row of 3 x 3 = 9 bytes is padded to 12, so the two rows take 24. The first row, the
    // image's bottom, is blue, blue, green and 3 pad bytes; the second is red, blue, blue.
    EXPECT_EQ(U32(bytes, s + 60), 24u);
    EXPECT_EQ(bytes.mid(bits, 12), QByteArray::fromHex("ff0000ff000000ff00000000"));
    EXPECT_EQ(bytes.mid(bits + 12, 12), QByteArray::fromHex("0000ffff0000ff0000000000"));

    const std::vector<Record> blended = OfType(records, kAlphaBlend);
    ASSERT_EQ(blended.size(), 2u);
    const struct {
        std::uint8_t constant;
        std::uint8_t format;
    } blends[] = {{128, 0}, {255, 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        const qsizetype a = blended[i].offset;
        // The blend function starts at offset 40, with the constant alpha at 42 and the format at
        // 43; format 1 means the source alpha is used. Opacity 128 alone gives format 0, and the
        // alpha image gets full constant alpha.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(a + 42)), blends[i].constant);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(a + 43)), blends[i].format);
        EXPECT_EQ((Size{I32(bytes, a + 100), I32(bytes, a + 104)}), (Size{3, 2}));
        // The source size is at 100 and 104, and the blended pixels are 32 bits.
        EXPECT_EQ(I16(bytes, a + U32(bytes, a + 84) + 14), 32);
    }
    // The transparent pixel (bottom right) is premultiplied to nothing.
    const qsizetype alphaBits = blended[1].offset + U32(bytes, blended[1].offset + 92);
    // The bits start with the bottom row. Its left pixel is opaque blue, and its third pixel, at
    // byte 8, is transparent green, which becomes all zero after premultiplying.
    EXPECT_EQ(U32(bytes, alphaBits + 8), 0u);
    EXPECT_EQ(U32(bytes, alphaBits), 0xFF0000FFu); // opaque blue
}

TEST(EmfCanvasTest, SizesAndEnding) {
    // Zero, negative and overly large sizes throw before any stream exists.
    EXPECT_THROW(EmfCanvas(0, 10), CanvasError);
    EXPECT_THROW(EmfCanvas(10, -1), CanvasError);
    EXPECT_THROW(EmfCanvas(100000000, 10), CanvasError);

    EmfCanvas canvas(200, 100);
    EXPECT_EQ(canvas.GetDeviceCaps(), DeviceCaps::Screen(200, 100));
    // The first End finishes the stream. A second End returns false, and drawing after it changes
    // nothing.
    EXPECT_TRUE(canvas.End());
    const QByteArray ended = canvas.Bytes();
    canvas.Ellipse({0, 0, 10, 10}); // after the end: dropped
    EXPECT_FALSE(canvas.End());
    EXPECT_EQ(canvas.Bytes(), ended);
    EXPECT_EQ(Records(ended).size(), 2u); // header and end record
}

TEST(EmfCanvasTest, FrameTakesTheGivenScale) {
    // Four pixels a millimetre: 400 x 200 pixels are 100 x 50 mm.
    EmfCanvas canvas(400, 200, {.pixels = 4, .millimetres = 1});
    // 100 mm is 10000 hundredths, so the frame's last unit is 9999, while the bounds stay in
    // pixels.
    const QByteArray bytes = canvas.Bytes();
    EXPECT_EQ((Rect{I32(bytes, 24), I32(bytes, 28), I32(bytes, 32), I32(bytes, 36)}), (Rect{0, 0, 9999, 4999}));
    EXPECT_EQ((Rect{I32(bytes, 8), I32(bytes, 12), I32(bytes, 16), I32(bytes, 20)}), (Rect{0, 0, 399, 199}));
    // A scale of zero pixels throws, and so does a width too large for the scale.
    EXPECT_THROW(EmfCanvas(10, 10, {.pixels = 0, .millimetres = 1}), CanvasError);
    EXPECT_THROW(EmfCanvas(100000000, 10, {.pixels = 1, .millimetres = 1}), CanvasError);
}

// Returns empty bytes when the file cannot be opened.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EmfCanvasTest, SavesThroughATemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.wmf");
    {
        // An older file at the path, which the save must replace.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    EmfCanvas canvas(50, 50);
    canvas.Ellipse({0, 0, 50, 50});
    canvas.SaveToFile(path);
    EXPECT_EQ(ReadAll(path), canvas.Bytes());
    // Only the target is left in the folder; no temporary file remains beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.wmf"});

    // A target that cannot be written fails and leaves what was there.
    EXPECT_THROW(canvas.SaveToFile(dir.filePath("missing/picture.wmf")), CanvasError);
    // A path that is a folder cannot be replaced by a file, so saving throws and the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_THROW(canvas.SaveToFile(dir.filePath("folder")), CanvasError);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.wmf"});
}

TEST(EmfCanvasTest, ConvertsToSvgShowingTheDrawing) {
    // The test runs only when the converter can be found on the path.
    const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EmfCanvas canvas(320, 240);
    DrawSample(canvas);
    canvas.SaveToFile(dir.filePath("sample.emf"));

    QProcess process;
    process.start(converter, {"-i", dir.filePath("sample.emf"), "-o", dir.filePath("sample.svg")});
    // The conversion gets up to 30 seconds; a nonzero exit code reports the converter's error
    // output.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString svg = QString::fromUtf8(ReadAll(dir.filePath("sample.svg")));
    ASSERT_FALSE(svg.isEmpty());
    // The zigzag's points (in any number format), both texts, the ellipse and both pictures.
    const char* const patterns[] = {"10(\\.0+)?,10(\\.0+)? L 60(\\.0+)?,40(\\.0+)?",
                                    "160(\\.0+)?,40(\\.0+)?",
                                    "Hello EMF",
                                    "气缸 A1",
                                    "<ellipse",
                                    "<image[^>]*x=\"220(\\.0+)?\"",
                                    "<image[^>]*opacity=\"0\\.50"};
    // Each pattern allows an optional decimal fraction after whole numbers, so 10 and 10.000 both
    // match. A failure prints the pattern and the whole SVG.
    for (const char* pattern : patterns)
        EXPECT_TRUE(svg.contains(QRegularExpression(QString::fromUtf8(pattern)))) << pattern << "\n"
                                                                                  << svg.toStdString();
}

} // namespace
} // namespace zor::gdi
