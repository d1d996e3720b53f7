/*
 * Implements the user library list's drop handling and the file writes behind a drop. The
 * constructor sets the base class's hooks: only Templet data is accepted, OnDrop takes the record
 * that DropData stored and passes it to OnDropEntry, and the cursor on the list changes during a
 * drag and is unset on leave or drop. Entries are added under time-based names through a temporary
 * file renamed into place, or replaced through QSaveFile.
 */
#include "UserLibDragDrop.h"

#include "dragdrop/DragDropConst.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace zor::app {

namespace {

bool WriteAll(QIODevice& device, const std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    // True only when one write call took every byte; a short write counts as a failure.
    return device.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

// An arrow with a page, and for an added entry a plus beside it: our own cursors.
QCursor DrawnCursor(bool add) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    const QPointF arrow[] = {{0.5, 0.5}, {0.5, 15}, {4.5, 11}, {7.5, 17}, {10, 16}, {7, 10}, {12, 10}};
    painter.drawPolygon(arrow, int(std::size(arrow)));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 224));
    painter.drawRect(QRectF(12.5, 14.5, 11, 13));
    if (add) {
        painter.setPen(QPen(QColor(0, 128, 0), 2));
        painter.drawLine(QPointF(26, 22), QPointF(26, 30));
        painter.drawLine(QPointF(22, 26), QPointF(30, 26));
    }
    // The hotspot is the pixmap's top-left corner, where the arrow's tip is drawn.
    return QCursor(pixmap, 0, 0);
}

// The list view itself, or the list whose viewport is bound.
QAbstractItemView* ItemView(QWidget* control) {
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        return view;
    // Otherwise the parent is tried, since a bound viewport's parent is its view; a null control
    // gives null.
    return control ? qobject_cast<QAbstractItemView*>(control->parentWidget()) : nullptr;
}

} // namespace

QCursor TUserLibDragDrop::DropOnEntryCursor() {
    return DrawnCursor(false);
}

QCursor TUserLibDragDrop::DropAddCursor() {
    return DrawnCursor(true);
}

TUserLibDragDrop::TUserLibDragDrop() {
    // Only data that offers the Templet format is accepted; any other drag is refused.
    OnQueryDrop = [](dragdrop::TDataObject& data, bool& accept) {
        accept = data.QueryGetData(dragdrop::InitTempletFormatEtc()) == com::S_OK;
    };
    OnDragEnter = [this](dragdrop::TDataObject&, dragdrop::KeyState, int, int, dragdrop::TDragDropEffect&) {
        // The cursors are drawn again at each drag entry and kept for the over-events that follow.
        onEntry_ = DropOnEntryCursor();
        add_ = DropAddCursor();
    };
    OnDragOver = [this](dragdrop::KeyState, int x, int y, dragdrop::TDragDropEffect& effect) {
        // Over empty space with no folder to add to, the effect is none and the list's own cursor
        // comes back.
        if (Refused(x, y)) {
            effect = dragdrop::deNone;
            SetListCursor(nullptr);
            return;
        }
        // While Dragging() is true or an item lies under the point the on-entry cursor shows;
        // otherwise the add cursor.
        SetListCursor(Dragging() || EntryAt(x, y) ? &onEntry_ : &add_);
    };
    OnDragLeave = [this] { SetListCursor(nullptr); };
    OnDrop = [this](dragdrop::TDataObject&, dragdrop::KeyState, int x, int y, dragdrop::TDragDropEffect& effect) {
        SetListCursor(nullptr);
        // Emptied however the list's handling ends.
        const std::vector<std::uint8_t> record = std::exchange(dropStream_, {});
        // The same refusal as during the drag, so a refused point drops nothing even when a record
        // came.
        if (Refused(x, y)) {
            effect = dragdrop::deNone;
            return;
        }
        // An empty record means DropData found no Templet data; with OnDropEntry unset the drop
        // does nothing.
        if (!record.empty() && OnDropEntry)
            OnDropEntry(x, y, record);
    };
    OnQueryContinueDrag = [](bool, dragdrop::KeyState, dragdrop::HRESULT&) {};
    OnGiveFeedback = [](dragdrop::TDragDropEffect, dragdrop::HRESULT&) {};
}

void TUserLibDragDrop::DropData(dragdrop::TDataObject& data, dragdrop::KeyState, int, int, dragdrop::TDragDropEffect&) {
    dragdrop::Medium medium;
    // Cleared first so a failed GetData leaves no earlier drop's record behind.
    dropStream_.clear();
    if (data.GetData(dragdrop::InitTempletFormatEtc(), medium) == com::S_OK)
        dropStream_ = std::move(medium.Bytes);
}

bool TUserLibDragDrop::EntryAt(int x, int y) const {
    QWidget* control = Control();
    QAbstractItemView* view = ItemView(control);
    if (!view)
        return false;
    // x and y are in the bound control's pixels: a bound view maps them into its viewport, where
    // indexAt looks, while a bound viewport uses them as they are.
    const QPoint at = control == view ? view->viewport()->mapFrom(view, QPoint(x, y)) : QPoint(x, y);
    return view->indexAt(at).isValid();
}

bool TUserLibDragDrop::Refused(int x, int y) const {
    // Refused only off the items, while Dragging() is false, when CanAddEntry is set and answers
    // false; an unset CanAddEntry never refuses.
    return !Dragging() && !EntryAt(x, y) && CanAddEntry && !CanAddEntry();
}

void TUserLibDragDrop::SetListCursor(const QCursor* cursor) {
    QWidget* control = Control();
    if (!control)
        return;
    QAbstractItemView* view = ItemView(control);
    // The viewport takes the cursor when there is a view; a bound control that is no view takes it
    // itself.
    QWidget* target = view ? view->viewport() : control;
    if (cursor)
        target->setCursor(*cursor);
    else
        target->unsetCursor();
}

QString UserLibEntryName(const QDateTime& time) {
    // Two-digit year through three-digit milliseconds, so times a millisecond apart give different
    // names.
    return QStringLiteral("E") + time.toString(QStringLiteral("yyMMddHHmmsszzz")) + QStringLiteral(".dat");
}

QString AddUserLibEntry(const QString& folder, QDateTime time, const std::vector<std::uint8_t>& record) {
    const QDir dir(folder);
    // An empty or missing folder adds nothing and answers empty.
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Bounded: a folder cannot hold a day of names taken a millisecond apart.
    for (int tries = 0; tries < 100000; ++tries, time = time.addMSecs(1)) {
        const QString path = dir.filePath(UserLibEntryName(time));
        if (QFileInfo::exists(path))
            continue;
        // Made new like any other file, so the umask gives its permissions
        // (a temporary file's own are the owner's alone).
        QFile temporary(path + QStringLiteral(".") + QString::number(QRandomGenerator::global()->generate(), 36));
        // NewOnly fails on an existing file, so no other file is overwritten; that failure ends
        // the add.
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {};
        // Flushed before closing so a failed write of buffered bytes is seen here.
        const bool written = WriteAll(temporary, record) && temporary.flush();
        temporary.close();
        // A rename never replaces: a name taken meanwhile tries the next.
        if (written && !QFile::exists(path) && temporary.rename(path))
            return path;
        // The temporary goes on every failure; a failed write ends the add, while a name taken
        // meanwhile moves on a millisecond.
        temporary.remove();
        if (!written)
            return {};
    }
    return {};
}

bool ReplaceUserLibEntry(const QString& path, const std::vector<std::uint8_t>& record) {
    QSaveFile file(path);
    // QSaveFile writes beside the entry and only commit replaces it, so a failed open or write
    // leaves the old bytes.
    return file.open(QIODevice::WriteOnly) && WriteAll(file, record) && file.commit();
}

} // namespace zor::app
