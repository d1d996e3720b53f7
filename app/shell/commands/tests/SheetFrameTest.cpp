// A sheet frame dragged from the library onto a drawing, as a user does it.

#include "LibraryPanesFixture.h"
#include "MainFrame.h"

#include "EditCommands.h"
#include "SelectionAccess.h"
#include "SheetFrame.h"

#include <QAction>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace zor::app::test {
namespace {

class SheetFrameTest : public LibraryPanesTest {
protected:
    QListWidgetItem* Item(TLibraryPanes& panes, const char* classId, const QString& addName) {
        panes.TreeView1->setCurrentItem(Node(panes.TreeView1, QString::fromLatin1(classId)));
        for (int i = 0; i < panes.ListView1->count(); ++i)
            if (panes.ListView1->item(i)->text() == addName)
                return panes.ListView1->item(i);
        return nullptr;
    }
    // Pressed and moved the drag distance on the list, as a user drags.
    void DragOut(TLibraryPanes& panes, QListWidgetItem* item) {
        panes.ListView1->setCurrentItem(item);
        QWidget* viewport = panes.ListView1->viewport();
        const QPoint at = panes.ListView1->visualItemRect(item).center();
        Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 2, 0));
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Idle();
    }
    static QWidget* ToolButton(TFrmMain& main, const char* name) {
        QAction* item = main.Frame()->Action(QString::fromLatin1(name));
        for (QObject* object : item->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(object))
                return bar->widgetForAction(item);
        ADD_FAILURE() << name << " is on no tool bar";
        return nullptr;
    }
    // The item clicked in its menu, opened with the states the idle loop sets.
    static void ClickItem(TFrmMain& main, const char* name) {
        main.Commands().UpdateAll();
        QAction* item = main.Frame()->Action(QString::fromLatin1(name));
        for (QObject* object : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object)) {
                menu->popup(QPoint(50, 50));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                Idle();
                return;
            }
        ADD_FAILURE() << name << " is in no menu";
    }
    static vecdraft::TxCADRect RectOf(vecdraft::IElement& element) {
        vecdraft::TxCADRect rect{};
        Check(element.get_Rect(&rect));
        return rect;
    }
    static std::vector<com::ComPtr<vecdraft::IElement>> Grids(vecdraft::IVecdraft& control) {
        std::vector<com::ComPtr<vecdraft::IElement>> grids;
        for (const auto& element : TopLevel(control))
            if (KindOf(*element.Get()) == vecdraft::etGrid)
                grids.push_back(element);
        return grids;
    }
};

// The frame's left edge crosses a thick red line: the pixels where they meet
// tell which of the two is painted on top.
TEST_F(SheetFrameTest, AFrameLiesBehindWhatIsDrawnAndMovesFrontAndBackFromTheButtonsAndTheMenu) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    vecdraft::IVecdraft& control = window.Control();
    QWidget* view = window.Host().View();
    panes.SetDragRunner(RunnerInto(window));
    QListWidgetItem* item = Item(panes, "C4", QStringLiteral("Frame-A3 L"));
    ASSERT_TRUE(item);
    DragOut(panes, item);
    ASSERT_EQ(TopLevel(control).size(), 1u);
    vecdraft::TxCADRect extent{};
    Check(TopLevel(control).front()->get_Rect(&extent));
    vecdraft::TxCADPoint first{};
    Check(TopLevel(control).front()->get_Center(&first));
    const double edge = std::min(extent.LeftTop.x, extent.RightBottom.x);
    const double middle = (extent.LeftTop.y + extent.RightBottom.y) / 2;
    Check(control.FitTo(vecdraft::faAll));
    Check(control.SetCurrTool(u"LineTool"));
    // Away from the grips the selected frame shows.
    Drag(window, {edge - 40, middle - 50}, {edge + 40, middle - 50});
    const auto line = TopLevel(control).back();
    com::ComPtr<vecdraft::IStyle> style;
    Check(line->get_Style(style.Put()));
    Check(style->put_LineColor(0x0000FF));
    Check(style->put_LineWidth(8));
    Check(control.Refresh(com::VARIANT_TRUE));
    // Where the line lies, snapped to the grid.
    vecdraft::TxCADRect drawn{};
    Check(line->get_Rect(&drawn));
    const double across = drawn.LeftTop.y;
    Check(control.SetCurrTool(u"SelectTool"));

    // Black where the frame's edge crosses the line: the frame is in front.
    const auto frameInFront = [&] {
        Idle();
        const QImage shot = view->grab().toImage();
        static int n = 0;
        shot.save(QStringLiteral("/tmp/frame_dbg%1.png").arg(n++));
        const QPoint at = At(control, edge, across);
        int black = 0, red = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = shot.pixelColor(at + QPoint(dx, dy));
                black += c.red() < 80 && c.green() < 80 && c.blue() < 80;
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        EXPECT_GT(red, 0) << "the line shows beside the edge";
        return black > 0;
    };
    const auto select = [&](vecdraft::IElement& element) {
        Check(control.Select(&element, vecdraft::saDeselectAll));
        Check(control.Select(&element, vecdraft::saSelect));
    };
    EXPECT_FALSE(frameInFront()) << "drawn later, the line is in front";

    // A second frame dropped on the drawing goes behind it at once; moved
    // over the first, its edge is where the pixels are read.
    DragOut(panes, item);
    ASSERT_EQ(TopLevel(control).size(), 3u);
    const auto frame = ItemOf(*SelectionOf(control).Get(), 0);
    Check(frame->put_Center(first));
    EXPECT_FALSE(frameInFront()) << "a dropped frame lies behind";

    select(*frame.Get());
    QTest::mouseClick(ToolButton(*main, "TbtnFront"), Qt::LeftButton);
    EXPECT_TRUE(frameInFront()) << "Bring to Front";
    QTest::mouseClick(ToolButton(*main, "TbtnBack"), Qt::LeftButton);
    EXPECT_FALSE(frameInFront()) << "Send to Back";
    QTest::mouseClick(ToolButton(*main, "TbtnFront"), Qt::LeftButton);
    ASSERT_TRUE(frameInFront());

    // The same from the context menu, opened with a right click on the frame.
    const QPoint corner = At(control, std::max(extent.LeftTop.x, extent.RightBottom.x),
                             std::min(extent.LeftTop.y, extent.RightBottom.y));
    Mouse(view, QEvent::MouseButtonPress, corner, Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, corner, Qt::RightButton);
    QMenu* shape = main->EditCommands()->Item(QStringLiteral("NRightMenuShpae"))->menu();
    ASSERT_TRUE(shape);
    QAction* back = main->EditCommands()->Item(QStringLiteral("NRightMenuBack"));
    shape->popup(QPoint(50, 50));
    QTest::mouseClick(shape, Qt::LeftButton, {}, shape->actionGeometry(back).center());
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_FALSE(frameInFront()) << "Send to Back from the menu";
    Check(control.Undo());
    EXPECT_TRUE(frameInFront()) << "undone";

    SaveShot(*main, "frame_order");
}

// The title block's fields show the frame's own properties: they come with
// it beside the pane's, to be filled in.
TEST_F(SheetFrameTest, ADroppedFrameBringsItsTitleBlockPropertiesAndTakesNoCode) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    panes.SetDragRunner(RunnerInto(window));
    DragOut(panes, Item(panes, "C4", QStringLiteral("Frame-A3 L")));
    DragOut(panes, Item(panes, "C111", QStringLiteral("Double-acting cylinder")));
    const auto elements = TopLevel(window.Control());
    ASSERT_EQ(elements.size(), 2u);
    const QStringList names = PropertyNamesOf(*elements.front().Get());
    for (const char* name : {"Model_Id", "Series_Id", "Code", "Name", "SYMBOL_ID", "Title", "Drawing No.", "Revision",
                             "Sheet", "Author", "Date"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name << " in " << names.join(u',').toStdString();
    EXPECT_EQ(Code(*elements.front().Get()), QString());
    com::VARIANT_BOOL listed = com::VARIANT_TRUE;
    Check(elements.front()->get_ShowInDetailList(&listed));
    EXPECT_EQ(listed, com::VARIANT_FALSE);
    EXPECT_EQ(Code(*elements.back().Get()), QStringLiteral("A1")) << "the frame holds no code of the parts";
    EXPECT_FALSE(PropertyNamesOf(*elements.back().Get()).contains(QStringLiteral("Title")));

    // A circuit and its parts list on the sheet, to be looked at.
    panes.tvCircuitClass->setCurrentItem(Node(panes.tvCircuitClass, QVariant::fromValue<qint64>(2)));
    ASSERT_GT(panes.lvCircuit->model()->rowCount(), 0);
    EXPECT_TRUE(panes.lvCircuitDrag(panes.lvCircuit->model()->index(0, 0)));
    main->Frame()->Action(QStringLiteral("NPartsList"))->trigger();
    Check(window.Control().FitTo(vecdraft::faAll));
    Idle();
    SaveShot(*main, "frame_circuit_parts_list");
}

bool Meets(const TSheetBox& a, const TSheetBox& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}
bool Holds(const TSheetBox& outer, const TSheetBox& inner) {
    return outer.left <= inner.left && outer.bottom <= inner.bottom && outer.right >= inner.right &&
           outer.top >= inner.top;
}

// On a sheet the parts list sits above the title block (180 x 40 in the
// frame's lower right corner, 10 in from its edge), not at the middle of the
// view over the block; added and taken back in one step each.
TEST_F(SheetFrameTest, APartsListOnASheetGoesAboveTheTitleBlockInOneUndoStep) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    vecdraft::IVecdraft& control = window.Control();
    panes.SetDragRunner(RunnerInto(window));
    DragOut(panes, Item(panes, "C4", QStringLiteral("Frame-A3 L")));
    panes.tvCircuitClass->setCurrentItem(Node(panes.tvCircuitClass, QVariant::fromValue<qint64>(2)));
    ASSERT_GT(panes.lvCircuit->model()->rowCount(), 0);
    EXPECT_TRUE(panes.lvCircuitDrag(panes.lvCircuit->model()->index(0, 0)));
    const auto drawn = TopLevel(control);
    ASSERT_GT(drawn.size(), 1u);
    const TSheetBox frame = TSheetBox::Of(RectOf(*drawn.front().Get()));
    const TSheetBox titleBlock{frame.right - 190, frame.bottom + 10, frame.right - 10, frame.bottom + 50};
    // Scrolled down to the title block, to fill it in.
    Check(control.SetCenter((titleBlock.left + titleBlock.right) / 2, (titleBlock.bottom + titleBlock.top) / 2, 0));

    ClickItem(*main, "NPartsList");
    ASSERT_EQ(Grids(control).size(), 1u);
    const TSheetBox list = TSheetBox::Of(RectOf(*Grids(control).front().Get()));
    EXPECT_FALSE(Meets(list, titleBlock))
        << "list from " << list.left << ", " << list.bottom << " to " << list.right << ", " << list.top;
    EXPECT_TRUE(Holds(frame, list)) << "on the sheet";
    EXPECT_NEAR(list.right, titleBlock.right, 1) << "in line with the title block";
    Check(window.Control().FitTo(vecdraft::faAll));
    Idle();
    SaveShot(*main, "frame_circuit_parts_list_placed");

    ClickItem(*main, "NUndo");
    EXPECT_TRUE(Grids(control).empty());
    EXPECT_EQ(TopLevel(control).size(), drawn.size()) << "the frame and the circuit stay";
    ClickItem(*main, "NRedo");
    ASSERT_EQ(Grids(control).size(), 1u);
    const TSheetBox again = TSheetBox::Of(RectOf(*Grids(control).front().Get()));
    EXPECT_NEAR(again.left, list.left, 1e-6) << "redone where it was placed";
    EXPECT_NEAR(again.top, list.top, 1e-6);
}

// Without a frame the list's corner is at the middle of the view.
TEST_F(SheetFrameTest, APartsListWithoutAFrameGoesToTheMiddleOfTheView) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    vecdraft::IVecdraft& control = window.Control();
    panes.SetDragRunner(RunnerInto(window));
    DragOut(panes, Item(panes, "C111", QStringLiteral("Double-acting cylinder")));
    Check(control.SetCenter(40, 30, 0));
    ClickItem(*main, "NPartsList");
    ASSERT_EQ(Grids(control).size(), 1u);
    const vecdraft::TxCADRect list = RectOf(*Grids(control).front().Get());
    EXPECT_DOUBLE_EQ(list.LeftTop.x, 40);
    EXPECT_DOUBLE_EQ(list.LeftTop.y, 30);
}

} // namespace
} // namespace zor::app::test
