/*
 * Runs the user library pane: a tree of the folders under the data folder's Userlib and an icon
 * list of the .dat entries of the chosen folder. Choosing a node lists its folder, recording each
 * entry in entries_ and storing that index in its list item's UserRole. Renames and new folders
 * pass from the tree's in-place editor to EndEdit, which changes the disk and on success
 * broadcasts the library update message. Presses on the list viewport are watched to start drags
 * of an entry, and drops arrive at LvUserLibDrop once TakeDrops has bound a drag-drop object.
 */
#include "UserLibPane.h"

#include "ElementsDataObject.h"
#include "LibraryWorkspace.h"
#include "Shell.h"
#include "TempletPicture.h"
#include "UserLibDragDrop.h"
#include "WindowMessages.h"
#include "IDrawing.h"

#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"
#include "settings/SettingsGlobals.h"
#include "skin/EventGuard.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "io/MemoryStream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace zor::app {

namespace {

// Side in pixels of each entry picture and of the list's icons.
constexpr int kEntryImage = 48;
// An entry file larger than this is no element and is not read.
constexpr qint64 kMaxEntryFile = 16 * 1024 * 1024;
// Folders deeper than this are not shown; links are never followed, so only
// a real tree that deep reaches it.
constexpr int kMaxFolderDepth = 64;
const QString kRootText = QStringLiteral("Userlib");

// The bytes of an entry file, empty when it cannot be read whole.
std::vector<std::uint8_t> ReadEntry(const QString& path) {
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryFile)
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// White shows the list's background, as in the image list of the library pages.
QIcon EntryIcon(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

// An entry's framed picture, drawn by control; drawn answers how that went.
QImage EntryPicture(vecdraft::IVecdraft* control, std::vector<std::uint8_t> record, TTempletPicture& drawn) {
    QImage image(kEntryImage, kEntryImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    io::MemoryStream stream(std::move(record));
    // An empty record leaves the image white and drawn at NotDrawn.
    drawn = DrawTempletPicture(control, stream, image);
    // The frame after the picture, whose white background would cover it.
    QPainter(&image).drawRect(2, 2, kEntryImage - 5, kEntryImage - 3);
    return image;
}

// The picture of a record that may be kept or dragged: none when it is no
// Templet record or control refuses it.
std::optional<QImage> UsablePicture(vecdraft::IVecdraft* control, const std::vector<std::uint8_t>& record) {
    // The Templet check comes first, so a record of another kind is refused even with no control.
    if (!dragdrop::TempletRecord(record))
        return std::nullopt;
    TTempletPicture drawn = TTempletPicture::NotDrawn;
    QImage image = EntryPicture(control, record, drawn);
    // NotDrawn is accepted: with no control the framed blank picture is used.
    if (drawn == TTempletPicture::Unreadable)
        return std::nullopt;
    return image;
}

QTreeWidgetItem* NewNode(QTreeWidgetItem* parent, const QString& text) {
    auto* node = new QTreeWidgetItem(parent, {text});
    // Made editable for the delegate; whether an edit opens is decided in createEditor.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    SetNodeImages(node, 0, 0);
    return node;
}

// The tree's node behind a model index (QTreeWidget keeps that lookup to itself).
QTreeWidgetItem* NodeAt(QTreeWidget* tree, const QModelIndex& index) {
    // Walks up by recursion: a top-level index maps by row, any deeper one to its parent node's
    // child at that row.
    if (!index.isValid())
        return nullptr;
    if (!index.parent().isValid())
        return tree->topLevelItem(index.row());
    QTreeWidgetItem* parent = NodeAt(tree, index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

// The tree's in-place editor: the typed name is checked before it is applied.
// An edit that ends after the pane went changes nothing.
class TFolderNameDelegate : public QStyledItemDelegate {
public:
    TFolderNameDelegate(TUserLibPane& pane) : QStyledItemDelegate(pane.TvUserLib), pane_(&pane) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // No editor for a gone pane, a pane not in editing mode, or the root, so the edit does not
        // start at all.
        if (!pane_ || !pane_->Editable() || !pane_->TvUserLibEditing(NodeAt(pane_->TvUserLib, index)))
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* node = pane_ ? NodeAt(pane_->TvUserLib, index) : nullptr;
        // The base setModelData is not called: EndEdit sets the node's text itself, so a refused
        // name leaves the text as it was.
        if (line && node)
            Guarded([&] { pane_->EndEdit(node, line->text()); });
    }

private:
    QPointer<TUserLibPane> pane_;
};

} // namespace

bool IsFolderName(const QString& name) {
    // Blank, "." and ".." are refused after trimming; the character check runs over the untrimmed
    // name. Example: " a/b" fails on the slash, while " notes " passes.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral(".") || trimmed == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c.isNull())
            return false;
    return true;
}

TUserLibPane::TUserLibPane(ILibraryWorkspace& main, QWidget* page, TRememberedTreeNode* remembered)
    : main_(main), remembered_(remembered ? *remembered : own_) {
    auto* split = new QSplitter(Qt::Vertical, page);
    TvUserLib = new QTreeWidget(split);
    TvUserLib->setObjectName(QStringLiteral("TvUserLib"));
    TvUserLib->setHeaderHidden(true);
    TvUserLib->setItemDelegate(new TFolderNameDelegate(*this));
    LvUserLib = new QListWidget(split);
    LvUserLib->setObjectName(QStringLiteral("LvUserLib"));
    LvUserLib->setViewMode(QListView::IconMode);
    LvUserLib->setIconSize(QSize(kEntryImage, kEntryImage));
    LvUserLib->setGridSize(QSize(72, 92));
    LvUserLib->setResizeMode(QListView::Adjust);
    LvUserLib->setMovement(QListView::Static);
    LvUserLib->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvUserLib->setDragEnabled(false); // the drag starts from the watched presses
    listViewport_ = LvUserLib->viewport();
    // The filter on the viewport feeds eventFilter, where presses and moves decide when a drag
    // starts.
    listViewport_->installEventFilter(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(split);

    UserLibPopupMenu1 = new QMenu(TvUserLib);
    UserLibPopupMenu1->setObjectName(QStringLiteral("UserLibPopupMenu1"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    New1 = item(UserLibPopupMenu1, "New1", QStringLiteral("New"));
    ReName1 = item(UserLibPopupMenu1, "ReName1", QStringLiteral("Name"));
    Delete1 = item(UserLibPopupMenu1, "Delete1", QStringLiteral("Delete"));
    UserLibPopupMenu2 = new QMenu(LvUserLib);
    UserLibPopupMenu2->setObjectName(QStringLiteral("UserLibPopupMenu2"));
    Delete2 = item(UserLibPopupMenu2, "Delete2", QStringLiteral("Delete Symbol"));
    connect(New1, &QAction::triggered, this, [this] { Guarded([this] { actUserLibNewExecute(); }); });
    connect(ReName1, &QAction::triggered, this, [this] { Guarded([this] { actUserLibReNameExecute(); }); });
    connect(Delete1, &QAction::triggered, this, [this] { Guarded([this] { actUserLibDeleteExecute(); }); });
    connect(Delete2, &QAction::triggered, this, [this] { Guarded([this] { ActDelSymbolExecute(); }); });
    connect(TvUserLib, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The tree menu's actions are enabled before it shows, as each needs a current node.
        UserLibPopupMenu1Popup();
        UserLibPopupMenu1->popup(TvUserLib->viewport()->mapToGlobal(at));
    });
    connect(LvUserLib, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { UserLibPopupMenu2->popup(LvUserLib->viewport()->mapToGlobal(at)); });

    // Every change of current node lists that node's folder through TvUserLibChange.
    connect(TvUserLib, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([&] { TvUserLibChange(node); }); });
    FollowExpansion(TvUserLib);
    // An expanded node becomes the remembered one, so its folder shows open.
    connect(TvUserLib, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { remembered_.Highlight(TvUserLib, node); });
    // Lets remembered_ forget its node when this tree is cleared, as Rebuild does.
    remembered_.Watch(TvUserLib);
    // Starts read-only: no menus and no in-place editing until SetEditable(true).
    SetEditable(false);
}

TUserLibPane::~TUserLibPane() = default;

void TUserLibPane::SetEditable(bool editable) {
    editable_ = editable;
    const Qt::ContextMenuPolicy menus = editable ? Qt::CustomContextMenu : Qt::NoContextMenu;
    TvUserLib->setContextMenuPolicy(menus);
    LvUserLib->setContextMenuPolicy(menus);
    // Editing starts by the edit key or a click on a node already selected; createEditor still
    // checks editable_.
    TvUserLib->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                        : QAbstractItemView::NoEditTriggers);
}

QString TUserLibPane::LibraryFolder() const {
    // Ends in a slash, the form LoadUserLibFolders extends with each child's name.
    return QString::fromStdString((main_.DataFolder() / "Userlib").string()) + u'/';
}

// Tree.

void TUserLibPane::Rebuild() {
    // Taken before the clear so the folder listed before the rebuild is the one chosen again.
    const QString listed = std::exchange(listedFolder_, {});
    TvUserLib->clear();
    auto* root = new QTreeWidgetItem(TvUserLib, {kRootText});
    SetNodeImages(root, 0, 0);
    LoadUserLibFolders(root, LibraryFolder());
    // Nothing was listed, so no node is chosen here.
    if (listed.isEmpty())
        return;
    QTreeWidgetItem* node = NodeOfFolder(listed);
    if (!node) {
        // The listed folder is no longer in the tree: the list is emptied rather than left showing
        // it.
        ClearUserLibList();
        return;
    }
    for (QTreeWidgetItem* above = node->parent(); above; above = above->parent())
        above->setExpanded(true);
    TvUserLib->setCurrentItem(node);
}

void TUserLibPane::LoadUserLibFolders(QTreeWidgetItem* parent, const QString& folder, int depth) {
    // Descent stops at kMaxFolderDepth; folders below are not shown.
    if (depth >= kMaxFolderDepth)
        return;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                     QDir::Name | QDir::IgnoreCase);
    // A level's nodes are all made first, in case-insensitive name order, then each is filled in
    // turn.
    std::vector<QTreeWidgetItem*> nodes;
    for (const QString& name : names)
        nodes.push_back(NewNode(parent, name));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        LoadUserLibFolders(nodes[i], folder + names[int(i)] + u'/', depth + 1);
}

QTreeWidgetItem* TUserLibPane::Root() const {
    // The first top-level node; Rebuild makes it the only one.
    return TvUserLib->topLevelItem(0);
}

QString TUserLibPane::NodePath(const QTreeWidgetItem* node) const {
    // The root stands for Userlib/ whatever its text; a folder named so below it is an ordinary one.
    QString path = QString::fromStdString(main_.DataFolder().string()) + u'/';
    QStringList above;
    for (const QTreeWidgetItem* up = node ? node->parent() : nullptr; up; up = up->parent())
        above.prepend(up->parent() ? up->text(0) : kRootText);
    for (const QString& text : above)
        path += text + u'/';
    return path;
}

QString TUserLibPane::NodeFolder(const QTreeWidgetItem* node) const {
    // The node's own folder with a trailing slash; node must not be null. For b above:
    // <data>/Userlib/a/b/.
    return NodePath(node) + (node->parent() ? node->text(0) : kRootText) + u'/';
}

QTreeWidgetItem* TUserLibPane::NodeOfFolder(const QString& folder) const {
    // Visits every node, comparing whole paths case-sensitively; the first match wins, null when
    // none does.
    for (QTreeWidgetItemIterator it(TvUserLib); *it; ++it)
        if (NodeFolder(*it) == folder)
            return *it;
    return nullptr;
}

// List.

void TUserLibPane::ClearUserLibList() {
    // Taken from the last row so the rows not yet taken keep their numbers.
    for (int row = LvUserLib->count() - 1; row >= 0; --row)
        delete LvUserLib->takeItem(row);
    entries_.clear();
}

const TUserLibData* TUserLibPane::Entry(const QListWidgetItem* item) const {
    if (!item)
        return nullptr;
    // entries_ is only emptied by ClearUserLibList, so a stored index stays valid until then; one
    // out of range gives null.
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < int(entries_.size()) ? &entries_[std::size_t(index)] : nullptr;
}

void TUserLibPane::TvUserLibChange(QTreeWidgetItem* node) {
    if (!node)
        return;
    // The chosen node is highlighted before its folder is listed.
    remembered_.Highlight(TvUserLib, node);
    ClearUserLibList();
    const QString folder = NodeFolder(node);
    listedFolder_ = folder;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The node's row under its parent, or among the top-level nodes for the root, stored with each
    // entry.
    const int nodeIndex = node->parent() ? node->parent()->indexOfChild(node) : TvUserLib->indexOfTopLevelItem(node);
    vecdraft::IVecdraft* control = main_.CurrentDrawingControl();
    QStringList unreadable;
    // Updates are held off while the items are added.
    LvUserLib->setUpdatesEnabled(false);
    for (const QFileInfo& file : files) {
        const QString dataPath = dir.filePath(file.fileName());
        const int index = LvUserLib->count();
        entries_.push_back({.treeName = TvUserLib->objectName(),
                            .nodeIndex = nodeIndex,
                            .listName = LvUserLib->objectName(),
                            .itemIndex = index,
                            .picturePath = dataPath.left(dataPath.size() - 4) + QStringLiteral(".bmp"),
                            .dataPath = dataPath});
        TTempletPicture drawn = TTempletPicture::NotDrawn;
        // An entry that cannot be read is drawn as an empty record, so it still gets a framed
        // blank item; only a record the control refuses is reported.
        const QImage image = EntryPicture(control, ReadEntry(dataPath), drawn);
        if (drawn == TTempletPicture::Unreadable)
            unreadable << file.fileName();
        auto* item = new QListWidgetItem(EntryIcon(image), QString(), LvUserLib);
        // The item carries only its entry's index and a picture; its text is empty.
        item->setData(Qt::UserRole, index);
    }
    LvUserLib->setUpdatesEnabled(true);
    if (!unreadable.isEmpty())
        Status(LanguageMessage(LanguageKey::UserLibEntryUnreadable, {unreadable.join(QStringLiteral(", "))}));
}

// Editing.

bool TUserLibPane::TvUserLibEditing(const QTreeWidgetItem* node) const {
    // The root cannot be edited; any other node can.
    return node && node != Root();
}

// Applies a typed name to disk and leaves in s the text the node should show: the typed name when
// the disk changed, the old text otherwise.
void TUserLibPane::TvUserLibEdited(QTreeWidgetItem* node, QString& s) {
    const QString text = node->text(0);
    // Case alone changes nothing: the node keeps naming the folder as it is on disk.
    if (s.compare(text, Qt::CaseInsensitive) == 0) {
        s = text;
        return;
    }
    // A typed name is one folder in this one, never a path.
    if (!TvUserLibEditing(node) || !IsFolderName(s)) {
        s = text;
        return;
    }
    const QString newPath = NodePath(node) + s;
    const QString oldPath = NodePath(node) + text;
    // A folder of the new name that already exists is reported and nothing changes.
    if (QFileInfo(newPath).isDir()) {
        LangMessageDlg(FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::DirectoryExists), {newPath}),
                       main_.ApplicationTitle(), TMsgDlgType::mtCustom, {}, mbOK);
        s = text;
        return;
    }
    // An existing folder under a non-blank name is renamed.
    if (QFileInfo(oldPath).isDir() && !text.trimmed().isEmpty()) {
        if (Shell().RenameFile(oldPath, newPath)) {
            // Set when the listed folder is the renamed one or lies below it, so EndEdit lists it
            // again under the new path.
            relist_ = listedFolder_.startsWith(oldPath + u'/');
            Broadcast();
        } else {
            s = text;
            Error(LanguageMessage(LanguageKey::UserLibRenameFailed, {oldPath, s}));
        }
        return;
    }
    // Only a new node (its text the blank) makes a folder; a named one whose
    // folder went meanwhile is gone, and renaming it would make an empty one.
    if (!text.trimmed().isEmpty()) {
        s = text;
        Error(LanguageMessage(LanguageKey::UserLibFolderGone, {oldPath}));
        return;
    }
    // A blank node's folder is made now; mkdir makes one level, inside the folder NodePath names.
    if (QDir().mkdir(newPath)) {
        // The new node was listed under its blank name: drops go to the named folder.
        relist_ = listedFolder_.startsWith(oldPath + u'/');
        Broadcast();
        return;
    }
    // The node keeps its blank text, as no folder was made, and the update message still goes out.
    const QString refused = s;
    s = text;
    Error(LanguageMessage(LanguageKey::UserLibFolderNotMade, {NodePath(node) + refused}));
    Broadcast();
}

void TUserLibPane::EndEdit(QTreeWidgetItem* node, const QString& typed) {
    // Read before the node's text changes, so the listed folder's part below it can follow the new
    // name. Example: renaming a to c while <d>/Userlib/a/b/ is listed keeps b/ and lists
    // <d>/Userlib/c/b/.
    const QString oldFolder = NodeFolder(node);
    QString s = typed;
    TvUserLibEdited(node, s);
    node->setText(0, s);
    // relist_ is reset after each edit; only a rename or new folder holding the listed folder sets
    // it.
    if (!std::exchange(relist_, false))
        return;
    // The listed entries' paths name the old folder.
    if (QTreeWidgetItem* listed = NodeOfFolder(NodeFolder(node) + listedFolder_.mid(oldFolder.size())))
        TvUserLibChange(listed);
}

void TUserLibPane::actUserLibNewExecute() {
    QTreeWidgetItem* selected = TvUserLib->currentItem();
    if (!selected)
        return;
    // A one-space name is the blank that TvUserLibEdited takes as the sign to make a folder.
    QTreeWidgetItem* child = NewNode(selected, QStringLiteral(" "));
    selected->setExpanded(true);
    TvUserLib->setCurrentItem(child);
    TvUserLib->editItem(child);
}

void TUserLibPane::actUserLibReNameExecute() {
    if (QTreeWidgetItem* selected = TvUserLib->currentItem())
        TvUserLib->editItem(selected);
}

void TUserLibPane::actUserLibDeleteExecute() {
    QTreeWidgetItem* node = TvUserLib->currentItem();
    if (!node || node == Root())
        return;
    // Kept in deletePath_ for both the question and the trash call.
    deletePath_ = NodePath(node) + node->text(0);
    QMessageBox box(QMessageBox::Question, main_.ApplicationTitle(),
                    FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::DirectoryDelete), {deletePath_}),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &main_.Window());
    box.setDefaultButton(QMessageBox::No);
    QAbstractButton* answer = MessageBoxRunner().Run(box);
    // Only Yes deletes; No, Cancel or closing the box leaves everything as it was.
    if (!answer || box.standardButton(answer) != QMessageBox::Yes)
        return;
    // The trash first: when it refuses, the tree and the folder stay as they were.
    if (!Shell().MoveToTrash(deletePath_)) {
        Error(LanguageMessage(LanguageKey::UserLibTrashFailed, {deletePath_}));
        return;
    }
    delete node; // the node then selected is listed
    Broadcast();
}

void TUserLibPane::ActDelSymbolExecute() {
    // From the last row so rows not yet visited keep their numbers. A file still there is removed,
    // the item goes either way, and entries_ keeps its slot.
    for (int row = LvUserLib->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = LvUserLib->item(row);
        if (!item->isSelected())
            continue;
        if (const TUserLibData* entry = Entry(item); entry && QFileInfo(entry->dataPath).isFile())
            QFile::remove(entry->dataPath);
        delete LvUserLib->takeItem(row);
    }
}

void TUserLibPane::UserLibPopupMenu1Popup() {
    // The actions need a non-empty tree and a current node.
    const bool enabled = TvUserLib->topLevelItemCount() > 0 && TvUserLib->currentItem();
    for (QAction* action : {New1, ReName1, Delete1})
        action->setEnabled(enabled);
}

// Messages and drags.

void TUserLibPane::Broadcast() {
    BroadcastWindowMessage(kUpdateLibMessage, main_.MessageSocket());
}

void TUserLibPane::Status(const QString& text) {
    main_.SetStatusText(QStringLiteral("labHint"), text);
}

void TUserLibPane::Error(const QString& text) {
    LangMessageDlg(text, main_.ApplicationTitle(), TMsgDlgType::mtError, {}, mbOK);
}

bool TUserLibPane::LvUserLibDrag(QListWidgetItem* item) {
    const IDrawing* window = main_.ActiveDrawing();
    TUserLibDragDrop* drag = main_.UserLibDragDrop();
    const TUserLibData* entry = Entry(item);
    // No drag without an active drawing out of preview, a drag-drop object, and a selected item
    // with an entry.
    if (!window || window->Preview() || !drag || LvUserLib->count() == 0 || !entry || !item->isSelected())
        return false;
    std::vector<std::uint8_t> bytes = ReadEntry(entry->dataPath);
    // The file is read fresh and checked as a drop is, so a record the drawing refuses never
    // leaves the list.
    if (!UsablePicture(main_.CurrentDrawingControl(), bytes)) {
        Status(LanguageMessage(LanguageKey::UserLibEntryUnreadable, {QFileInfo(entry->dataPath).fileName()}));
        return false;
    }
    // The main window's component starts it; bound to the list for the drag
    // only when nothing binds it for good.
    const bool bind = drag->Control() == nullptr;
    if (bind)
        drag->SetControl(LvUserLib);
    if (runner_)
        drag->SetDragRunner(runner_);
    // The bytes move into a data object offered in the Templet element format.
    drag->StartDrag(std::make_shared<TElementsDataObject>(std::move(bytes), dragdrop::CFTempletElement()));
    if (bind)
        drag->SetControl(nullptr);
    return true;
}

void TUserLibPane::TakeDrops(TUserLibDragDrop& drag) {
    // Bound to the viewport, so drop points are viewport pixels, the ones itemAt takes.
    drag.SetControl(LvUserLib->viewport());
    // Adding needs a current folder node, the one LvUserLibDrop writes into.
    drag.CanAddEntry = [this] { return TvUserLib->currentItem() != nullptr; };
    drag.OnDropEntry = [this](int x, int y, const std::vector<std::uint8_t>& record) {
        Guarded([&] { LvUserLibDrop(x, y, record); });
    };
}

bool TUserLibPane::LvUserLibDrop(int x, int y, const std::vector<std::uint8_t>& record) {
    // Checked before anything is written: a kept entry must drag into a drawing again.
    const std::optional<QImage> image = UsablePicture(main_.CurrentDrawingControl(), record);
    if (!image) {
        Status(LanguageMessage(LanguageKey::UserLibDropUnkept, {}));
        return false;
    }
    // A drop on an item with an entry replaces that entry's file; only the item's icon changes.
    if (QListWidgetItem* item = LvUserLib->itemAt(x, y); const TUserLibData* entry = Entry(item)) {
        // The old file stays whole when the new one cannot be written.
        if (!ReplaceUserLibEntry(entry->dataPath, record)) {
            Error(LanguageMessage(LanguageKey::UserLibEntryUnwritable, {entry->dataPath}));
            return false;
        }
        item->setIcon(EntryIcon(*image));
        return true;
    }
    // Off the items the record is added to the current node's folder.
    QTreeWidgetItem* node = TvUserLib->currentItem();
    if (!node)
        return false;
    const QString folder = NodeFolder(node);
    const QString path = AddUserLibEntry(folder, QDateTime::currentDateTime(), record);
    if (path.isEmpty()) {
        Error(LanguageMessage(LanguageKey::UserLibFolderUnwritable, {folder}));
        return false;
    }
    // Written to a folder not listed: there is no item to add.
    if (folder != listedFolder_)
        return true;
    const int index = LvUserLib->count();
    // Appended with the next index, as TvUserLibChange gives them; the next listing may put the
    // file elsewhere by name.
    entries_.push_back({.treeName = TvUserLib->objectName(),
                        .nodeIndex = node->parent() ? node->parent()->indexOfChild(node) : TvUserLib->indexOfTopLevelItem(node),
                        .listName = LvUserLib->objectName(),
                        .itemIndex = index,
                        .picturePath = {},
                        .dataPath = path});
    auto* item = new QListWidgetItem(EntryIcon(*image), QString(), LvUserLib);
    item->setData(Qt::UserRole, index);
    return true;
}

bool TUserLibPane::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept at creation: the list may be going already.
    if (watched != listViewport_ || !dragStart_.Starts(listViewport_, event))
        return false;
    // The drag starts from the current item, and the event is consumed so the list does not also
    // handle the move.
    Guarded([this] { LvUserLibDrag(LvUserLib->currentItem()); });
    return true;
}

} // namespace zor::app
