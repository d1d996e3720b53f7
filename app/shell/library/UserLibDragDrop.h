#pragma once

#include "dragdrop/WidgetDragDrop.h"

#include <QCursor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zor::app {

// The user library's drag and drop. It starts the drags of library entries,
// and a list that binds it (SetControl: the list view or its viewport) takes
// Templet element data dropped on it and nothing else. While a drag is over
// the list the cursor says whether a drop replaces the entry under it or adds
// one; what a drop does to the library is the list's, through OnDropEntry.
class TUserLibDragDrop : public dragdrop::WidgetDragDrop {
public:
    TUserLibDragDrop();

    // The record of the drop being handled; empty otherwise.
    const std::vector<std::uint8_t>& DropStream() const { return dropStream_; }
    // A drop on the list: x and y in the bound control's pixels, the dropped
    // Templet record. Not called when the drop brought no data.
    std::function<void(int x, int y, const std::vector<std::uint8_t>& record)> OnDropEntry;
    // Whether a drop off the entries has a folder to add to; unset: it has.
    // Without one such a drop is refused, with the no-drop cursor.
    std::function<bool()> CanAddEntry;

    // The cursors over the list: dropping onto an entry, and adding one.
    static QCursor DropOnEntryCursor();
    static QCursor DropAddCursor();

protected:
    void DropData(dragdrop::TDataObject& data, dragdrop::KeyState keys, int x, int y,
                  dragdrop::TDragDropEffect& effect) override;

private:
    bool EntryAt(int x, int y) const;
    bool Refused(int x, int y) const;
    void SetListCursor(const QCursor* cursor);

    std::vector<std::uint8_t> dropStream_;
    QCursor onEntry_;
    QCursor add_;
};

// The file name of an entry added by a drop at time: "E", the time as
// yymmddhhnnsszzz, ".dat".
QString UserLibEntryName(const QDateTime& time);

// Writes record as a new entry of folder named by time, a millisecond later
// for each name already taken; through a temporary file renamed into place.
// Answers the entry's path, empty when it could not be written.
QString AddUserLibEntry(const QString& folder, QDateTime time, const std::vector<std::uint8_t>& record);
// Replaces the entry's bytes the same way; false when it could not.
bool ReplaceUserLibEntry(const QString& path, const std::vector<std::uint8_t>& record);

} // namespace zor::app
