/*
 * Checks how style records are read, rewritten and copied. Local builders assemble records byte by
 * byte from field structs: a kind byte, then line, area and text parts, each optionally carrying a
 * GUID and a version. StyleFactory reads and writes them through a memory stream, and the tests
 * compare the bytes. Older forms (no GUID, or a version other than 1) must load and be rewritten
 * in the newest form, and stored padding bytes must survive. Truncated or damaged records must
 * throw, and change notices must fire only for real changes.
 */
#include "io/MemoryStream.h"
#include "model/records/RecordGuids.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"
#include "model/styles/StyleFactory.h"
#include "model/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace zor;

namespace {

using ByteVec = std::vector<std::uint8_t>;

// Little-endian record builder.
struct Bytes {
    ByteVec v;
    Bytes& u8(std::uint8_t b) {
        v.push_back(b);
        return *this;
    }
    // Takes a signed 32-bit value and writes its four bytes low first, so -12 becomes F4 FF FF FF,
    // as in the golden text record.
    Bytes& i32(std::int32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& raw(const ByteVec& b) {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    // Windows layout: the first three fields little-endian.
    Bytes& guid(const com::GUID& g) {
        // Writes Data1 as four bytes low first, then Data2 and Data3 as two bytes each, low first,
        // then Data4's eight bytes in order. That is 16 bytes in all, which is why a found GUID
        // leaves the stream at position 16.
        i32(static_cast<std::int32_t>(g.Data1));
        for (std::uint16_t w : {g.Data2, g.Data3})
            u8(static_cast<std::uint8_t>(w)).u8(static_cast<std::uint8_t>(w >> 8));
        v.insert(v.end(), std::begin(g.Data4), std::end(g.Data4));
        return *this;
    }
    // An int32 byte count and then the bytes, with no terminator; an empty name is just four zero
    // bytes.
    Bytes& str(const std::string& s) {
        i32(static_cast<std::int32_t>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    operator ByteVec() const { return v; }
};

// The defaults give the default line record. pad1 and pad2 are the bytes after the one-byte
// fields, kept as fields so the tests can see whether padding is carried through.
struct LineFields {
    std::int32_t color = 0;
    std::uint8_t reserved = 0;
    ByteVec pad1 = {0, 0, 0};
    std::int32_t width = 1;
    std::uint8_t lineType = 0;
    ByteVec pad2 = {0, 0, 0};
    std::int32_t arrow = 0;
};

// The current line form is GUID, version 1, then a 20-byte body (4+1+3+4+1+3+4) that ends with the
// arrow size. With the kind byte that makes 1 + 16 + 4 + 20 = 41, the golden length.
ByteVec LineCurrent(const LineFields& f) {
    return Bytes()
        .guid(LineStylePropertiesGuid)
        .i32(1)
        .i32(f.color)
        .u8(f.reserved)
        .raw(f.pad1)
        .i32(f.width)
        .u8(f.lineType)
        .raw(f.pad2)
        .i32(f.arrow);
}
// The older 13-byte body: Color, Reserved, padding, Width, LineType.
ByteVec LineOldBody(const LineFields& f) {
    return Bytes().i32(f.color).u8(f.reserved).raw(f.pad1).i32(f.width).u8(f.lineType);
}
// Keeps the GUID but uses another version with the 13-byte body, which has no pad2 and no arrow.
// The cases expect versions 0 and 7 to be rewritten like the GUID-less form.
ByteVec LineVersioned(std::int32_t version, const LineFields& f) {
    return Bytes().guid(LineStylePropertiesGuid).i32(version).raw(LineOldBody(f));
}

// The area body is 4+1+1+2+4+1 = 13 bytes. The fill type comes last and defaults to 1, which is
// why the golden area record ends in 0x01.
struct AreaFields {
    std::int32_t color = 0;
    std::uint8_t r1 = 0, r2 = 0;
    ByteVec pad = {0, 0};
    std::int32_t r3 = 0;
    std::uint8_t fill = 1;
};
ByteVec Area(const AreaFields& f) {
    return Bytes().i32(f.color).u8(f.r1).u8(f.r2).raw(f.pad).i32(f.r3).u8(f.fill);
}

// These defaults equal the default text record. Height -12 is the height that size 9 gives under
// the font's size-to-height rule.
struct TextFields {
    std::uint8_t charset = 1;
    std::int32_t color = TCADFont::DefaultColor;
    std::int32_t height = -12;
    std::string name = "Microsoft Sans Serif";
    std::uint8_t pitch = 0;
    std::int32_t size = 9;
    std::uint8_t style = 0;
};
ByteVec TextBody(const TextFields& f) {
    return Bytes().u8(f.charset).i32(f.color).i32(f.height).str(f.name).u8(f.pitch).i32(f.size).u8(f.style);
}
// The current text form ends with two alignment bytes, horizontal then vertical. The default 1, 1
// loads as centred and middle.
ByteVec TextCurrent(const TextFields& f, std::uint8_t h = 1, std::uint8_t v = 1) {
    return Bytes().guid(TextStylePropertiesGuid).i32(1).raw(TextBody(f)).u8(h).u8(v);
}
// Older text forms end with an int32 old field where the current form has the two alignment bytes.
ByteVec TextNoGuid(const TextFields& f, std::int32_t oldField) {
    return Bytes().raw(TextBody(f)).i32(oldField);
}
ByteVec TextVersioned(std::int32_t version, const TextFields& f, std::int32_t oldField) {
    return Bytes().guid(TextStylePropertiesGuid).i32(version).raw(TextBody(f)).i32(oldField);
}

// The kind byte is 1 for line, 2 for area, 3 for complex and 4 for text, followed by that kind's
// parts back to back.
ByteVec Style(std::uint8_t kind, std::initializer_list<ByteVec> parts) {
    Bytes b;
    b.u8(kind);
    for (const auto& p : parts)
        b.raw(p);
    return b;
}

ByteVec Write(const TStyle& style) {
    io::MemoryStream s;
    StyleFactory().WriteStyle(style, s);
    return s.Bytes();
}

// consumed gets the stream position after reading, so a test can check that the whole record, and
// nothing past it, was read.
std::unique_ptr<TStyle> Read(const ByteVec& bytes, std::int64_t* consumed = nullptr) {
    io::MemoryStream s(bytes);
    auto style = StyleFactory().ReadStyle(s);
    if (consumed)
        *consumed = s.Position();
    return style;
}

// Values away from the defaults, padding included.
const LineFields kLine{0x00123456, 0xA5, {1, 2, 3}, 7, 4, {4, 5, 6}, 12};
// This is what the older line forms rewrite to. Lacking an arrow field, they load arrow 0, and
// their unstored second padding is written as zeros.
const LineFields kLineNoArrow{0x00123456, 0xA5, {1, 2, 3}, 7, 4, {0, 0, 0}, 0};
// Every field differs from its default, the padding included, so a field that is dropped or
// swapped shows up in the bytes.
const AreaFields kArea{0x0000FF00, 9, 8, {0xEE, 0xDD}, -5, 6};
// Uses a name with non-ASCII bytes and a style with two flags set. Height -19 is consistent with
// size 14.
const TextFields kText{134, 0x000000FF, -19, "\xE5\xAE\x8B\xE4\xBD\x93 Sans", 2, 14, fsBold | fsUnderline};

struct RoundTripCase {
    const char* name;
    ByteVec stored;
    // An empty rewritten vector means stored is already the newest form. That is why an empty
    // record is never a case.
    ByteVec rewritten; // the newest form; empty when it equals stored
};

// Line forms without a GUID, or with version 0 or 7, lose the arrow and pad2. Text forms without a
// GUID, or with version 0, drop the old field and gain alignment 1, 1. Stored height -5 with size
// 12 is rewritten as -16, the height size 12 gives. Stray alignment bytes 200 and 9 are kept as
// they are.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"line", Style(1, {LineCurrent(kLine)}), {}},
        {"line without GUID", Style(1, {LineOldBody(kLine)}), Style(1, {LineCurrent(kLineNoArrow)})},
        {"line version 0", Style(1, {LineVersioned(0, kLine)}), Style(1, {LineCurrent(kLineNoArrow)})},
        {"line version 7", Style(1, {LineVersioned(7, kLine)}), Style(1, {LineCurrent(kLineNoArrow)})},
        {"area", Style(2, {LineCurrent(kLine), Area(kArea)}), {}},
        {"area, old line", Style(2, {LineOldBody(kLine), Area(kArea)}),
         Style(2, {LineCurrent(kLineNoArrow), Area(kArea)})},
        {"text", Style(4, {LineCurrent(kLine), TextCurrent(kText, 2, 0)}), {}},
        {"text, stray align bytes", Style(4, {LineCurrent(kLine), TextCurrent(kText, 200, 9)}), {}},
        {"text, empty name", Style(4, {LineCurrent(kLine), TextCurrent({.name = ""})}), {}},
        {"text without GUID", Style(4, {LineCurrent(kLine), TextNoGuid(kText, 77)}),
         Style(4, {LineCurrent(kLine), TextCurrent(kText)})},
        {"text version 0", Style(4, {LineCurrent(kLine), TextVersioned(0, kText, 77)}),
         Style(4, {LineCurrent(kLine), TextCurrent(kText)})},
        {"text, size decides height", Style(4, {LineCurrent(kLine), TextCurrent({.height = -5, .size = 12})}),
         Style(4, {LineCurrent(kLine), TextCurrent({.height = -16, .size = 12})})},
        {"complex", Style(3, {LineCurrent(kLine), Area(kArea), TextCurrent(kText, 0, 2)}), {}},
        {"complex, old line and text", Style(3, {LineOldBody(kLine), Area(kArea), TextNoGuid(kText, -1)}),
         Style(3, {LineCurrent(kLineNoArrow), Area(kArea), TextCurrent(kText)})},
    };
}

} // namespace

TEST(Styles, RecordsRoundTripByteForByte) {
    for (const auto& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        // Compares against the newest form of the record: the stored bytes themselves when
        // rewritten is empty.
        const ByteVec& expected = c.rewritten.empty() ? c.stored : c.rewritten;
        std::int64_t consumed = 0;
        auto style = Read(c.stored, &consumed);
        EXPECT_EQ(consumed, static_cast<std::int64_t>(c.stored.size()));
        // The kind byte read back as the style's type shows the factory picked the matching class.
        EXPECT_EQ(style->StyleType(), c.stored[0]);
        EXPECT_EQ(Write(*style), expected);
        // The newest form is a fixed point: reading it and writing it again gives the same bytes.
        EXPECT_EQ(Write(*Read(expected)), expected);
    }
}

// A GUID-less line keeps its width and reserved byte from the record but has arrow 0. A GUID-less
// text keeps old field 77, gets centre and middle alignment, and keeps the stored size 14 and
// height -19, which agree.
TEST(Styles, OlderRecordsKeepDefaultsForWhatTheyLack) {
    auto line = Read(Style(1, {LineOldBody(kLine)}));
    EXPECT_EQ(line->GetLineProperties().GetArrowSize(), 0);
    EXPECT_EQ(line->GetLineProperties().GetWidth(), 7);
    EXPECT_EQ(line->GetLineProperties().GetReserved(), 0xA5);

    auto text = Read(Style(4, {LineCurrent(kLine), TextNoGuid(kText, 77)}));
    const auto& props = static_cast<TTextStyle&>(*text).GetTextProperties();
    EXPECT_EQ(props.GetOldField(), 77);
    EXPECT_EQ(props.GetHorizontalAlign(), thaCenter);
    EXPECT_EQ(props.GetVerticalAlign(), tvaMiddle);
    EXPECT_EQ(props.GetFont().GetName(), kText.name);
    EXPECT_EQ(props.GetFont().GetSize(), 14);
    EXPECT_EQ(props.GetFont().GetHeight(), -19);
}

TEST(Styles, GoldenDefaultRecords) {
    const ByteVec line = {0x01, 0xD6, 0x27, 0x8C, 0xB2, 0x7F, 0x76, 0x97, 0x45, 0xA3, 0xA5,
                          0x8A, 0x80, 0x02, 0xA6, 0x75, 0x37, 0x01, 0x00, 0x00, 0x00, // version
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // colour, reserved, padding
                          0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // width, line type, padding
                          0x00, 0x00, 0x00, 0x00};                                    // arrow size
    // 1 kind byte + 16 GUID + 4 version + 20 body = 41.
    ASSERT_EQ(line.size(), 41u);
    EXPECT_EQ(Write(TLineStyle()), line);

    // The area record reuses the line record with kind 2 and appends the 13-byte default area
    // body.
    ByteVec area = line;
    area[0] = 0x02;
    area.insert(area.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01});
    EXPECT_EQ(Write(TAreaStyle()), area);

    // The text record reuses the line record with kind 4, then adds the text GUID, version, body
    // and both alignment bytes. The name count 0x14 is 20 bytes.
    ByteVec text = line;
    text[0] = 0x04;
    const ByteVec textRecord = {0xF0, 0xB3, 0x3E, 0x8F, 0x51, 0x53, 0xED, 0x45, 0xA8, 0x3E, 0x09, 0xA6,
                                0x7E, 0x39, 0x0D, 0xF9, 0x01, 0x00, 0x00, 0x00, // version
                                0x01,                                           // charset
                                0x08, 0x00, 0x00, 0xFF,                         // colour: system window text
                                0xF4, 0xFF, 0xFF, 0xFF,                         // height -12
                                0x14, 0x00, 0x00, 0x00, 'M',  'i',  'c',  'r',  'o',  's',  'o',  'f',
                                't',  ' ',  'S',  'a',  'n',  's',  ' ',  'S',  'e',  'r',  'i',  'f',
                                0x00,                   // pitch
                                0x09, 0x00, 0x00, 0x00, // size
                                0x00,                   // style bits
                                0x01, 0x01};            // centred, middle
    text.insert(text.end(), textRecord.begin(), textRecord.end());
    EXPECT_EQ(Write(TTextStyle()), text);
}

// Kinds 1 to 4 create a style of that kind, and NewStyle yields a fresh one of the same kind. Kind
// 3 is the complex style. Here 0, 5 and 255 give null, while reading those kinds throws instead
// (see UnknownKindIsADamagedRecord).
TEST(Styles, FactoryKinds) {
    for (std::uint8_t kind = 1; kind <= 4; ++kind) {
        auto style = StyleFactory().CreateStyle(kind);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->StyleType(), kind);
        EXPECT_EQ(style->NewStyle()->StyleType(), kind);
    }
    EXPECT_NE(dynamic_cast<TComplexStyle*>(StyleFactory().CreateStyle(3).get()), nullptr);
    for (int kind : {0, 5, 255})
        EXPECT_EQ(StyleFactory().CreateStyle(static_cast<std::uint8_t>(kind)), nullptr);
}

TEST(Styles, ChangeNoticesBubbleToTheStyle) {
    TComplexStyle style;
    std::vector<TStyleProperties*> senders;
    // Changes in any of the three properties objects reach the style's single listener, which gets
    // the sender each time.
    style.OnChange = [&](TStyleProperties* sender) { senders.push_back(sender); };
    auto* line = &style.GetLineProperties();
    auto* area = &style.GetAreaProperties();
    auto* text = &style.GetTextProperties();

    line->SetColor(5);
    line->SetColor(5);      // unchanged: no notice
    line->SetWidth(1);      // already 1
    line->SetArrowSize(30); // never notifies
    line->SetLineType(3);
    area->SetFillType(1); // already 1
    area->SetColor(9);
    area->SetFillType(0);
    text->SetHorizontalAlign(thaLeft); // never notifies
    text->SetVerticalAlign(tvaBottom);
    text->GetFont().SetStyle(fsItalic);
    text->GetFont().SetSize(9); // already height -12
    text->GetFont().SetSize(10);
    // Each notice names the properties object that changed, in call order. Equal values send none,
    // and arrow size and horizontal alignment changes never send one.
    EXPECT_EQ(senders, (std::vector<TStyleProperties*>{line, line, area, area, text, text}));

    // Assign always notifies, even when nothing differs.
    senders.clear();
    // Assign notifies once per properties object even when the clone holds equal values. Font
    // Assign does the opposite (see FontChangeNoticeAndAssign).
    line->Assign(*line->Clone());
    area->Assign(*area->Clone());
    text->Assign(*text->Clone());
    EXPECT_EQ(senders, (std::vector<TStyleProperties*>{line, area, text}));
}

TEST(Styles, FontChangeNoticeAndAssign) {
    TCADFont font;
    int notices = 0;
    font.OnChange = [&](TCADFont* sender) {
        EXPECT_EQ(sender, &font);
        ++notices;
    };
    // The first SetName and each later setter change a value from the default, giving six notices.
    // The repeated SetName is silent.
    font.SetName("Arial");
    font.SetName("Arial");
    font.SetCharset(0);
    font.SetColor(0xFF);
    font.SetHeight(-20);
    font.SetPitch(fpFixed);
    font.SetStyle(fsStrikeOut);
    EXPECT_EQ(notices, 6);

    TCADFont copy;
    copy.Assign(font);
    EXPECT_EQ(copy.GetName(), "Arial");
    EXPECT_EQ(copy.GetHeight(), -20);
    // Height -20 gives size 15: 20 * 3/4.
    EXPECT_EQ(copy.GetSize(), 15);
    EXPECT_EQ(copy.GetPitch(), fpFixed);
    EXPECT_EQ(copy.GetStyle(), fsStrikeOut);
    // Font Assign compares values first and stays silent when nothing differs.
    font.Assign(copy); // same values: nothing to tell
    EXPECT_EQ(notices, 6);
}

TEST(Styles, FontHeightAndSizeAreOneValue) {
    struct Case {
        std::int32_t size, height;
    };
    // Height is minus size times 4/3, rounded: 9 gives -12, 14 gives -18.67 and so -19, 1 gives
    // -1, and -9 gives 12.
    for (const auto& c : {Case{9, -12}, Case{14, -19}, Case{1, -1}, Case{0, 0}, Case{-9, 12}, Case{72, -96}}) {
        TCADFont font;
        font.SetSize(c.size);
        EXPECT_EQ(font.GetHeight(), c.height) << c.size;
        EXPECT_EQ(font.GetSize(), c.size) << c.size;
    }
    // Height to size rounds halves away from zero.
    struct HeightCase {
        std::int32_t height, size;
    };
    // Size is minus height times 3/4, rounded: -2 gives 1.5 and so 2, 3 gives -2.25 and so -2, -13
    // gives 9.75 and so 10.
    for (const auto& c : {HeightCase{-2, 2}, HeightCase{-1, 1}, HeightCase{3, -2}, HeightCase{-13, 10}}) {
        TCADFont font;
        font.SetHeight(c.height);
        EXPECT_EQ(font.GetSize(), c.size) << c.height;
    }
    // A size always comes back as itself, so records re-save unchanged.
    for (std::int32_t size = -2000; size <= 2000; ++size) {
        TCADFont font;
        font.SetSize(size);
        ASSERT_EQ(font.GetSize(), size);
    }
    // Values from damaged records saturate instead of overflowing.
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    TCADFont font;
    // The most extreme sizes saturate the height to the opposite limit. Height min gives size 2^31
    // * 3/4 = 1610612736, which fits.
    font.SetSize(max);
    EXPECT_EQ(font.GetHeight(), min);
    font.SetSize(min);
    EXPECT_EQ(font.GetHeight(), max);
    font.SetHeight(min);
    EXPECT_EQ(font.GetSize(), 1610612736);
}

TEST(Styles, AssignAndClone) {
    auto source = Read(Style(3, {LineCurrent(kLine), Area(kArea), TextCurrent(kText, 2, 0)}));
    // Clone copies every value but starts its padding at zero. That is why zeroPadding leaves the
    // pad fields at their zero defaults.
    auto clone = source->Clone();
    // Everything but the padding is copied; a copy starts with zero padding.
    const ByteVec zeroPadding =
        Style(3, {LineCurrent({.color = kLine.color,
                               .reserved = kLine.reserved,
                               .width = kLine.width,
                               .lineType = kLine.lineType,
                               .arrow = kLine.arrow}),
                  Area({.color = kArea.color, .r1 = kArea.r1, .r2 = kArea.r2, .r3 = kArea.r3, .fill = kArea.fill}),
                  TextCurrent(kText, 2, 0)});
    EXPECT_EQ(Write(*clone), zeroPadding);

    // The clone is independent and notifies only its own listener.
    int sourceNotices = 0;
    // Only the source has a listener. Changing the clone must neither reach it nor alter the
    // source's font name.
    source->OnChange = [&](TStyleProperties*) { ++sourceNotices; };
    static_cast<TComplexStyle&>(*clone).GetTextProperties().GetFont().SetName("Other");
    clone->GetLineProperties().SetWidth(40);
    EXPECT_EQ(sourceNotices, 0);
    EXPECT_EQ(static_cast<TComplexStyle&>(*source).GetTextProperties().GetFont().GetName(), kText.name);

    // Another kind changes nothing; the same kind copies and notifies.
    TLineStyle line;
    const ByteVec before = Write(line);
    int lineNotices = 0;
    line.OnChange = [&](TStyleProperties*) { ++lineNotices; };
    // Assigning a style of another kind leaves the target's bytes unchanged and sends no notice.
    line.Assign(TTextStyle());
    EXPECT_EQ(Write(line), before);
    EXPECT_EQ(lineNotices, 0);

    TComplexStyle target;
    // Assigning within the same kind copies everything, so both write the same bytes.
    target.Assign(*clone);
    EXPECT_EQ(Write(target), Write(*clone));
}

// AssignTo copies into each narrower kind the parts that kind has, leaving the complex source's
// bytes unchanged. Stored horizontal byte 2 comes through as right alignment. A null target does
// nothing.
TEST(Styles, ComplexStyleAssignTo) {
    auto complexRead = Read(Style(3, {LineCurrent(kLine), Area(kArea), TextCurrent(kText, 2, 0)}));
    const auto& complex = static_cast<const TComplexStyle&>(*complexRead);
    const ByteVec complexBefore = Write(complex);

    TAreaStyle area;
    complex.AssignTo(&area);
    EXPECT_EQ(area.GetLineProperties().GetColor(), kLine.color);
    EXPECT_EQ(area.GetLineProperties().GetArrowSize(), kLine.arrow);
    EXPECT_EQ(area.GetAreaProperties().GetFillType(), kArea.fill);
    EXPECT_EQ(area.GetAreaProperties().GetReserved3(), kArea.r3);
    EXPECT_EQ(Write(complex), complexBefore);

    TTextStyle text;
    complex.AssignTo(&text);
    EXPECT_EQ(text.GetLineProperties().GetWidth(), kLine.width);
    EXPECT_EQ(text.GetTextProperties().GetFont().GetName(), kText.name);
    EXPECT_EQ(text.GetTextProperties().GetHorizontalAlign(), thaRight);

    TLineStyle line;
    complex.AssignTo(&line);
    EXPECT_EQ(line.GetLineProperties().GetLineType(), kLine.lineType);

    TComplexStyle other;
    complex.AssignTo(&other);
    EXPECT_EQ(other.GetAreaProperties().GetColor(), kArea.color);
    EXPECT_EQ(other.GetTextProperties().GetFont().GetSize(), 14);

    complex.AssignTo(nullptr);
    EXPECT_EQ(Write(complex), complexBefore);
}

TEST(Styles, RecordGuidsAndOptionalReading) {
    EXPECT_EQ(LineStylePropertiesGuid.ToString(), "{B28C27D6-767F-4597-A3A5-8A8002A67537}");
    EXPECT_EQ(TextStylePropertiesGuid.ToString(), "{8F3EB3F0-5351-45ED-A83E-09A67E390DF9}");

    // The stream starts at 3, or at 0 for the empty one, leaving 0, 2, 12, 13 and 37 bytes. Short
    // runs cannot hold the 16 GUID bytes, and 0xAB bytes never match, so each read fails and
    // leaves the position where it was.
    for (std::size_t length : {0u, 5u, 15u, 16u, 40u}) {
        ByteVec bytes(length, 0xAB);
        io::MemoryStream s(bytes);
        s.Seek(length > 3 ? 3 : 0);
        const auto start = s.Position();
        EXPECT_FALSE(com::ReadOptionalGuid(s, LineStylePropertiesGuid));
        EXPECT_EQ(s.Position(), start);
    }
    io::MemoryStream present(Bytes().guid(TextStylePropertiesGuid).i32(1));
    EXPECT_TRUE(com::ReadOptionalGuid(present, TextStylePropertiesGuid));
    // A match consumes exactly the 16 GUID bytes and leaves the version unread.
    EXPECT_EQ(present.Position(), 16);
}

TEST(Styles, UnknownKindIsADamagedRecord) {
    for (int kind : {0, 5, 0x80, 255}) {
        const ByteVec bytes = Style(static_cast<std::uint8_t>(kind), {LineCurrent(kLine), Area(kArea)});
        try {
            Read(bytes);
            ADD_FAILURE() << "kind " << kind << " was accepted";
        } catch (const io::DamagedRecordError& e) {
            // The error message must name the rejected kind number, whatever follows the kind
            // byte.
            EXPECT_NE(std::string(e.what()).find("style kind " + std::to_string(kind)), std::string::npos) << e.what();
        }
    }
}

TEST(Styles, TruncatedRecordsFailCleanly) {
    for (const auto& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const ByteVec lineGuid = Bytes().guid(LineStylePropertiesGuid);
        // True for the line cases whose stored record has the line GUID right after the kind byte:
        // the current and versioned forms.
        const bool lineHasGuid =
            c.stored.size() > 16 && std::equal(lineGuid.begin(), lineGuid.end(), c.stored.begin() + 1);
        for (std::size_t length = 0; length < c.stored.size(); ++length) {
            const ByteVec prefix(c.stored.begin(), c.stored.begin() + static_cast<std::ptrdiff_t>(length));
            // A line style cut inside its GUID can leave the kind byte and a
            // complete 13-byte record of the older form: valid, not damage.
            const bool olderLineRecord = c.stored[0] == 1 && lineHasGuid && length >= 14 && length <= 16;
            if (olderLineRecord) {
                std::int64_t consumed = 0;
                EXPECT_NO_THROW(Read(prefix, &consumed));
                EXPECT_EQ(consumed, 14);
            } else {
                // Every other prefix must throw a stream error, including the empty one.
                EXPECT_THROW(Read(prefix), io::StreamError) << "length " << length;
            }
        }
    }
}

TEST(Styles, HostileTextRecords) {
    // Name lengths beyond the remaining bytes.
    for (std::int32_t length : {std::numeric_limits<std::int32_t>::max(), 1 << 20, 30}) {
        const ByteVec bytes = Bytes()
                                  .u8(4)
                                  .raw(LineCurrent(kLine))
                                  .guid(TextStylePropertiesGuid)
                                  .i32(1)
                                  .u8(1)
                                  .i32(0)
                                  .i32(-12)
                                  .i32(length)
                                  .raw(ByteVec(20, 'x'))
                                  .u8(0)
                                  .i32(9)
                                  .u8(0)
                                  .u8(1)
                                  .u8(1);
        EXPECT_THROW(Read(bytes), io::DamagedRecordError) << length;
    }
    // A failed load leaves the properties as they were and tells nobody.
    TTextStyleProperties props;
    props.GetFont().SetName("Kept");
    int notices = 0;
    props.OnChange = [&](TStyleProperties*) { ++notices; };
    io::MemoryStream before;
    props.SaveToStream(before);
    const ByteVec full = TextCurrent(kText);
    // Removes only the last byte, the vertical alignment, so the read fails at the very end.
    io::MemoryStream cut(ByteVec(full.begin(), full.end() - 1));
    EXPECT_THROW(props.LoadFromStream(cut), io::StreamReadError);
    io::MemoryStream after;
    props.SaveToStream(after);
    // The failed load must leave the saved bytes unchanged and send no notice, even though every
    // field but the last was readable.
    EXPECT_EQ(after.Bytes(), before.Bytes());
    EXPECT_EQ(notices, 0);

    // Extreme sizes and heights load without overflow.
    const TextFields extreme{.height = std::numeric_limits<std::int32_t>::min(),
                             .size = std::numeric_limits<std::int32_t>::min()};
    auto style = Read(Style(4, {LineCurrent(kLine), TextCurrent(extreme)}));
    EXPECT_EQ(static_cast<TTextStyle&>(*style).GetTextProperties().GetFont().GetHeight(),
              std::numeric_limits<std::int32_t>::max());
}
