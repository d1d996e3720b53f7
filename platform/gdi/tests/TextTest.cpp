/*
 * Checks how fonts are mapped and how text is measured and drawn on an ImageCanvas over white
 * images. Results are judged by ink bounds, ink counts and byte comparisons rather than by exact
 * glyph pixels. Most tests scope the canvas in a block and look at the image only after the block
 * ends. The font mapping test checks each face's family list and how the system resolves it. The
 * other tests cover pixel heights, zero height, escapement, alignment, literal ampersands, Chinese
 * glyphs, opaque cells, DrawText layout and clipping, and which font reaches each text.
 */
#include "CanvasTestUtil.h"

#include "gdi/FontMapper.h"
#include "gdi/ImageCanvas.h"

#include <QFontInfo>

#include <vector>

#include <gtest/gtest.h>

namespace zor::gdi {
namespace {

using test::InkBounds;
using test::InkCount;
using test::PixelAt;
using test::SameBytes;
using test::WhiteImage;

// Positive heights give the cell height and negative ones the character height. An escapement of
// 900 makes the text run up the screen, as tested below.
Font Arial(int height, int escapement = 0) {
    return {.faceName = "Arial", .height = height, .escapement = escapement};
}

// Unknown faces fall back first by charset (Gb2312) and then by pitch (Fixed), before the default
// sans family. An installed face is kept as it is.
TEST(FontMapperTest, FacesThatAreNotInstalledGetAStandIn) {
    struct Case {
        Font font;
        const char* family;
    };
    const Case cases[] = {
        {{.faceName = "Arial"}, "DejaVu Sans"},
        {{.faceName = "microsoft sans serif"}, "DejaVu Sans"},
        {{.faceName = "MS Sans Serif"}, "DejaVu Sans"},
        {{.faceName = "Tahoma"}, "DejaVu Sans"},
        {{.faceName = "Times New Roman"}, "DejaVu Serif"},
        {{.faceName = "Courier New"}, "DejaVu Sans Mono"},
        {{.faceName = "宋体"}, "WenQuanYi Zen Hei"},
        {{.faceName = "SimSun"}, "WenQuanYi Zen Hei"},
        {{.faceName = "No Such Face", .charset = Charset::Gb2312}, "WenQuanYi Zen Hei"},
        {{.faceName = "No Such Face", .pitch = Pitch::Fixed}, "DejaVu Sans Mono"},
        {{.faceName = "No Such Face"}, "DejaVu Sans"},
        {{.faceName = "DejaVu Serif"}, "DejaVu Serif"},
    };
    for (const Case& c : cases) {
        // Names the face so a failure shows which case broke.
        SCOPED_TRACE(c.font.faceName.toStdString());
        const QStringList families = FontFamiliesFor(c.font);
        ASSERT_FALSE(families.isEmpty());
        EXPECT_EQ(families.front(), c.family);
        EXPECT_EQ(families.back(), "WenQuanYi Zen Hei"); // Chinese text always finds glyphs
        // Asks the font system which family it actually resolved, not just which name heads the
        // list.
        EXPECT_EQ(QFontInfo(ToQFont(c.font)).family(), c.family);
    }
}

// A height of 30 asks for a 30-pixel cell, so "Hg" measures 30±1. A height of -30 asks for
// 30-pixel characters, so the cell, which adds leading, is taller than 31 while the QFont's pixel
// size stays 30.
TEST(TextTest, FontHeightsArePixels) {
    QImage image = WhiteImage(10, 10);
    ImageCanvas canvas(image);
    canvas.SetFont(Arial(30)); // cell height
    EXPECT_NEAR(canvas.TextExtent("Hg").cy, 30, 1);
    canvas.SetFont(Arial(-30)); // character height: the cell is taller
    EXPECT_GT(canvas.TextExtent("Hg").cy, 31);
    EXPECT_EQ(QFontInfo(ToQFont(Arial(-30))).pixelSize(), 30);
}

// A zero height yields a font that draws nothing: TextOut leaves no ink, DrawText returns height
// 0, TextExtent is empty, and MeasureText collapses the box to its top-left corner (3,4).
TEST(TextTest, ZeroFontHeightDrawsAndMeasuresNothing) {
    QImage image = WhiteImage(100, 40);
    {
        ImageCanvas canvas(image);
        canvas.SetFont(Arial(0));
        canvas.TextOut({5, 5}, "Hidden");
        EXPECT_EQ(canvas.DrawText({0, 0, 100, 40}, "Hidden", DrawTextFlag::NoClip), 0);
        EXPECT_EQ(canvas.TextExtent("Hidden"), Size{});
        EXPECT_EQ(canvas.MeasureText({3, 4, 100, 40}, "Hidden", 0), (Rect{3, 4, 3, 4}));
    }
    EXPECT_EQ(InkCount(image), 0);
}

TEST(TextTest, EscapementTurnsTheTextAboutItsReferencePoint) {
    struct Case {
        int escapement;
        bool upright; // runs up the screen
    };
    // At escapement 0 the ink lies right of and below the reference point (100,100). At 900 it is
    // turned a quarter turn, so it is over three times taller than wide, ends at or above row 100
    // and starts at or right of column 100.
    for (const Case c : {Case{0, false}, Case{900, true}}) {
        SCOPED_TRACE(c.escapement);
        QImage image = WhiteImage(200, 200);
        {
            ImageCanvas canvas(image);
            canvas.SetFont(Arial(-20, c.escapement));
            canvas.TextOut({100, 100}, "HHHHHH");
        }
        const QRect ink = InkBounds(image);
        if (c.upright) {
            EXPECT_GT(ink.height(), 3 * ink.width());
            EXPECT_LE(ink.bottom(), 100);
            EXPECT_GE(ink.left(), 100); // the text's top faces left
        } else {
            EXPECT_GT(ink.width(), 3 * ink.height());
            EXPECT_GE(ink.left(), 100);
            EXPECT_GE(ink.top(), 100);
        }
    }
}

// With Right|Baseline, (100,50) is the right end of the baseline. The last H ends at most five
// pixels short of column 100, and since H has no descender, its ink stops on row 49, just above
// the baseline.
TEST(TextTest, TextAlignPlacesTheReferencePoint) {
    QImage image = WhiteImage(200, 100);
    {
        ImageCanvas canvas(image);
        canvas.SetFont(Arial(-20));
        canvas.SetTextAlign(TextAlign::Right | TextAlign::Baseline);
        canvas.TextOut({100, 50}, "HHH");
    }
    const QRect ink = InkBounds(image);
    EXPECT_LE(ink.right(), 100);
    EXPECT_GE(ink.right(), 95);
    EXPECT_EQ(ink.bottom(), 49);
}

TEST(TextTest, AmpersandIsDrawnAndMeasuredLiterally) {
    QImage image = WhiteImage(10, 10);
    ImageCanvas canvas(image);
    canvas.SetFont(Arial(-20));
    const int a = canvas.TextExtent("A").cx, amp = canvas.TextExtent("&").cx, b = canvas.TextExtent("B").cx;
    // Each advance is rounded on its own, so the whole string may differ from the sum of its
    // letters by a pixel. A single-line MeasureText from an empty box ends exactly at the string's
    // extent.
    EXPECT_NEAR(canvas.TextExtent("A&B").cx, a + amp + b, 1); // advances are rounded one by one
    EXPECT_EQ(canvas.MeasureText({0, 0, 0, 0}, "A&B", DrawTextFlag::SingleLine).right, canvas.TextExtent("A&B").cx);

    // DrawText and TextOut give the same pixels: no prefix handling, no underline.
    QImage viaTextOut = WhiteImage(120, 40), viaDrawText = WhiteImage(120, 40), withoutAmp = WhiteImage(120, 40);
    {
        // The casts give the initializer list a single element type, so one loop sets the font on
        // all three canvases.
        ImageCanvas c1(viaTextOut), c2(viaDrawText), c3(withoutAmp);
        for (Canvas* c : {static_cast<Canvas*>(&c1), static_cast<Canvas*>(&c2), static_cast<Canvas*>(&c3)})
            c->SetFont(Arial(-20));
        c1.TextOut({10, 5}, "A&B");
        c2.DrawText({10, 5, 200, 40}, "A&B", DrawTextFlag::SingleLine | DrawTextFlag::NoClip);
        c3.TextOut({10, 5}, "AB");
    }
    EXPECT_TRUE(SameBytes(viaTextOut, viaDrawText));
    // The same text without the ampersand should end about one ampersand advance further left,
    // within 2 pixels.
    EXPECT_NEAR(InkBounds(viaTextOut).right() - InkBounds(withoutAmp).right(), amp, 2);
}

TEST(TextTest, ChineseTextShowsWhateverTheFace) {
    QImage image = WhiteImage(200, 60);
    {
        ImageCanvas canvas(image);
        canvas.SetFont(Arial(-24));
        // Arial is asked for, yet the three Chinese characters must measure and ink at least about
        // 20 and 18 pixels each, because the family list ends with a family that has Chinese
        // glyphs.
        EXPECT_GE(canvas.TextExtent("电磁阀").cx, 3 * 20);
        canvas.TextOut({5, 5}, "电磁阀");
    }
    EXPECT_GT(InkBounds(image).width(), 3 * 18);
}

TEST(TextTest, OpaqueModeFillsTheTextCell) {
    for (const auto mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        QImage image = WhiteImage(100, 40);
        Size extent;
        {
            ImageCanvas canvas(image);
            canvas.SetFont(Arial(-20));
            canvas.SetBackgroundMode(mode);
            canvas.SetBackgroundColor(Rgb(255, 255, 0));
            canvas.SetTextColor(Rgb(0, 0, 255));
            canvas.TextOut({10, 10}, "nn");
            extent = canvas.TextExtent("nn");
        }
        // Opaque mode fills the cell from the reference point (10,10), so that corner is yellow.
        // In transparent mode it stays white, since "nn" puts no ink there.
        EXPECT_EQ(PixelAt(image, 10, 10), mode == BackgroundMode::Opaque ? Rgb(255, 255, 0) : 0xFFFFFFu);
        if (mode == BackgroundMode::Opaque) {
            // The opaque cell is exactly the TextExtent rectangle placed at the reference point.
            EXPECT_EQ(InkBounds(image), QRect(10, 10, extent.cx, extent.cy));
        }
    }
}

// MeasureText keeps the box's top-left corner (7,9), takes the widest line's width and adds one
// line height per line. Boxes only 10 wide show that text without WordBreak never wraps.
TEST(TextTest, DrawTextLaysOutLinesInTheBox) {
    QImage image = WhiteImage(10, 10);
    ImageCanvas canvas(image);
    canvas.SetFont(Arial(-16));
    const int line = canvas.TextExtent("x").cy;
    const int wide = canvas.TextExtent("wide line").cx;
    struct Case {
        const char* name;
        QString text;
        unsigned flags;
        int width; // of the box
        int lines;
        int measuredWidth;
    };
    // With WordBreak in a box of width wide + 2, each "wide line" fills one line, making 2 lines.
    // In a 5-pixel box, "wide" is not split and keeps its own line. With SingleLine the break is
    // measured as part of the run.
    const Case cases[] = {
        {"breaks", "a\nwide line\r\nb", 0, 10, 3, wide},
        {"trailing break adds no line", "wide line\n", 0, 10, 1, wide},
        {"empty line", "a\n\nb", 0, 10, 3, canvas.TextExtent("a").cx},
        {"single line ignores breaks", "wide\nline", DrawTextFlag::SingleLine, 10, 1,
         canvas.TextExtent("wide\nline").cx},
        {"word break", "wide line wide line", DrawTextFlag::WordBreak, wide + 2, 2, wide},
        {"long word keeps its line", "wide line", DrawTextFlag::WordBreak, 5, 2, canvas.TextExtent("wide").cx},
        {"empty", "", 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bottom of 100 leaves room for every case's lines, so the box height never limits the
        // count.
        const Rect box{7, 9, 7 + c.width, 100};
        EXPECT_EQ(canvas.MeasureText(box, c.text, c.flags), (Rect{7, 9, 7 + c.measuredWidth, 9 + c.lines * line}));
    }
}

TEST(TextTest, DrawTextAlignsAndClips) {
    const Rect box{20, 20, 180, 80};
    struct Case {
        const char* name;
        unsigned flags;
    };
    // The box is 160 wide and 60 tall. The green background marks the cell that each line took.
    for (const Case c : {Case{"centred", DrawTextFlag::Center | DrawTextFlag::VCenter | DrawTextFlag::SingleLine},
                         Case{"bottom right", DrawTextFlag::Right | DrawTextFlag::Bottom | DrawTextFlag::SingleLine |
                                                  DrawTextFlag::NoClip},
                         Case{"clipped", DrawTextFlag::SingleLine}}) {
        SCOPED_TRACE(c.name);
        QImage image = WhiteImage(200, 100);
        int height = 0;
        Size extent;
        {
            ImageCanvas canvas(image);
            canvas.SetFont(Arial(-30));
            canvas.SetBackgroundColor(Rgb(0, 255, 0)); // the opaque cell shows where the line went
            extent = canvas.TextExtent(c.flags & DrawTextFlag::Center ? "Mid" : "Far too long a text");
            height = canvas.DrawText(box, c.flags & DrawTextFlag::Center ? "Mid" : "Far too long a text", c.flags);
        }
        const QRect ink = InkBounds(image);
        if (c.flags & DrawTextFlag::Center) {
            // For an extent of 60 by 34, the centred cell starts at (20+50, 20+13). The returned
            // height 13+34=47 is the bottom of the text measured from the box's top.
            EXPECT_EQ(ink, QRect(20 + (160 - extent.cx) / 2, 20 + (60 - extent.cy) / 2, extent.cx, extent.cy));
            EXPECT_EQ(height, (60 - extent.cy) / 2 + extent.cy);
        } else if (c.flags & DrawTextFlag::Bottom) {
            EXPECT_EQ(ink.right(), 179);
            EXPECT_EQ(ink.bottom(), 79);
            // With NoClip, text wider than the box ends at its bottom-right corner (179,79) and
            // spills past its left edge.
            EXPECT_LT(ink.left(), 20); // wider than the box and not clipped
        } else {
            // Without NoClip the left-aligned line is cut to the box's 160 columns, and the
            // returned height is one line.
            EXPECT_EQ(ink, QRect(20, 20, 160, extent.cy));
            EXPECT_EQ(height, extent.cy);
        }
    }
}

// The painter keeps its font from text to text: a new font, and a clipped or
// turned text in between, must still reach the next text.
TEST(TextTest, EachTextTakesTheFontSetLast) {
    // Level draws with TextOut, Clipped with a clipped single-line DrawText, and Turned with an
    // unclipped DrawText at escapement 50.
    enum Way {
        Level,
        Clipped,
        Turned
    };
    struct Step {
        int height;
        Way way;
    };
    // Step s draws in its own 60-pixel band starting at row 60*s.
    const auto draw = [](Canvas& canvas, const Step& step, int top) {
        // As the painter does: only a font that differs is set.
        if (const Font font = Arial(step.height, step.way == Turned ? 50 : 0); !(canvas.GetFont() == font))
            canvas.SetFont(font);
        const Rect box{10, top, 290, top + 60};
        if (step.way == Level)
            canvas.TextOut({10, top}, "Hg");
        else
            canvas.DrawText(box, "Hg", step.way == Clipped ? DrawTextFlag::SingleLine : DrawTextFlag::NoClip);
    };
    const std::vector<std::vector<Step>> cases = {
        {{-12, Level}, {-30, Level}},
        {{-30, Level}, {-12, Level}},
        {{-12, Level}, {-30, Clipped}, {-30, Level}},
        {{-12, Clipped}, {-12, Level}, {-30, Clipped}, {-12, Level}},
        {{-12, Level}, {-30, Turned}, {-12, Level}},
        {{-30, Level}, {-12, Turned}, {-30, Clipped}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<Step>& steps = cases[i];
        // The last step's band starts at row 60*(n-1); for three steps that is row 120.
        const int last = 60 * static_cast<int>(steps.size() - 1);
        QImage image = WhiteImage(300, 60 * static_cast<int>(steps.size()));
        QImage alone = image.copy();
        {
            ImageCanvas canvas(image);
            for (std::size_t s = 0; s < steps.size(); ++s)
                draw(canvas, steps[s], 60 * static_cast<int>(s));
        }
        {
            ImageCanvas canvas(alone);
            draw(canvas, steps.back(), last);
        }
        // The last step drawn alone on a fresh image must match the band drawn after all earlier
        // steps, so no earlier font, clip or turn leaks into it.
        EXPECT_TRUE(SameBytes(image.copy(0, last, 300, 60), alone.copy(0, last, 300, 60)));
    }
}

} // namespace
} // namespace zor::gdi
