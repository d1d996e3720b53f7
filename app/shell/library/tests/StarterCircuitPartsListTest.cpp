// Every circuit of the starter library the build wrote, dragged onto a drawing
// of its own, then the parts list made from the View menu, saved and opened
// again: each step leaves the program running and the list the same.

#include "LibraryPanesFixture.h"
#include "MainFrame.h"

#include "CheckTools.h"

#include <QAction>
#include <QListView>

namespace zor::app::test {
namespace {

class StarterCircuitPartsListTest : public LibraryPanesTest {
protected:
    static com::ComPtr<vecdraft::IGridElement> PartsList(vecdraft::IVecdraft& control) {
        for (const auto& element : TopLevel(control))
            if (KindOf(*element.Get()) == vecdraft::etGrid)
                return element.As<vecdraft::IGridElement>();
        return {};
    }
    // The list laid out anew and painted, as its cells then read.
    QByteArray LaidOut(TFrmDrawCAD& window, const QString& csv) {
        const auto grid = PartsList(window.Control());
        EXPECT_TRUE(grid);
        if (!grid)
            return {};
        Check(grid->Update());
        (void)window.grab();
        Check(grid->SaveAs(csv.toStdU16String(), vecdraft::gstCSV));
        return zor::test::ReadAll(csv);
    }
};

TEST_F(StarterCircuitPartsListTest, EveryCircuitsPartsListIsMadeSavedAndOpenedAgain) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    int circuits = 0;
    for (QTreeWidgetItemIterator it(panes.tvCircuitClass); *it; ++it) {
        if ((*it)->childCount() != 0)
            continue;
        panes.tvCircuitClass->setCurrentItem(*it);
        const QAbstractItemModel& list = *panes.lvCircuit->model();
        for (int row = 0; row < list.rowCount(); ++row, ++circuits) {
            const QString name = list.index(row, 0).data(Qt::DisplayRole).toString();
            SCOPED_TRACE(name.toStdString());
            TFrmDrawCAD& window = *main->NewDrawingWindow();
            panes.SetDragRunner(RunnerInto(window));
            ASSERT_TRUE(panes.lvCircuitDrag(list.index(row, 0)));
            main->Frame()->Action(QStringLiteral("NPartsList"))->trigger();
            Idle();
            const QString csv = PathOf("parts.csv");
            const QByteArray made = LaidOut(window, csv);
            // A header line and a line for each listed part.
            EXPECT_GT(made.count('\n'), 1) << made.toStdString();

            const QString path = PathOf("circuit" + std::to_string(circuits) + ".zord");
            files.answers = {path};
            ASSERT_TRUE(main->Commands().Find(QStringLiteral("ActSave"))->Execute());
            ASSERT_EQ(window.FileName(), path);
            const std::size_t elements = TopLevel(window.Control()).size();
            window.close();
            Idle();
            main->OpenDrawing(path, true);
            TFrmDrawCAD& opened = *main->ActiveDrawingWindow();
            ASSERT_EQ(opened.FileName(), path);
            EXPECT_EQ(TopLevel(opened.Control()).size(), elements);
            EXPECT_EQ(LaidOut(opened, csv), made);
            opened.close();
            Idle();
        }
    }
    EXPECT_GE(circuits, 3);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

} // namespace
} // namespace zor::app::test
