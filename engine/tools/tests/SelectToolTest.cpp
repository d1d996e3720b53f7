// The select tool on plain elements: picking, the band, grips, the arrow
// keys, texts edited in place and the parts list's rows.

#include "SelectFixture.h"

#include "model/geometry/CADGeometries.h"
#include "model/geometry/TextGeometry.h"
#include "model/grid/GridElement.h"
#include "view/VirtualKeys.h"

#include <QPlainTextEdit>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <tuple>

using namespace zor;
using namespace zor::test;

namespace {

using Picks = std::vector<std::string>;

class SelectGestures : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        a = Put(Plain(RectangleAround(P(-60, 0), 10, 5)));
        b = Put(Plain(RectangleAround(P(-20, 0), 10, 5)));
        c = Put(Plain(Shape<TPolyLineGeometry>({P(0, -2), P(30, -2), P(60, -2)})));
    }

    // A point of a box's top edge away from its corners and middle, which
    // are grips once the box is selected.
    QPoint OnTop(TElement* box) {
        const TCADRect r = box->GetRect();
        return driver.At(r.Left + 3, r.Top);
    }

    Picks Picked() const {
        Picks names;
        for (TElement* element : service->Selection().Items())
            names.push_back(element == a ? "a" : element == b ? "b" : element == c ? "c" : "?");
        std::sort(names.begin(), names.end());
        return names;
    }

    TElement* a = nullptr;
    TElement* b = nullptr;
    TElement* c = nullptr;
};

TEST_F(SelectGestures, ClicksAndBandsPickWhatAUserExpects) {
    struct Row {
        const char* name;
        double rotation; // degrees
        std::function<void()> before;
        std::function<void()> gesture;
        Picks expected;
    };
    const std::vector<Row> rows = {
        {"click", 0, nullptr, [this] { driver.Click(OnTop(b)); }, {"b"}},
        {"shift click adds",
         0,
         [this] { Select({a}); },
         [this] { driver.Click(OnTop(b), Qt::LeftButton, Qt::ShiftModifier); },
         {"a", "b"}},
        {"ctrl click takes out",
         0,
         [this] {
             Select({a, b});
         },
         [this] { driver.Click(OnTop(a), Qt::LeftButton, Qt::ControlModifier); },
         {"b"}},
        {"ctrl click adds",
         0,
         [this] { Select({a}); },
         [this] { driver.Click(OnTop(b), Qt::LeftButton, Qt::ControlModifier); },
         {"a", "b"}},
        {"empty click clears",
         0,
         [this] {
             Select({a, b});
         },
         [this] { driver.Click(driver.At(0, 40)); },
         {}},
        // The band holds b wholly and the polyline by half: only b.
        {"band", 0, nullptr, [this] { driver.Drag(driver.At(-35, 20), driver.At(30, -20)); }, {"b"}},
        {"band on a turned view",
         30,
         nullptr,
         [this] {
             // The window's box around b: on a turned view it holds b, and a
             // band drawn along the world's axes through its corners would not.
             const TCADRect r = b->GetRect();
             QRect box;
             for (const TCADPoint& corner :
                  {P(r.Left, r.Top), P(r.Right, r.Top), P(r.Left, r.Bottom), P(r.Right, r.Bottom)})
                 box |= QRect(driver.At(corner.X, corner.Y), QSize(1, 1));
             driver.Drag(box.topLeft() - QPoint(4, 4), box.bottomRight() + QPoint(4, 4));
         },
         {"b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.SetRotation(row.rotation * std::numbers::pi / 180);
        service->Selection().Clear();
        if (row.before)
            row.before();
        const int steps = Steps();
        row.gesture();
        EXPECT_EQ(Picked(), row.expected);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(tool->GetState(), TSelectTool::stIdle);
    }
}

TEST_F(SelectGestures, AGripResizesAboutTheOppositeCornerAndAZeroFactorChangesNothing) {
    // A triangle as its tool makes it, point 0 at the base's left end; a
    // house whose point 0 is its bottom left corner. A grip must stay clear
    // of the far sides, whichever vertex comes first.
    TElement* triangle = Put(Plain(Shape<TPolygonGeometry>({P(20, 20), P(40, 20), P(30, 36)})));
    TElement* house = Put(Plain(Shape<TPolygonGeometry>({P(45, 20), P(70, 20), P(70, 35), P(57.5, 45), P(45, 35)})));
    // Lines along one line, grouped, as a drawing exchange file may bring them.
    auto lines = std::make_unique<TElement>();
    lines->AddChild(Plain(Shape<TPolyLineGeometry>({P(80, -20), P(90, -20)})));
    lines->AddChild(Plain(Shape<TPolyLineGeometry>({P(90, -20), P(100, -20)})));
    TElement* flat = Put(std::move(lines));
    struct Row {
        const char* name;
        TElement* element;
        TCADPoint grip;
        TCADPoint to;
        Qt::KeyboardModifiers mods;
        bool changes;
        TCADRect expected;
        Qt::CursorShape cursor;
    };
    // The cursors shown over the grips.
    const Qt::CursorShape nesw = Qt::SizeBDiagCursor, ns = Qt::SizeVerCursor, we = Qt::SizeHorCursor;
    // b spans (-30, -5) to (-10, 5); its top right corner is dragged, the
    // bottom left one stays.
    const Row rows[] = {
        {"wider", b, P(-10, 5), P(0, 5), {}, true, {-30, 5, 0, -5}, nesw},
        {"shift keeps proportions", b, P(-10, 5), P(0, 6), Qt::ShiftModifier, true, {-30, 10, 0, -5}, nesw},
        {"flipped", b, P(-10, 5), P(-50, 5), {}, true, {-50, 5, -30, -5}, nesw},
        {"onto the anchor", b, P(-10, 5), P(-30, -5), {}, false, {-30, 5, -10, -5}, nesw},
        {"zero width", b, P(-10, 5), P(-30, 10), {}, false, {-30, 5, -10, -5}, nesw},
        {"triangle's top side", triangle, P(30, 36), P(30, 44), {}, true, {20, 44, 40, 20}, ns},
        {"triangle's right side", triangle, P(40, 28), P(50, 28), {}, true, {20, 36, 50, 20}, we},
        {"polygon's corner on point 0", house, P(45, 20), P(35, 15), {}, true, {35, 45, 70, 15}, nesw},
        {"polygon's top side", house, P(57.5, 45), P(57.5, 50), {}, true, {45, 50, 70, 20}, ns},
        // A flat group has no height to scale: its corner moved across it
        // scales by one both ways, which changes nothing and is no undo step.
        {"flat group's corner moved across it", flat, P(100, -20), P(100, -10), {}, false, {80, -20, 100, -20}, we},
    };
    // In window pixels: what the user sees of the extent.
    const auto window = [this](const TCADRect& r) {
        return QRect(driver.At(r.Left, r.Top), driver.At(r.Right, r.Bottom)).normalized();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select({row.element});
        const auto before = Bytes();
        const int steps = Steps();
        const QPoint grip = driver.At(row.grip.X, row.grip.Y);
        // The first move into the window is its enter; the second hovers.
        driver.Move(grip + QPoint(1, 0));
        driver.Move(grip);
        EXPECT_EQ(view.cursor().shape(), row.cursor);
        driver.Drag(grip, driver.At(row.to.X, row.to.Y), row.mods);
        const QRect got = window(row.element->GetRect());
        const QRect expected = window(row.expected);
        for (const auto& [side, g, e] :
             {std::tuple{"left", got.left(), expected.left()}, std::tuple{"top", got.top(), expected.top()},
              std::tuple{"right", got.right(), expected.right()},
              std::tuple{"bottom", got.bottom(), expected.bottom()}})
            EXPECT_LE(std::abs(g - e), 1) << side << " at " << g << ", expected " << e;
        EXPECT_EQ(Steps(), steps + (row.changes ? 1 : 0));
        if (row.changes) {
            service->History().Undo();
            EXPECT_EQ(Bytes(), before);
        }
    }
}

TEST_F(SelectGestures, ArrowKeysMoveTheSelectionOneMillimetreAtAnyZoom) {
    for (const double scale : {0.25, 3.0}) {
        SCOPED_TRACE(scale);
        view.SetDisplayScale(scale);
        Select({b});
        const TCADRect before = b->GetRect();
        driver.Key(Qt::Key_Right);
        driver.Key(Qt::Key_Up);
        driver.Key(Qt::Key_Up);
        const TCADRect after = b->GetRect();
        EXPECT_DOUBLE_EQ(after.Left - before.Left, 1.0);
        EXPECT_DOUBLE_EQ(after.Top - before.Top, 2.0);
        driver.Key(Qt::Key_Left);
        driver.Key(Qt::Key_Down);
        driver.Key(Qt::Key_Down);
        EXPECT_DOUBLE_EQ(b->GetRect().Left, before.Left);
        EXPECT_DOUBLE_EQ(b->GetRect().Top, before.Top);
    }
    // Nothing selected, or editing disabled: nothing moves, the host still
    // gets the key.
    for (const bool selected : {false, true}) {
        Select(selected ? std::vector<TElement*>{b} : std::vector<TElement*>{});
        service->SetEnabledEdit(!selected);
        const int steps = Steps();
        seen.key = 0;
        driver.Key(Qt::Key_Left);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(seen.key, VK_LEFT);
    }
}

// A key or a drag that changes nothing makes no undo step, and the step
// there was to redo stays.
TEST_F(SelectGestures, AGestureThatChangesNothingMakesNoUndoStep) {
    TElement* far = Put(Plain(Shape<TPolyLineGeometry>({P(1e300, 0), P(2e300, 0)})));
    TElement* connector = Put(Connector({P(0, 20), P(30, 20)}));
    // Two points: a polygon's end is a grip, whose drag moves no point of it.
    TElement* edge = Put(Plain(Shape<TPolygonGeometry>({P(0, 40), P(30, 40)})));
    // A parts list is laid out afresh below its top left corner, which a
    // scale about that corner keeps.
    Part(P(-60, 60), u"K1");
    TElement* list = service->DrawElementListGrid(P(60, 60));
    const TCADRect listed = list ? list->GetRect() : TCADRect{};
    const struct {
        const char* name;
        TElement* element;
        std::function<void()> gesture;
    } cases[] = {
        {"an arrow key on a line so far out that the millimetre is lost", far, [&] { driver.Key(Qt::Key_Right); }},
        {"an arrow key on a connector, which follows its ends", connector, [&] { driver.Key(Qt::Key_Up); }},
        {"a polygon's end dragged", edge, [&] { driver.Drag(driver.At(30, 40), driver.At(40, 50)); }},
        {"a parts list's bottom right corner dragged", list,
         [&] { driver.Drag(driver.At(listed.Right, listed.Bottom), driver.At(listed.Right + 10, listed.Bottom - 10)); }},
    };
    ASSERT_TRUE(list);
    ASSERT_GT(listed.Right, listed.Left);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select({b});
        driver.Key(Qt::Key_Left);
        service->History().Undo();
        Select({c.element});
        const auto before = Bytes();
        const int steps = Steps();
        c.gesture();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Steps(), steps);
        EXPECT_FALSE(service->History().NothingToRedo()) << "the step to redo is gone";
    }
}

TEST_F(SelectGestures, PressingOneOfSeveralSelectedDragsThemAtOnce) {
    Select({a, b});
    ScriptDrop(P(-20, -30));
    const TCADPoint press = P(-17, 5);
    const int steps = Steps();
    driver.Press(driver.At(press.X, press.Y));
    // The drop came inside the press: both moved by the pointer's way.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NEAR(b->GetCenter().Y, -35, 2 * Pixel());
    EXPECT_NEAR(a->GetCenter().Y, -35, 2 * Pixel());
    driver.Release(driver.At(-20, -30));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(tool->GetState(), TSelectTool::stIdle);
}

class InPlaceText : public SelectTest {};

TEST_F(InPlaceText, AChangedTextIsOneUndoStepAndAnUnchangedOrEmptiedOneNone) {
    struct Row {
        const char* name;
        std::string stored;
        QString typed;
        int steps;
        std::string after;
    };
    const Row rows[] = {
        {"changed", "Hello", "Hello world", 1, "Hello world"},
        {"changed lines", "one\r\ntwo", "one\nthree", 1, "one\r\nthree"},
        {"unchanged", "Hello", "Hello", 0, "Hello"},
        {"unchanged lines", "one\r\ntwo", "one\ntwo", 0, "one\r\ntwo"},
        {"emptied", "Hello", "", 0, "Hello"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        TElement* text = Put(TextElement(P(0, 0), row.stored));
        const QPoint on = driver.At(-6, 3);
        driver.DoubleClick(on);
        ASSERT_TRUE(view.TextEditorShowing());
        EXPECT_EQ(view.TextEditor().toPlainText(), QString::fromStdString(row.stored).replace("\r\n", "\n"));
        view.TextEditor().setPlainText(row.typed);
        const int steps = Steps();
        driver.Click(driver.At(0, 60));
        EXPECT_FALSE(view.TextEditorShowing());
        EXPECT_EQ(Steps(), steps + row.steps);
        EXPECT_EQ(static_cast<TTextGeometry*>(text->GetGeometry())->GetText(), row.after);
        if (row.steps) {
            service->History().Undo();
            EXPECT_EQ(static_cast<TTextGeometry*>(text->GetGeometry())->GetText(), row.stored);
        }
    }
}

using PartsListHover = SelectTest;

TEST_F(PartsListHover, TheRowUnderThePointerShowsAndOnlyARowChangeRebuilds) {
    Part(P(-60, 40), u"K1");
    Part(P(-60, 0), u"K2");
    auto* first = service->DrawElementListGrid(P(0, 40));
    auto* second = service->DrawElementListGrid(P(0, -40));
    ASSERT_TRUE(first && second);
    ASSERT_GT(first->GetCellRowCount(), 1);
    service->Selection().Clear();
    TStyleGeometry* cell = first->GetCell(1, 0);
    ASSERT_TRUE(cell);
    const TCADRect r = TGridElement::GetGeometryRect(*cell);
    const QPoint onRow = driver.At((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);

    const auto refreshes = [&] { return std::count(log.begin(), log.end(), "host:AfterRefresh"); };
    driver.Move(driver.At(150, 0)); // the pointer enters the window
    driver.Move(onRow);
    EXPECT_EQ(first->GetCurRow(), 1);
    const auto afterFirst = refreshes();
    driver.Move(onRow + QPoint(1, 0));
    EXPECT_EQ(refreshes(), afterFirst) << "the same row again rebuilds nothing";

    // Every grid loses its row when the pointer leaves, the second one too.
    second->SetCurRow(2);
    driver.Move(driver.At(150, 0));
    EXPECT_EQ(first->GetCurRow(), 0);
    EXPECT_EQ(second->GetCurRow(), 0);
    const auto afterLeave = refreshes();
    driver.Move(driver.At(151, 0));
    EXPECT_EQ(refreshes(), afterLeave);
}

} // namespace
