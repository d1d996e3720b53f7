/*
 * Records where visible widgets sit on the screen, as JSON, and writes it to a file whenever the
 * thread's event dispatcher is about to block. Snapshot walks every visible top-level window and
 * its visible descendants. It adds one entry each for the window, for named widgets and for
 * drawing sheets, plus the items of menu bars, menus, lists and trees. Each entry carries a kind,
 * a name, the owner's object name, the window title and a global rectangle. Write compares the
 * compact JSON with what was last written and saves it through QSaveFile only when it changed.
 */
#include "GeometryReport.h"

#include "FrmDrawCAD.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QToolButton>
#include <QTreeWidget>

namespace zor::app {

namespace {

// Rectangles are encoded as [x, y, width, height].
QJsonArray Rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Maps the top-left corner to screen coordinates and keeps the size. For example, local (10,5) in
// a widget whose origin is at screen (100,200) gives (110,205).
QRect OnScreen(const QWidget& widget, const QRect& local) {
    return {widget.mapToGlobal(local.topLeft()), local.size()};
}

QJsonObject Entry(const QString& kind, const QString& name, const QWidget& owner, const QRect& screen) {
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("name"), name},
            {QStringLiteral("owner"), owner.objectName()},
            {QStringLiteral("window"), owner.window()->windowTitle()},
            {QStringLiteral("rect"), Rect(screen)}};
}

// A row by its first text: a leading column may hold only a picture.
QString RowText(const QTreeWidgetItem& item) {
    // Answers the first non-empty column; an item whose columns are all empty gives an empty name.
    for (int column = 0; column < item.columnCount(); ++column)
        if (!item.text(column).isEmpty())
            return item.text(column);
    return {};
}

// Items by their caption (menus without the accelerator's ampersand).
void AddItems(const QWidget& widget, QJsonArray& entries) {
    if (const auto* bar = qobject_cast<const QMenuBar*>(&widget)) {
        // Only visible actions are reported, named by their text with every '&' removed, so
        // "&File" becomes "File".
        for (QAction* action : bar->actions())
            if (action->isVisible())
                entries.append(Entry(QStringLiteral("menu"), action->text().remove(u'&'), widget,
                                     OnScreen(widget, bar->actionGeometry(action))));
    } else if (const auto* menu = qobject_cast<const QMenu*>(&widget)) {
        // Menu items prefer the action's object name and fall back to the cleaned text; separators
        // are left out.
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                entries.append(
                    Entry(QStringLiteral("item"),
                          action->objectName().isEmpty() ? action->text().remove(u'&') : action->objectName(), widget,
                          OnScreen(widget, menu->actionGeometry(action))));
    } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
        // Only rows overlapping the viewport are reported; their rectangles are in viewport
        // coordinates, mapped from the viewport.
        for (int i = 0; i < list->count(); ++i)
            if (const QRect r = list->visualItemRect(list->item(i)); r.intersects(list->viewport()->rect()))
                entries.append(
                    Entry(QStringLiteral("row"), list->item(i)->text(), widget, OnScreen(*list->viewport(), r)));
    } else if (const auto* tree = qobject_cast<const QTreeWidget*>(&widget)) {
        // The iterator takes a non-const tree and visits every item, including children of
        // collapsed rows. Those give an invalid rectangle and are dropped.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            if (const QRect r = tree->visualItemRect(*it); r.isValid() && r.intersects(tree->viewport()->rect()))
                entries.append(Entry(QStringLiteral("row"), RowText(**it), widget, OnScreen(*tree->viewport(), r)));
    }
}

} // namespace

std::unique_ptr<TGeometryReport> TGeometryReport::FromEnvironment() {
    // An unset or empty variable gives no report.
    const QString file = qEnvironmentVariable("ZOR_TEST_GEOMETRY");
    return file.isEmpty() ? nullptr : std::make_unique<TGeometryReport>(file);
}

TGeometryReport::TGeometryReport(QString file) : file_(std::move(file)) {
    // aboutToBlock fires each time the loop goes idle, so the file follows each settled state.
    // With no dispatcher for this thread, nothing triggers Write.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TGeometryReport::Write);
}

QByteArray TGeometryReport::Snapshot() {
    QJsonArray entries;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // frameGeometry includes the window's frame, unlike the widgets' own rectangles.
        entries.append(Entry(QStringLiteral("window"), top->windowTitle(), *top, top->frameGeometry()));
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        // The top-level widget itself joins the walk, so a menu or list that is its own window
        // still reports its items.
        widgets.prepend(top);
        for (QWidget* widget : widgets) {
            // isVisible is false under any hidden ancestor, so whole hidden branches drop out.
            if (!widget->isVisible())
                continue;
            QString name = widget->objectName();
            // A tool bar's buttons are known by their commands.
            if (const auto* button = qobject_cast<QToolButton*>(widget); button && button->defaultAction())
                name = button->defaultAction()->objectName();
            // A drawing window also reports its view as a "sheet" entry named by the window's
            // title.
            if (auto* drawing = dynamic_cast<TFrmDrawCAD*>(widget); drawing && drawing->Host().View())
                entries.append(Entry(QStringLiteral("sheet"), drawing->windowTitle(), *drawing,
                                     OnScreen(*drawing->Host().View(), drawing->Host().View()->rect())));
            // Unnamed widgets and Qt's internal "qt_" widgets get no entry of their own, but their
            // items are still added below.
            if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")))
                entries.append(Entry(QStringLiteral("widget"), name, *widget, OnScreen(*widget, widget->rect())));
            AddItems(*widget, entries);
        }
    }
    // Compact JSON gives identical bytes for identical layouts, which the comparison in Write
    // relies on.
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

void TGeometryReport::Write() {
    QByteArray now = Snapshot();
    if (now == last_)
        return;
    QSaveFile file(file_);
    // last_ changes only after the whole file commits, so a failed write is tried again at the
    // next idle moment.
    if (file.open(QIODevice::WriteOnly) && file.write(now) == now.size() && file.commit())
        last_ = std::move(now);
}

} // namespace zor::app
