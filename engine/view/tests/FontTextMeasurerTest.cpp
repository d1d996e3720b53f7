/*
 * Tests the font-based text measurer in three ways. It measures single and multi-line texts
 * directly, including extreme and zero font heights. A long-lived measurer that cycles through
 * more fonts than it keeps must agree with a fresh measurer made for every call. A parts-list
 * grid, laid out through a document that uses the measurer, must give the same cell bytes whatever
 * view is passed to the layout, and its value column width must match the measurer's own figures.
 */
#include "view/FontTextMeasurer.h"

#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"
#include "model/geometry/GeometryFactory.h"
#include "model/grid/GridElement.h"
#include "model/styles/CADFont.h"
#include "model/styles/ComplexStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace zor;

namespace {

TEST(FontTextMeasurer, MeasuresTextsLiterallyLineByLine) {
    TFontTextMeasurer measurer;
    const TCADFont font;
    const TPoint ab = measurer.MeasureText(font, "AB");
    const TPoint amp = measurer.MeasureText(font, "&");
    ASSERT_GT(ab.X, 0);
    ASSERT_GT(ab.Y, 0);
    ASSERT_GT(amp.X, 0);
    // No mnemonic prefixes: every ampersand takes its own room.
    EXPECT_NEAR(measurer.MeasureText(font, "&&").X, 2 * amp.X, 1);
    EXPECT_GT(measurer.MeasureText(font, "A&B").X, ab.X);

    const TPoint two = measurer.MeasureText(font, "AB\r\nABAB\n");
    EXPECT_EQ(two.Y, 2 * ab.Y);
    EXPECT_EQ(two.X, measurer.MeasureText(font, "ABAB").X);
    EXPECT_EQ(measurer.MeasureText(font, "").X, 0);
    EXPECT_EQ(measurer.MeasureText(font, "").Y, 0);
    // Twelve pixels convert to 3.0 world units, the same ratio TZoomedView below gives at scale 1.
    EXPECT_EQ(measurer.PixelsToWorld(12), 3.0);

    TCADFont big;
    big.SetHeight(font.GetHeight() * 2);
    EXPECT_GT(measurer.MeasureText(big, "AB").Y, ab.Y);
    // Heights at both ends of the int32 range, and a large negative one, must still give a box
    // bigger than the default font's.
    for (const std::int32_t height : {INT_MIN, INT_MAX, -20000}) {
        big.SetHeight(height);
        const TPoint huge = measurer.MeasureText(big, "AB");
        EXPECT_GT(huge.X, ab.X) << height;
        EXPECT_GT(huge.Y, ab.Y) << height;
    }
    // A zero height measures to no width at all.
    big.SetHeight(0);
    EXPECT_EQ(measurer.MeasureText(big, "AB").X, 0);
}

// Texts measured again, in fonts taken in turn (more of them than are kept),
// give what a measurer that never saw them gives.
TEST(FontTextMeasurer, KeptSizesMatchFreshMeasures) {
    const char* texts[] = {"AB", "iiii", "WWWW", "AB", "", "Model\r\nMaker", "iiii"};
    // Twenty fonts with heights 8, 11, 14 up to 65 and styles alternating 0 and 1, so no two fonts
    // are the same.
    std::vector<TCADFont> fonts(20);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        fonts[i].SetHeight(8 + static_cast<std::int32_t>(i) * 3);
        fonts[i].SetStyle(i % 2 ? 1 : 0);
    }
    TFontTextMeasurer kept;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < fonts.size(); ++i)
            for (const char* text : texts) {
                // 7 and 20 share no factor, so each round visits every font once, in a shuffled
                // order that shifts with the round; for round 0 and i 3 the font is 21 % 20 = 1.
                const std::size_t f = (i * 7 + static_cast<std::size_t>(round)) % fonts.size();
                // A new measurer on each call holds nothing from earlier calls, so its result is
                // the reference.
                TFontTextMeasurer fresh;
                const TPoint expected = fresh.MeasureText(fonts[f], text);
                const TPoint got = kept.MeasureText(fonts[f], text);
                EXPECT_EQ(got.X, expected.X) << f << " " << text;
                EXPECT_EQ(got.Y, expected.Y) << f << " " << text;
            }
}

// A view at some zoom, as the edit service hands it to layouts.
class TZoomedView : public ITextMeasurer {
public:
    explicit TZoomedView(double scale) : scale_(scale) {}
    double GetDisplayScale() const override { return scale_; }
    // Every text measures 1000 by 1000 pixels, and PixelsToWorld(4) is 2 at scale 0.5 but 0.25 at
    // scale 4. Any use of this view by the layout would therefore show up as different cells.
    TPoint MeasureText(const TCADFont&, const std::string&) override { return {1000, 1000}; }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / (4.0 * scale_); }

private:
    double scale_;
};

// Serialises the grid's geometry into memory through the geometry factory, so the whole layout can
// be compared as one byte vector.
std::vector<std::uint8_t> Cells(const TGridElement& grid) {
    io::MemoryStream stream;
    GeometryFactory().WriteGeometry(*grid.GetGeometry(), stream);
    return stream.Bytes();
}

TEST(FontTextMeasurer, GivesPartsListsTheSameSizeAtEveryZoom) {
    TFontTextMeasurer measurer;
    TCADViewData document;
    document.SetTextMeasurer(&measurer);
    auto* layer = new TLayer(&document);
    document.GetLayers().Add(layer);
    const auto add = [&](std::unique_ptr<TElement> element) {
        return document.InsertElement(std::move(element), {.layer = layer});
    };
    auto* grid = static_cast<TGridElement*>(add(ElementFactory().CreateElement(etGrid, &document)));
    for (const char* code : {"V1", "V2"}) {
        auto symbol = ElementFactory().CreateElement(etElement, &document);
        symbol->SetShowInDetailList(true);
        symbol->GetProperties().SetValue("Code", com::Variant::FromUtf8(code));
        symbol->GetProperties().SetValue("Model", com::Variant::FromUtf8("Pump & Motor 200"));
        add(std::move(symbol));
    }
    grid->UpdateRows();
    // Laid out first with no view; these bytes are the reference for both zoomed layouts.
    grid->UpdateLayout(nullptr);
    const auto cells = Cells(*grid);

    TZoomedView near(0.5), far(4);
    for (ITextMeasurer* view : {static_cast<ITextMeasurer*>(&near), static_cast<ITextMeasurer*>(&far)}) {
        grid->UpdateLayout(view);
        EXPECT_EQ(Cells(*grid), cells);
    }

    // The value column is as wide as its text measures, plus the margin.
    TCADFont font;
    font.Assign(static_cast<const TComplexStyle*>(grid->GetStyle())->GetTextProperties().GetFont());
    const double text = measurer.PixelsToWorld(measurer.MeasureText(font, "Pump & Motor 200").X);
    // Column 1 is the text's width in world units plus kCellMargin, but never narrower than column
    // 0.
    EXPECT_DOUBLE_EQ(grid->GetColumnWidths().at(1),
                     std::max(text + TGridElement::kCellMargin, grid->GetColumnWidths().at(0)));
}

} // namespace
