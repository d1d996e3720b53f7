// A sheet frame dragged from the library onto a drawing, as a user does it.

#include "LibraryPanesFixture.h"
#include "MainFrame.h"

#include "EditCommands.h"
#include "SelectionAccess.h"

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

} // namespace
} // namespace zor::app::test
