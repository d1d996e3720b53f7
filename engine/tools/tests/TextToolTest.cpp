// The text tool: a dragged box, the in-place editor, and the text element
// sized to what was typed.

#include "DrawingFixture.h"

#include "model/document/AnnounceListener.h"
#include "model/geometry/TextGeometry.h"
#include "model/styles/ComplexStyle.h"
#include "tools/drawing/TextBoxSize.h"
#include "tools/drawing/TextTool.h"

#include <QPlainTextEdit>
#include <QTextCursor>

using namespace zor;
using namespace zor::test;

namespace {

// Each test starts with the text tool in use on the fixture's view.
class TextToolTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Use(tool);
    }

    // Drags from world (-20, 10) to (20, -10); an ASSERT here only leaves this helper, so the
    // calling test goes on after it fails.
    void OpenBox() {
        gesture.Drag(At(-20, 10), At(20, -10));
        ASSERT_TRUE(view.TextEditorShowing());
    }
    // The press that ends the edit.
    void PressElsewhere() { gesture.Click(At(40, 40)); }

    // Throws std::bad_cast if the element's geometry is not text.
    const TTextGeometry& Text(const TElement* element) const {
        return dynamic_cast<const TTextGeometry&>(*element->GetGeometry());
    }

    // Owned by the fixture, so it outlives every gesture in a test.
    TTextTool tool;
};

TEST_F(TextToolTest, TheBoxFollowsTheTypedTextAtTheZoomOfTheMoment) {
    struct Case {
        const char* what;
        double scale;
        // Typed with Enter between the lines, or put into the editor as it stands.
        QStringList typed;
        QString pasted;
        std::string stored;
        int width;  // pixels: columns * 9 * 2 / 3 of the widest line
        int height; // pixels: lines * 9
    };
    const Case cases[] = {
        {"three lines, the later ones trimmed", 1, {" ab", "  cdefg  ", "h"}, {}, " ab\r\n  cdefg  \r\nh", 30, 27},
        {"line feeds", 1, {}, "ab\ncd", "ab\r\ncd", 12, 18},
        {"carriage return and line feed", 1, {}, "ab\r\ncd", "ab\r\ncd", 12, 18},
        {"half the zoom", 0.5, {"abc"}, {}, "abc", 18, 9},
        {"wide characters count twice", 1, {}, QString::fromUtf8("中文ab"), "中文ab", 36, 9},
    };
    for (const Case& c : cases) {
        Restart();
        // Zoom and centre are set before the box opens, so pixels convert at this zoom and the box
        // around the origin centres the text there.
        view.SetDisplayScale(c.scale);
        view.SetCenter(MakeCADPoint(0, 0));
        OpenBox();
        // Return goes only between lines, never after the last.
        for (int i = 0; i < c.typed.size(); ++i) {
            if (i > 0)
                gesture.Key(Qt::Key_Return);
            gesture.Type(c.typed[i]);
        }
        // setPlainText puts bare line feeds or CR LF in as they are, which typing does not.
        if (!c.pasted.isEmpty())
            view.TextEditor().setPlainText(c.pasted);
        PressElsewhere();

        ASSERT_EQ(ElementCount(), 1) << c.what;
        EXPECT_FALSE(view.TextEditorShowing()) << c.what;
        const TTextGeometry& text = Text(Last());
        EXPECT_EQ(text.GetText(), c.stored) << c.what;
        ExpectPointNear(text.GetCenter(), MakeCADPoint(0, 0), c.what, 1e-9);
        // Axis1 is height * 0.25 / zoom upward and axis2 width * 0.25 / zoom * 3 / 5 negated: the
        // first row gives (0, 6.75) and (-4.5, 0), half the zoom (0, 4.5) and (-5.4, 0).
        ExpectPointNear(text.GetAxis1(), MakeCADPoint(0, c.height * 0.25 / c.scale), c.what, 1e-9);
        ExpectPointNear(text.GetAxis2(), MakeCADPoint(-c.width * 0.25 / c.scale * 3 / 5, 0), c.what, 1e-9);
        // The press that ended the edit started no box.
        EXPECT_FALSE(tool.IsDrawing()) << c.what;
    }
}

TEST_F(TextToolTest, TheElementIsAnUnframedTextSelectedAloneAndTheToolStays) {
    OpenBox();
    gesture.Type("Hi");
    PressElsewhere();
    ASSERT_EQ(ElementCount(), 1);
    const auto* style = dynamic_cast<const TComplexStyle*>(Last()->GetStyle());
    ASSERT_NE(style, nullptr);
    // No outline and no fill, though the fill colour is white.
    EXPECT_EQ(style->GetLineProperties().GetLineType(), kNoOutline);
    EXPECT_EQ(style->GetLineProperties().GetColor(), 0);
    EXPECT_EQ(style->GetAreaProperties().GetFillType(), kNoFill);
    EXPECT_EQ(style->GetAreaProperties().GetColor(), 0xFFFFFF);
    EXPECT_EQ(LastCaption(), "添加文本");
    ASSERT_EQ(service->Selection().Count(), 1);
    EXPECT_EQ(service->Selection().GetItem(0), Last());
    EXPECT_EQ(server->GetCurrentTool(), &tool);
}

// An empty editor adds nothing: the next click only places the box anew.
TEST_F(TextToolTest, NothingIsAddedWithoutText) {
    // A click alone opens the editor.
    gesture.Click(At(0, 0));
    EXPECT_TRUE(view.TextEditorShowing());
    PressElsewhere();
    // The press on an empty editor added nothing and opened a new box at its own point, so the
    // editor now sits at (40, 40).
    EXPECT_EQ(view.TextEditor().geometry().topLeft(), At(40, 40));
    OpenBox();
    PressElsewhere();
    // Likewise after a dragged box: the press only places the box anew.
    EXPECT_EQ(view.TextEditor().geometry().topLeft(), At(40, 40));
    EXPECT_EQ(ElementCount(), 0);
    EXPECT_EQ(service->History().Count(), 0);
    OpenBox();
    // Leaving the tool with an empty box hides the editor and adds nothing.
    server->SetCurrTool(nullptr);
    EXPECT_FALSE(view.TextEditorShowing());
    EXPECT_EQ(ElementCount(), 0);
}

// A click places a box of the default size that starts at the click; what
// is typed into it sizes the text as a drag's would, and the text starts at
// the click.
TEST_F(TextToolTest, AClickPlacesATextThatStartsAtTheClick) {
    const QPoint click = At(-10, 10);
    gesture.Click(click);
    ASSERT_TRUE(view.TextEditorShowing());
    // Ten columns of the default 9-point font, one line high.
    EXPECT_EQ(view.TextEditor().geometry(), QRect(click, QSize(60, 9)));
    gesture.Type("Hello");
    PressElsewhere();

    ASSERT_EQ(ElementCount(), 1);
    const TTextGeometry& text = Text(Last());
    EXPECT_EQ(text.GetText(), "Hello");
    // 5 columns * 6 pixels wide, 9 high, from the click.
    const TCADPoint corner = view.WindowToWorld(click.x() + 30, click.y() + 9);
    const TCADPoint from = view.WindowToWorld(click.x(), click.y());
    // The centre lies midway between the click and the corner 30 pixels right and 9 down, both
    // mapped to world.
    ExpectPointNear(text.GetCenter(), MakeCADPoint((from.X + corner.X) / 2, (from.Y + corner.Y) / 2), "centre", 1e-9);
    // 9 * 0.25 = 2.25 and 30 * 0.25 * 3 / 5 = 4.5, the same rule as a dragged box at full zoom.
    ExpectPointNear(text.GetAxis1(), MakeCADPoint(0, 9 * 0.25), "height", 1e-9);
    ExpectPointNear(text.GetAxis2(), MakeCADPoint(-30 * 0.25 * 3 / 5, 0), "width", 1e-9);
    // The ending press closed the edit without starting a new box.
    EXPECT_FALSE(tool.IsDrawing());
}

// However much is typed, the editor grows to it and its first character stays in sight.
TEST_F(TextToolTest, TheEditorKeepsTheStartOfTheTextInSight) {
    // Both ways of opening the box must keep its top-left and grow it.
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "a dragged box" : "a clicked box");
        Restart();
        if (dragged)
            gesture.Drag(At(-20, 2), At(20, -1)); // about one line high
        else
            gesture.Click(At(-20, 10));
        ASSERT_TRUE(view.TextEditorShowing());
        QPlainTextEdit& editor = view.TextEditor();
        const QRect box = editor.geometry();
        // The first line runs past the box's width, so the editor must widen rather than scroll
        // its start away.
        gesture.Type("A long line of text that runs well past the box");
        gesture.Key(Qt::Key_Return);
        gesture.Type("and a second line");
        EXPECT_EQ(editor.geometry().topLeft(), box.topLeft());
        EXPECT_GT(editor.width(), box.width());
        QTextCursor start(editor.document());
        const QRect first = editor.cursorRect(start);
        // The start cursor's rectangle must lie in the viewport, so no sideways scroll has hidden
        // the first character.
        EXPECT_TRUE(editor.viewport()->rect().contains(first)) << "the first character is in sight";
        QTextCursor end(editor.document());
        end.movePosition(QTextCursor::End);
        EXPECT_TRUE(editor.viewport()->rect().contains(editor.cursorRect(end))) << "and the cursor too";
        // Closes the editor before the next round.
        view.HideTextEditor();
    }
}

TEST_F(TextToolTest, TheEditorCoversTheBoxWhicheverWayItWasDragged) {
    const QPoint a = At(-20, 10);
    const QPoint b = At(20, -10);
    // The box the editor must match: from a's pixel, with the size b - a.
    const QRect box(a, QSize(b.x() - a.x(), b.y() - a.y()));
    // Down-right, up-left and the other diagonal must all give the same box.
    for (const auto& [from, to] : {std::pair{a, b}, {b, a}, {QPoint(a.x(), b.y()), QPoint(b.x(), a.y())}}) {
        gesture.Drag(from, to);
        ASSERT_TRUE(view.TextEditorShowing());
        EXPECT_EQ(view.TextEditor().geometry(), box);
        // Closed by hand each round; nothing was typed, so no element is expected.
        view.HideTextEditor();
    }
}

TEST_F(TextToolTest, SwitchingToolsAddsTheTextOnceAlsoWhenTheHostSwitchesInTheAddNotice) {
    LoggingTool select(log, "select");
    struct Case {
        const char* what;
        bool hostSwitches;
        bool byPress;
    };
    // First the host's switch ends the edit; second, the host also switches again from the notice,
    // inside its own switch; third, the press ends the edit and only the notice switches.
    const Case cases[] = {
        {"the host switches", false, false},
        {"the host switches, and again in the notice", true, false},
        {"the ending press, the host switching in the notice", true, true},
    };
    for (const Case& c : cases) {
        Restart();
        Use(tool);
        int notices = 0;
        // Counts add notices: each case must see exactly one, so the text is never added twice.
        TAnnounceListener announced(service->Document().Notices(), [&](TElement&) {
            ++notices;
            if (c.hostSwitches)
                server->SetCurrTool(&select);
        });
        OpenBox();
        gesture.Type("Hello");
        if (c.byPress)
            PressElsewhere();
        else
            server->SetCurrTool(&select);

        EXPECT_EQ(notices, 1) << c.what;
        ASSERT_EQ(ElementCount(), 1) << c.what;
        EXPECT_EQ(Text(Last()).GetText(), "Hello") << c.what;
        EXPECT_EQ(server->GetCurrentTool(), &select) << c.what;
        EXPECT_TRUE(select.IsActive()) << c.what;
        EXPECT_FALSE(tool.IsActive()) << c.what;
        EXPECT_FALSE(view.TextEditorShowing()) << c.what;
        // Cleared before the server lets go of the tools, so this round's listener cannot switch
        // again.
        announced.call = nullptr;
        // Releases select so the next round starts with no current tool.
        server->SetCurrTool(nullptr);
    }
}

TEST(TextBoxSize, WideCharactersCountTwoAndBrokenBytesOne) {
    // Columns count display width: wide characters 2, the rest 1.
    EXPECT_EQ(TextColumns("abc"), 3);
    EXPECT_EQ(TextColumns("中文"), 4);
    EXPECT_EQ(TextColumns("ｶﾀｶﾅ"), 4); // halfwidth forms are narrow
    EXPECT_EQ(TextColumns("ＡＢ"), 4); // fullwidth forms are wide
    EXPECT_EQ(TextColumns("é"), 1);
    EXPECT_EQ(TextColumns("\xE4\xB8"), 2); // a cut sequence: its bytes one each
    // Empty text has no lines, and a trailing line break adds none: "ab\r\n" is one line of height
    // 9.
    EXPECT_EQ(TextBoxSize("", 9).height, 0);
    EXPECT_EQ(TextBoxSize("ab\r\n", 9).height, 9);
}

} // namespace
