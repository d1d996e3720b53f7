// A symbol kept and used again through the window system's own drags, on a
// real X display: the tool's drawn selection dragged out of its work area onto
// its user-library list, then a drawing program, as a process of its own,
// dragging the entry that arrived into its drawing. The pointer's moves and
// the release are sent from timers, as they fire inside the drag's own loop.

#include "LibraryPanesFixture.h"
#include "UserLibPane.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace zor::app::test {
namespace {

class UserLibRealDragTest : public LibraryPanesTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the xcb platform (under xvfb-run), not "
                         << QGuiApplication::platformName().toStdString();
        fs::create_directories(Home() / "Userlib" / "Mine");
    }
    void TearDown() override {
        drawing.kill();
        drawing.waitForFinished(5000);
    }
    static void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, {});
        QApplication::sendEvent(&widget, &event);
    }
    // The window pixel of a world point of the control.
    static QPoint Pixel(vecdraft::IVecdraft& control, double x, double y) {
        std::int32_t px = 0, py = 0;
        Check(control.WorldToWindow(x, y, 0, &px, &py));
        return {px, py};
    }

    QProcess drawing;
};

TEST_F(UserLibRealDragTest, ADrawnSymbolDroppedOnTheListLandsInAnotherProgramsDrawingWithItsOwnProperties) {
    const auto main = ShownWithLibrary();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    TUserLibPane& pane = *main->UserLib();
    pane.TvUserLib->setCurrentItem(pane.Root()->child(0));
    vecdraft::IVecdraft& control = main->SymbolToolVecdraft()->Checked();
    Check(control.SetCurrTool(u"RectangleTool"));
    Drag(*main->SymbolToolVecdraft(), {40, 40}, {120, 100});
    const std::vector<com::ComPtr<vecdraft::IElement>> top = TopLevel(control);
    ASSERT_EQ(top.size(), 1u);
    vecdraft::IElement& rectangle = *top.front().Get();
    AddProperty(*PropertiesOf(rectangle).Get(), GPropertyName, QStringLiteral("Tank"));
    const QString code = Code(rectangle);
    ASSERT_FALSE(code.isEmpty());

    // Pressed on its left edge (an unfilled rectangle is hit on its outline)
    // away from the grips, moved: the select tool drags the selection out
    // over the list.
    vecdraft::TxCADRect box{};
    Check(rectangle.get_Rect(&box));
    QWidget& view = *main->SymbolToolVecdraft()->View();
    const QPoint from = Pixel(control, box.LeftTop.x, (3 * box.LeftTop.y + box.RightBottom.y) / 4);
    QWidget& list = *pane.LvUserLib->viewport();
    const QPoint onList = list.rect().center();
    int delay = 100;
    for (const QPoint at : {onList - QPoint(20, 20), onList - QPoint(10, 10), onList}) {
        QTimer::singleShot(delay, &list, [&list, at, last = at == onList] {
            Mouse(list, QEvent::MouseMove, at, Qt::LeftButton);
            if (last)
                Mouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
        });
        delay += 100;
    }
    Mouse(view, QEvent::MouseMove, from, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, from + QPoint(6, 6), Qt::LeftButton);
    QTest::qWait(delay + 100);
    ASSERT_EQ(pane.LvUserLib->count(), 1) << "the drop was not kept";
    ASSERT_EQ(std::distance(fs::directory_iterator(Home() / "Userlib" / "Mine"), fs::directory_iterator()), 1);
    EXPECT_EQ(TopLevel(control).size(), 1u) << "the tool's drawing keeps its symbol";

    // The drawing program lists the entry and drags it into its drawing.
    drawing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drawing.start(QStringLiteral(ZOR_DRAWING_WATCH),
                  {QString::fromStdString(Home().string()), QStringLiteral("Mine"), QStringLiteral("drag")});
    QString dropped;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            drawing.waitForReadyRead(5);
            while (drawing.canReadLine()) {
                const QString line = QString::fromUtf8(drawing.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("dropped ")) || line.startsWith(QStringLiteral("no ")))
                    dropped = line;
            }
            return !dropped.isEmpty();
        },
        30000));
    const QStringList properties = dropped.mid(8).split(u';');
    EXPECT_TRUE(properties.contains(GPropertyCode + u'=' + code)) << dropped.toStdString();
    EXPECT_TRUE(properties.contains(GPropertyName + QStringLiteral("=Tank"))) << dropped.toStdString();
}

} // namespace
} // namespace zor::app::test
