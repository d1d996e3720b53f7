#pragma once

#include "LibraryTreeNodes.h"
#include "PressToDrag.h"

#include "dragdrop/DragRunner.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace zor::app {

class ILibraryWorkspace;
class TUserLibDragDrop;

// Where a listed entry came from and where its file lies.
struct TUserLibData {
    QString treeName;
    int nodeIndex = 0;
    QString listName;
    int itemIndex = 0;
    QString picturePath; // the ".bmp" beside the entry: kept, not used
    QString dataPath;
};

// The user library: the folders under the data folder's Userlib/ as the
// tree TvUserLib, the ".dat" entries of the chosen folder as the icon list
// LvUserLib, dragged into drawings. Read-only until SetEditable: then folders
// are made, renamed and deleted in place, entries deleted, and every other
// running program is told to rebuild its tree.
class TUserLibPane : public QObject {
public:
    // Owned by main; its widgets are page's.
    // remembered: the library trees' highlighted node; null: the pane's own.
    TUserLibPane(ILibraryWorkspace& main, QWidget* page, TRememberedTreeNode* remembered);
    ~TUserLibPane() override;

    QTreeWidget* TvUserLib = nullptr;
    QListWidget* LvUserLib = nullptr;
    QMenu* UserLibPopupMenu1 = nullptr; // New1, ReName1, Delete1
    QMenu* UserLibPopupMenu2 = nullptr; // Delete2
    QAction* New1 = nullptr;
    QAction* ReName1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Delete2 = nullptr;

    // Menus, in-place editing and entry deletion, off by default.
    void SetEditable(bool editable);
    bool Editable() const { return editable_; }

    // The tree anew from the disk. The listed folder is listed again, or the
    // list emptied when it is gone.
    void Rebuild();
    void LoadUserLibFolders(QTreeWidgetItem* parent, const QString& folder, int depth = 0);
    // The folder that holds node's folder, ending in '/'.
    QString NodePath(const QTreeWidgetItem* node) const;
    QString NodeFolder(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* Root() const;
    const QString& ListedFolder() const { return listedFolder_; }
    const TUserLibData* Entry(const QListWidgetItem* item) const;

    void TvUserLibChange(QTreeWidgetItem* node);
    void ClearUserLibList();
    // Whether node's text may be edited: never the root's.
    bool TvUserLibEditing(const QTreeWidgetItem* node) const;
    // The end of an edit of node's text to s; s comes back as the text to keep.
    void TvUserLibEdited(QTreeWidgetItem* node, QString& s);
    // What the tree's editor does when an edit is accepted: the check above,
    // then the text kept, then the list again when its paths changed.
    void EndEdit(QTreeWidgetItem* node, const QString& typed);
    void actUserLibNewExecute();
    void actUserLibReNameExecute();
    void actUserLibDeleteExecute();
    void ActDelSymbolExecute();
    void UserLibPopupMenu1Popup();
    // The drag of the selected entry into a drawing window; false when nothing was dragged.
    bool LvUserLibDrag(QListWidgetItem* item);
    void SetDragRunner(std::shared_ptr<dragdrop::DragRunner> runner) { runner_ = std::move(runner); }

    // Makes the list drag's drop target: element data dropped on the list
    // goes to LvUserLibDrop.
    void TakeDrops(TUserLibDragDrop& drag);
    // Element data dropped at x, y of the list's viewport: onto an entry it
    // replaces that entry's file and picture, elsewhere it adds an entry to
    // the selected folder. Data the drawing control cannot draw is refused
    // and nothing is written. False when nothing was kept.
    bool LvUserLibDrop(int x, int y, const std::vector<std::uint8_t>& record);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString LibraryFolder() const;
    void Broadcast();
    void Status(const QString& text);
    void Error(const QString& text);
    QTreeWidgetItem* NodeOfFolder(const QString& folder) const;

    ILibraryWorkspace& main_;
    TRememberedTreeNode own_;
    TRememberedTreeNode& remembered_;
    std::vector<TUserLibData> entries_;
    QString listedFolder_;
    QString deletePath_;
    bool editable_ = false;
    bool relist_ = false; // an edit renamed the listed folder or one above it
    std::shared_ptr<dragdrop::DragRunner> runner_;
    TPressToDrag dragStart_;
    QWidget* listViewport_ = nullptr;
};

// A folder name typed by the user that names one folder inside its parent:
// not empty after trimming, not "." or "..", no separator, no control character.
bool IsFolderName(const QString& name);

} // namespace zor::app
