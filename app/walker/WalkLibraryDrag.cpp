/*
 * Picks and replays a step that drags an item from a library page onto a drawing. Pick chooses a
 * page. When the page's list is hidden, it returns a "skin" step naming the button that shows the
 * page; otherwise it returns a "drop" step of six words: page, tree node index, row, drawing name,
 * and the drop point in world coordinates to one decimal. Run clicks the node so the list fills,
 * installs a TDropOnView on both panes as their drag runner, and drags the row past the start
 * distance, so the drop reaches the drawing's view as directly sent drag events.
 */
#include "WalkLibraryDrag.h"

#include "WalkDrawings.h"
#include "WalkInput.h"
#include "WalkRandom.h"

#include "FrmMain.h"
#include "LibraryPanes.h"
#include "UserLibPane.h"

#include "dragdrop/DragRunner.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QTreeWidget>

namespace zor::app::walk {

namespace {

// One library page: its tree, its list and the button that shows it.
struct TSource {
    QString name;
    QTreeWidget* tree = nullptr;
    QAbstractItemView* list = nullptr;
    QString pageButton;
};

std::vector<TSource> Sources(TFrmMain& main) {
    // While the tool work area shows, the pages' buttons differ and a parts page is added.
    const bool tool = main.PlToolWorkArea() && main.PlToolWorkArea()->isVisible();
    std::vector<TSource> sources;
    if (TLibraryPanes* panes = main.LibraryPanes()) {
        sources.push_back({QStringLiteral("symbol"), panes->TreeView1, panes->ListView1,
                           tool ? QStringLiteral("BtnSelect11") : QStringLiteral("BtnSelect1")});
        sources.push_back({QStringLiteral("circuit"), panes->tvCircuitClass, panes->lvCircuit,
                           tool ? QStringLiteral("BtnSelect8") : QStringLiteral("BtnSelect5")});
        if (tool)
            sources.push_back({QStringLiteral("parts"), panes->tvPartClass, panes->lvParts, QStringLiteral("BtnSelect9")});
    }
    if (TUserLibPane* user = main.UserLib())
        sources.push_back({QStringLiteral("userlib"), user->TvUserLib, user->LvUserLib,
                           tool ? QStringLiteral("BtnSelect10") : QStringLiteral("BtnSelect7")});
    // A page whose tree or list the panes lack is left out.
    std::erase_if(sources, [](const TSource& s) { return !s.tree || !s.list; });
    return sources;
}

QList<QTreeWidgetItem*> Nodes(QTreeWidget& tree) {
    QList<QTreeWidgetItem*> nodes;
    // Nodes come in the iterator's order, parents before children and collapsed ones too, so a
    // node's index in a step holds only while the tree stays the same.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        nodes << *it;
    return nodes;
}

int Rows(QAbstractItemView& list) {
    return list.model() ? list.model()->rowCount() : 0;
}

// Delivers the drag to one view the way the window system does: it enters
// beside the point, moves onto it and drops there.
class TDropOnView final : public dragdrop::DragRunner {
public:
    TDropOnView(QWidget* view, QPoint at) : view_(view), at_(at) {}

    Qt::DropAction Run(QWidget*, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                       const Feedback& feedback) override {
        if (!view_)
            return Qt::IgnoreAction;
        // The enter lands 12 pixels left of and 8 above the drop point, so the following event is
        // a real move onto it.
        QDragEnterEvent enter(at_ - QPoint(12, 8), actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view_, &enter);
        // The view is held by QPointer: if any event deleted it, the drag ends as ignored.
        if (!enter.isAccepted() || !view_)
            return Qt::IgnoreAction;
        if (feedback)
            feedback(enter.dropAction());
        QDragMoveEvent move(at_, actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view_, &move);
        if (!view_)
            return Qt::IgnoreAction;
        // The drop carries no button, as the button is already released.
        QDropEvent drop(at_, actions, data.get(), Qt::NoButton, {});
        QApplication::sendEvent(view_, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

private:
    QPointer<QWidget> view_;
    QPoint at_;
};

} // namespace

std::optional<TWalkStep> TWalkLibraryDrag::Pick(TFrmMain& main, TWalkRandom& random) {
    const std::vector<TSource> sources = Sources(main);
    if (sources.empty())
        return std::nullopt;
    const TSource& source = sources[static_cast<std::size_t>(random.Below(int(sources.size())))];
    if (!source.list->isVisible()) {
        const auto* button = main.findChild<QWidget*>(source.pageButton);
        if (!button || !button->isVisible())
            return std::nullopt;
        return TWalkStep{QStringLiteral("skin"), {source.pageButton}, {}};
    }
    const QList<QTreeWidgetItem*> nodes = Nodes(*source.tree);
    std::vector<TWalkDrawing> drawings = Drawings(main);
    // Views that are hidden or under 8 pixels wide are not targets.
    std::erase_if(drawings, [](const TWalkDrawing& d) { return !d.view || !d.view->isVisible() || d.view->width() < 8; });
    if (nodes.isEmpty() || drawings.empty())
        return std::nullopt;
    const TWalkDrawing& drawing = drawings[static_cast<std::size_t>(random.Below(int(drawings.size())))];
    const QRect visible = drawing.view->rect().adjusted(10, 10, -10, -10);
    // The pixel lies at least 10 pixels inside each edge: a 100 by 60 view gives x of 10 plus
    // Below(80) and y of 10 plus Below(40). max(1, ...) keeps the bound positive for views no
    // wider than 20.
    const QPoint pixel(visible.left() + random.Below(std::max(1, visible.width())),
                       visible.top() + random.Below(std::max(1, visible.height())));
    double x = 0, y = 0, z = 0;
    // The point goes into the step in world units, and Run turns it back into a pixel, so the drop
    // targets the same place in the drawing.
    drawing.control->WindowToWorld(pixel.x(), pixel.y(), &x, &y, &z);
    // The row is chosen among the node's items once the node shows them; a
    // number past the end takes the last.
    return TWalkStep{QStringLiteral("drop"),
                     {source.name, QString::number(random.Below(int(nodes.size()))), QString::number(random.Below(12)),
                      drawing.name, QString::number(x, 'f', 1), QString::number(y, 'f', 1)},
                     {}};
}

bool TWalkLibraryDrag::Run(TFrmMain& main, const TWalkStep& step) {
    std::optional<TSource> source;
    for (const TSource& s : Sources(main))
        if (s.name == step.Word(0))
            source = s;
    const std::optional<TWalkDrawing> drawing = DrawingNamed(main, step.Word(3));
    // A step whose page, drawing or view is gone, or whose list is hidden, reports false.
    if (!source || !drawing || !drawing->view || !source->list->isVisible())
        return false;
    const QList<QTreeWidgetItem*> nodes = Nodes(*source->tree);
    const int node = step.Word(1).toInt();
    if (node < 0 || node >= nodes.size())
        return false;
    // The node as a user picks it: its ancestors opened, then a click on it.
    for (QTreeWidgetItem* up = nodes[node]->parent(); up; up = up->parent())
        up->setExpanded(true);
    source->tree->scrollToItem(nodes[node]);
    const QRect nodeRect = source->tree->visualItemRect(nodes[node]);
    if (!nodeRect.isValid())
        return false;
    TWalkInput::Click(source->tree->viewport(), nodeRect.center());
    // Events are run so the click's handling can fill the list before its rows are counted.
    QApplication::processEvents();
    const int rows = Rows(*source->list);
    if (rows == 0)
        return true; // a node without items: the user finds nothing to drag
    // The row is clamped: 7 with three rows takes row 2.
    const QModelIndex index = source->list->model()->index(std::min(step.Word(2).toInt(), rows - 1), 0);
    source->list->scrollTo(index);
    const QRect itemRect = source->list->visualRect(index);
    if (!itemRect.isValid())
        return true;
    const QPoint to = WindowPoint(*drawing->control, step.Word(4).toDouble(), step.Word(5).toDouble());
    // Both panes get the runner, since the step does not say which one starts the drag;
    // TDropOnView then delivers it to the drawing's view.
    const auto runner = std::make_shared<TDropOnView>(drawing->view, to);
    if (TLibraryPanes* panes = main.LibraryPanes())
        panes->SetDragRunner(runner);
    if (TUserLibPane* user = main.UserLib())
        user->SetDragRunner(runner);
    const QPoint from = itemRect.center();
    // The end lies three start distances right and 4 pixels down, past the threshold where a drag
    // starts: with a distance of 10, it moves 30 pixels right.
    TWalkInput::Drag(source->list->viewport(), from, from + QPoint(QApplication::startDragDistance() * 3, 4));
    return true;
}

} // namespace zor::app::walk
