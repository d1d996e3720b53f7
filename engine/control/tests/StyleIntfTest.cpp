/*
 * Tests the IStyle wrapper and the IFont it hands out over an element's style. SeededStyle builds
 * a line, area, complex or text style with known values, and ElementWith puts a box carrying it
 * into the drawing. Read and PutAll sweep every IStyle member, so a single table can state, per
 * kind, what a host reads before and after a put of every member. Further tests check how line and
 * fill types are limited, that puts which change nothing leave the document unmodified, and that
 * the font is live over the engine font and reaches group members. The last test checks that
 * wrappers fail with RPC_E_DISCONNECTED once their element or control is gone.
 */
#include "SettingsModelFixture.h"

#include "com/StdOle.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/CADFont.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"
#include "model/styles/TextStyle.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zor::test {
namespace {

using com::ComPtr;
using com::HRESULT;
using com::OLE_COLOR;

enum class Kind {
    None,
    Line,
    Area,
    Complex,
    Text
};

// Indexes names by the enum's value, so the order of names must follow the enumerators.
const char* NameOf(Kind kind) {
    static constexpr std::array names{"none", "line", "area", "complex", "text"};
    return names[static_cast<std::size_t>(kind)];
}

// A style of the kind with a distinct value in every setting.
std::unique_ptr<TStyle> SeededStyle(Kind kind) {
    // area and text stay null for kinds without those settings, so the seeding below skips them.
    std::unique_ptr<TStyle> style;
    TAreaStyleProperties* area = nullptr;
    TTextStyleProperties* text = nullptr;
    switch (kind) {
    // No style at all, so ElementWith leaves the element without one.
    case Kind::None: return nullptr;
    case Kind::Line: style = std::make_unique<TLineStyle>(); break;
    case Kind::Area: {
        auto made = std::make_unique<TAreaStyle>();
        area = &made->GetAreaProperties();
        style = std::move(made);
        break;
    }
    case Kind::Complex: {
        auto made = std::make_unique<TComplexStyle>();
        area = &made->GetAreaProperties();
        text = &made->GetTextProperties();
        style = std::move(made);
        break;
    }
    case Kind::Text: {
        auto made = std::make_unique<TTextStyle>();
        text = &made->GetTextProperties();
        style = std::move(made);
        break;
    }
    }
    // All four remaining kinds reach this point, and each is seeded with the same line values.
    TLineStyleProperties& line = style->GetLineProperties();
    line.SetColor(0x112233);
    line.SetWidth(3);
    line.SetLineType(2);
    line.SetArrowSize(5);
    if (area) {
        area->SetColor(0x445566);
        area->SetFillType(4);
    }
    if (text) {
        text->GetFont().SetColor(0x778899);
        // The table below expects these two alignments to read back as 2 and 2.
        text->SetHorizontalAlign(thaRight);
        text->SetVerticalAlign(tvaBottom);
    }
    return style;
}

// Every member as a host reads it; nullopt where the read fails.
struct Reading {
    OLE_COLOR fill = 0, line = 0, fontColor = 0;
    std::int32_t lineType = 0, width = 0, fillType = 0;
    // For an element without a style the arrow get fails and stays nullopt, while every other get
    // still succeeds and writes 0.
    std::optional<std::int32_t> arrow;
    bool font = false;
    std::int32_t horizontal = 0, vertical = 0;

    friend bool operator==(const Reading&, const Reading&) = default;
};

// Lets gtest print a Reading when an EXPECT_EQ fails, with colors in hex.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << std::hex << "fill " << r.fill << " line " << r.line << " fontColor " << r.fontColor << std::dec
               << " lineType " << r.lineType << " width " << r.width << " fillType " << r.fillType << " arrow "
               << (r.arrow ? std::to_string(*r.arrow) : "fails") << " font " << r.font << " align " << r.horizontal
               << "/" << r.vertical;
}

Reading Read(vecdraft::IStyle& style) {
    // A get that leaves its result unwritten shows as the filler.
    constexpr std::int32_t filler = -7;
    constexpr auto color = static_cast<OLE_COLOR>(filler);
    Reading r{color, color, color, filler, filler, filler, {}, true, filler, filler};
    EXPECT_EQ(style.get_FillColor(&r.fill), com::S_OK);
    EXPECT_EQ(style.get_LineColor(&r.line), com::S_OK);
    EXPECT_EQ(style.get_FontColor(&r.fontColor), com::S_OK);
    EXPECT_EQ(style.get_LineType(&r.lineType), com::S_OK);
    EXPECT_EQ(style.get_LineWidth(&r.width), com::S_OK);
    EXPECT_EQ(style.get_FillType(&r.fillType), com::S_OK);
    std::int32_t arrow = filler;
    // Only the arrow get's result decides whether the field is set; every other get must succeed.
    if (com::Succeeded(style.get_ArrowSize(&arrow)))
        r.arrow = arrow;
    ComPtr<com::IFont> font;
    EXPECT_EQ(style.get_Font(font.Put()), com::S_OK);
    // Records only whether a font came back.
    r.font = static_cast<bool>(font);
    // The enum locals are preset to the filler by a cast and copied into ints afterwards.
    auto horizontal = static_cast<vecdraft::TxTextHorizontalAlignType>(filler);
    auto vertical = static_cast<vecdraft::TxTextVerticalAlign>(filler);
    EXPECT_EQ(style.get_TextHorizontalAlign(&horizontal), com::S_OK);
    EXPECT_EQ(style.get_TextVerticalAlign(&vertical), com::S_OK);
    r.horizontal = horizontal;
    r.vertical = vertical;
    return r;
}

// Puts a new value into every member; true when every put succeeded, false
// when every one failed.
std::optional<bool> PutAll(vecdraft::IStyle& style) {
    // All nine puts run and every result is collected. Mixed results give nullopt, which no test
    // expects.
    const HRESULT results[] = {
        style.put_FillColor(0x0A0B0C),
        style.put_LineColor(0x0D0E0F),
        style.put_LineType(7),
        style.put_LineWidth(6),
        style.put_FontColor(0x010203),
        style.put_FillType(6),
        style.put_ArrowSize(9),
        style.put_TextHorizontalAlign(vecdraft::thaLeft),
        style.put_TextVerticalAlign(vecdraft::tvaTop),
    };
    int failed = 0;
    for (HRESULT hr : results)
        failed += com::Failed(hr) ? 1 : 0;
    if (failed == 0)
        return true;
    if (failed == static_cast<int>(std::size(results)))
        return false;
    return std::nullopt;
}

class StyleIntfTest : public ObjectModelTest {
protected:
    // For Kind::None SeededStyle returns null, so SetStyle is skipped and the element keeps no
    // style.
    TElement& ElementWith(Kind kind) {
        auto element = Box(0, 0, 10, 10);
        if (auto style = SeededStyle(kind))
            element->SetStyle(std::move(style));
        return Put(std::move(element));
    }
    ComPtr<vecdraft::IStyle> StyleOf(TElement& element) {
        ComPtr<vecdraft::IStyle> style;
        EXPECT_EQ(Wrap(element)->get_Style(style.Put()), com::S_OK);
        return style;
    }
};

TEST_F(StyleIntfTest, EachKindShowsAndTakesOnlyTheSettingsItHas) {
    struct Row {
        Kind kind;
        Reading before;
        Reading after; // of a put of every member
    };
    // For each kind, the seeded values and the values after PutAll. Settings a kind lacks read 0
    // both times. Only complex and text styles have a font and alignments, which read 2/2 when
    // seeded and 0/0 after the put of left and top. None reads all zeros, with the arrow get
    // failing.
    const Row rows[] = {
        {Kind::None, {}, {}},
        {Kind::Line, {0, 0x112233, 0, 2, 3, 0, 5, false, 0, 0}, {0, 0x0D0E0F, 0, 7, 6, 0, 9, false, 0, 0}},
        {Kind::Area,
         {0x445566, 0x112233, 0, 2, 3, 4, 5, false, 0, 0},
         {0x0A0B0C, 0x0D0E0F, 0, 7, 6, 6, 9, false, 0, 0}},
        {Kind::Complex,
         {0x445566, 0x112233, 0x778899, 2, 3, 4, 5, true, 2, 2},
         {0x0A0B0C, 0x0D0E0F, 0x010203, 7, 6, 6, 9, true, 0, 0}},
        {Kind::Text, {0, 0x112233, 0x778899, 2, 3, 0, 5, true, 2, 2}, {0, 0x0D0E0F, 0x010203, 7, 6, 0, 9, true, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NameOf(row.kind));
        TElement& element = ElementWith(row.kind);
        ComPtr<vecdraft::IStyle> style = StyleOf(element);
        ASSERT_TRUE(style);
        EXPECT_EQ(Read(*style.Get()), row.before);
        Document().SetModified(false);
        // Without a style every put fails; with one every put succeeds,
        // also where the kind has no such setting.
        EXPECT_EQ(PutAll(*style.Get()), row.kind != Kind::None);
        EXPECT_EQ(Read(*style.Get()), row.after);
        // Only when a style is present do the puts mark the drawing modified.
        EXPECT_EQ(Document().IsModified(), row.kind != Kind::None);
        // The puts never create a style on an element that has none.
        EXPECT_EQ(element.GetStyle() == nullptr, row.kind == Kind::None);
    }
}

TEST_F(StyleIntfTest, LineAndFillTypesKeepWhatTheStyleCanShow) {
    TElement& element = ElementWith(Kind::Area);
    ComPtr<vecdraft::IStyle> style = StyleOf(element);
    struct Case {
        HRESULT (vecdraft::IStyle::*put)(std::int32_t);
        HRESULT (vecdraft::IStyle::*get)(std::int32_t*);
        std::int32_t value;
        std::int32_t stored;
    };
    const auto lineType = &vecdraft::IStyle::put_LineType;
    const auto fillType = &vecdraft::IStyle::put_FillType;
    // The cases run in order on one area style, so each stored value is what the earlier puts
    // left. Line types 8 and 1 are kept, while 9 and -1 store 0. For fill types the low byte
    // decides: 258 is 0x102 and stores 2, and 0x107 stores 7. A refused value keeps the 2 or 7
    // from before.
    const Case cases[] = {
        {lineType, &vecdraft::IStyle::get_LineType, 8, 8},
        {lineType, &vecdraft::IStyle::get_LineType, 9, 0},
        {lineType, &vecdraft::IStyle::get_LineType, 1, 1},
        {lineType, &vecdraft::IStyle::get_LineType, -1, 0},
        {fillType, &vecdraft::IStyle::get_FillType, 258, 2},
        {fillType, &vecdraft::IStyle::get_FillType, 8, 2},     // ignored
        {fillType, &vecdraft::IStyle::get_FillType, 0x107, 7}, // low byte 7
        {fillType, &vecdraft::IStyle::get_FillType, -1, 7},    // low byte 255: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Every put returns S_OK, even when the value is refused.
        EXPECT_EQ(((*style.Get()).*c.put)(c.value), com::S_OK);
        std::int32_t stored = -99;
        EXPECT_EQ(((*style.Get()).*c.get)(&stored), com::S_OK);
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(StyleIntfTest, APutThatChangesNothingLeavesTheDrawingUnmodified) {
    ComPtr<vecdraft::IStyle> style = StyleOf(ElementWith(Kind::Text));
    Document().SetModified(false);
    // A text style has no fill, so the fill put changes nothing, and 0x112233 is already the
    // seeded line color.
    EXPECT_EQ(style->put_FillColor(0x123456), com::S_OK);
    EXPECT_EQ(style->put_LineColor(0x112233), com::S_OK);
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(style->put_LineColor(0x332211), com::S_OK);
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(StyleIntfTest, TheFontIsLiveOverTheStylesFont) {
    TElement& element = ElementWith(Kind::Text);
    // A reference into the element's live font, so it reflects every put made through the IFont.
    const TCADFont& engine = static_cast<const TTextStyle*>(element.GetStyle())->GetTextProperties().GetFont();
    ComPtr<com::IFont> font;
    ASSERT_EQ(StyleOf(element)->get_Font(font.Put()), com::S_OK);
    ASSERT_TRUE(font);

    com::CY size;
    ASSERT_EQ(font->get_Size(&size), com::S_OK);
    // An OLE CY is fixed point with four decimals, so a size in points is scaled by 10000.
    EXPECT_EQ(size.int64, std::int64_t{TCADFont::DefaultSize} * 10000);
    ASSERT_EQ(font->put_Name(u"Arial"), com::S_OK);
    EXPECT_EQ(engine.GetName(), "Arial");
    std::u16string name;
    ASSERT_EQ(font->get_Name(&name), com::S_OK);
    EXPECT_EQ(name, u"Arial");

    // Whole points, halves to even.
    struct SizeCase {
        std::int64_t put;
        HRESULT hr;
        std::int32_t points;
    };
    // 125000 is 12.5 points, which rounds to even 12; 135000 is 13.5 and gives 14; 110001 gives
    // 11. 4000 (0.4) and a negative size are rejected, and the size stays 11.
    const SizeCase sizes[] = {{125000, com::S_OK, 12},
                              {135000, com::S_OK, 14},
                              {110001, com::S_OK, 11},
                              {4000, com::E_INVALIDARG, 11},
                              {-90000, com::E_INVALIDARG, 11}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.put);
        EXPECT_EQ(font->put_Size({c.put}), c.hr);
        EXPECT_EQ(engine.GetSize(), c.points);
    }

    struct StyleCase {
        HRESULT (com::IFont::*put)(com::BOOL);
        HRESULT (com::IFont::*get)(com::BOOL*);
        std::uint8_t bit;
    };
    // Each style bit is set alone and then cleared, so the engine's style equals that single bit
    // and then 0.
    const StyleCase styles[] = {
        {&com::IFont::put_Bold, &com::IFont::get_Bold, fsBold},
        {&com::IFont::put_Italic, &com::IFont::get_Italic, fsItalic},
        {&com::IFont::put_Underline, &com::IFont::get_Underline, fsUnderline},
        {&com::IFont::put_Strikethrough, &com::IFont::get_Strikethrough, fsStrikeOut},
    };
    for (const StyleCase& c : styles) {
        SCOPED_TRACE(static_cast<int>(c.bit));
        // Preset to -1, so the first get must actually write 0.
        com::BOOL on = -1;
        EXPECT_EQ(((*font.Get()).*c.get)(&on), com::S_OK);
        EXPECT_EQ(on, 0);
        EXPECT_EQ(((*font.Get()).*c.put)(1), com::S_OK);
        EXPECT_EQ(engine.GetStyle(), c.bit);
        EXPECT_EQ(((*font.Get()).*c.get)(&on), com::S_OK);
        EXPECT_NE(on, 0);
        EXPECT_EQ(((*font.Get()).*c.put)(0), com::S_OK);
        EXPECT_EQ(engine.GetStyle(), 0);
    }

    // Line and area styles have no font.
    for (Kind kind : {Kind::Line, Kind::Area, Kind::None}) {
        ComPtr<com::IFont> none;
        EXPECT_EQ(StyleOf(ElementWith(kind))->get_Font(none.Put()), com::S_OK);
        EXPECT_FALSE(none) << NameOf(kind);
    }

    // A style replaced by one without text settings leaves the font nothing to stand for.
    element.SetStyle(std::make_unique<TLineStyle>());
    // The held font fails with E_FAIL once the element's style no longer has text settings.
    EXPECT_EQ(font->put_Bold(1), com::E_FAIL);
    EXPECT_NE(LastError().find("no longer has a font"), std::string::npos);
}

TEST_F(StyleIntfTest, AFontChangeIsTheStylesChangeNotice) {
    // A group pushes its style into its members when its style changes.
    auto group = std::make_unique<TElement>();
    group->SetKind(etElement);
    group->SetStyle(std::make_unique<TComplexStyle>());
    // The member gets its own text style, separate from the group's complex style.
    TElement& member = group->AddChild(Box(0, 0, 10, 10));
    member.SetStyle(std::make_unique<TTextStyle>());
    TElement& symbol = Put(std::move(group));
    const TCADFont& memberFont = static_cast<const TTextStyle*>(member.GetStyle())->GetTextProperties().GetFont();

    // The wrapper is over the group, yet the bold, size and font color puts all show up in the
    // member's font.
    ComPtr<vecdraft::IStyle> style = StyleOf(symbol);
    ComPtr<com::IFont> font;
    ASSERT_EQ(style->get_Font(font.Put()), com::S_OK);
    ASSERT_EQ(font->put_Bold(1), com::S_OK);
    EXPECT_EQ(memberFont.GetStyle(), fsBold);
    ASSERT_EQ(font->put_Size({200000}), com::S_OK);
    // 200000 / 10000 gives 20 points.
    EXPECT_EQ(memberFont.GetSize(), 20);
    ASSERT_EQ(style->put_FontColor(0x00FF00), com::S_OK);
    EXPECT_EQ(memberFont.GetColor(), 0x00FF00);
}

TEST_F(StyleIntfTest, WrappersOfAGoneElementOrControlFailWithoutTouchingIt) {
    TElement& element = ElementWith(Kind::Complex);
    ComPtr<vecdraft::IStyle> style = StyleOf(element);
    ComPtr<com::IFont> font;
    ASSERT_EQ(style->get_Font(font.Put()), com::S_OK);
    // The erase disconnects both the style wrapper and the font taken from it.
    Document().EraseElement(&element);
    OLE_COLOR color = 1;
    EXPECT_EQ(style->get_LineColor(&color), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(style->put_LineColor(0), com::RPC_E_DISCONNECTED);
    com::BOOL bold = 0;
    EXPECT_EQ(font->get_Bold(&bold), com::RPC_E_DISCONNECTED);
    // The error text gives the reason.
    EXPECT_NE(LastError().find("no longer in the drawing"), std::string::npos);

    ComPtr<vecdraft::IStyle> other = StyleOf(ElementWith(Kind::Line));
    // Resetting the control alone, with no erase, also disconnects the wrappers.
    control.Reset();
    EXPECT_EQ(other->put_LineWidth(2), com::RPC_E_DISCONNECTED);
}

} // namespace
} // namespace zor::test
