#include "EditCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "IDrawing.h"
#include "SelectionAccess.h"

#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace zor::app {

namespace {

// The context menus' items in order: a parent that other entries name is a
// submenu; an item without a caption is a separator.
struct TContextEntry {
    const char* parent;
    const char* name;
    const char* caption;
    bool checkable = false;
};
constexpr TContextEntry kContextEntries[] = {
    {"PopupMenu1", "NPrevAction", "Previous Tool"},
    {"PopupMenu1", "NPrevActionBreakLine", ""},
    {"PopupMenu1", "Select1", "Select Tool"},
    {"PopupMenu1", "ConnectLine1", "Draw Connect Line Tool"},
    {"PopupMenu1", "NInsert1", "Insert"},
    {"NInsert1", "Line1", "Line"},
    {"NInsert1", "PolyLine1", "PolyLine"},
    {"NInsert1", "Polygon3", "Polygon"},
    {"NInsert1", "Rectangle1", "Rectangle"},
    {"NInsert1", "Ellipse1", "Ellipse"},
    {"NInsert1", "Triangle1", "Triangle"},
    {"NInsert1", "Arc1", "Arc"},
    {"NInsert1", "Arrow1", "Arrow"},
    {"NInsert1", "Text1", "Text"},
    {"PopupMenu1", "NRightMenuPaste", "Paste"},
    {"PopupMenu1", "NRightMenuCut", "Cut"},
    {"PopupMenu1", "NRightMenuCopy", "Copy"},
    {"PopupMenu1", "NRightMenuDelete", "Delete"},
    {"PopupMenu1", "NRightMenuBreak1", ""},
    {"PopupMenu1", "NRightMenuShpae", "Shape"},
    {"NRightMenuShpae", "NRightMenuRotate90", "90"},
    {"NRightMenuShpae", "NRightMenuRotate180", "180"},
    {"NRightMenuShpae", "NRightMenuRotate270", "270"},
    // Crossed over: each runs the other mirror, under that one's caption.
    {"NRightMenuShpae", "NRightMenuFilpvertical", "Horizontal Mirror"},
    {"NRightMenuShpae", "NRightMenuFilpHorizontal", "Vertical Mirror"},
    {"NRightMenuShpae", "NRightMenuShapeBreak", ""},
    {"NRightMenuShpae", "NRightMenuSamewidth", "Same width"},
    {"NRightMenuShpae", "NRightMenuSameheight", "Same height"},
    {"NRightMenuShpae", "NRightMenuSamesize", "Same size"},
    {"NRightMenuShpae", "NRightMenuOrderBreak", ""},
    {"NRightMenuShpae", "NRightMenuFront", "Bring to Front"},
    {"NRightMenuShpae", "NRightMenuBack", "Send to Back"},
    {"NRightMenuShpae", "NRightMenuForward", "Bring Forward"},
    {"NRightMenuShpae", "NRightMenuBackward", "Send Backward"},
    {"PopupMenu1", "Group1", "Group"},
    {"PopupMenu1", "UnGroup1", "UnGroup"},
    {"PopupMenu1", "NRightMenuLables", "Labels"},
    {"NRightMenuLables", "NLabelName", "Name", true},
    {"NRightMenuLables", "NLabelModel", "Model", true},
    {"NRightMenuLables", "NLabelCode", "Code", true},
    {"NRightMenuLables", "NLabelConnectorCode", "ConnectorCode", true},
    {"PopupMenu1", "NExportDiagram2", "Export Diagram"},
    {"NExportDiagram2", "NTiff2", "TIFF"},
    {"NExportDiagram2", "NJPEG2", "JPEG"},
    {"NExportDiagram2", "NBmp2", "BMP"},
    {"NExportDiagram2", "NWMF2", "WMF"},
    {"NExportDiagram2", "NDXF2", "DXF"},
    {"PopupMenu1", "NExportpartslist1", "Export Parts List"},
    {"NExportpartslist1", "CSV2", "CSV"},
    {"NExportpartslist1", "XT2", "TXT"},
    {"NExportpartslist1", "XLS2", "XLS"},
    {"PopupMenu1", "NRightMenuBreak2", ""},
    {"PopupMenu1", "NRightMenuProperties", "Properties..."},

    {"PopupMenu2", "Cut1", "Cut"},
    {"PopupMenu2", "Copy1", "Copy"},
    {"PopupMenu2", "Paste1", "Paste"},
    {"PopupMenu2", "Delete3", "Delete"},
};

bool IsParent(const char* name) {
    for (const TContextEntry& entry : kContextEntries)
        if (QLatin1StringView(entry.parent) == QLatin1StringView(name))
            return true;
    return false;
}

} // namespace

void TEditCommands::CreateContextMenus() {
    QHash<QString, QMenu*> menus;
    for (const char* name : {"PopupMenu1", "PopupMenu2"}) {
        auto* menu = new QMenu(&main_.Window());
        menu->setObjectName(QString::fromLatin1(name));
        menus.insert(menu->objectName(), menu);
    }
    popupMenu1_ = menus.value(QStringLiteral("PopupMenu1"));
    popupMenu2_ = menus.value(QStringLiteral("PopupMenu2"));
    for (const TContextEntry& entry : kContextEntries) {
        QMenu* parent = menus.value(QString::fromLatin1(entry.parent));
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QAction* item = nullptr;
        if (IsParent(entry.name)) {
            QMenu* menu = parent->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            item = menu->menuAction();
        } else {
            item = caption.isEmpty() ? parent->addSeparator() : parent->addAction(caption);
            item->setParent(parent);
            item->setCheckable(entry.checkable);
        }
        item->setObjectName(name);
        contextItems_.insert(name, item);
    }
    LoadComponentLanguage(&main_.Window(), popupMenu1_, TLanguageFile::Open(GLanguageName));
    LoadComponentLanguage(&main_.Window(), popupMenu2_, TLanguageFile::Open(GLanguageName));
    connect(popupMenu1_, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenu1Popup(); }); });
    connect(popupMenu2_, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenu2Popup(); }); });
    connect(menus.value(QStringLiteral("NRightMenuLables")), &QMenu::aboutToShow, this,
            [this] { main_.Commands().Find(QStringLiteral("actLabels"))->Execute(); });
    if (TDrawingHost* clipboard = main_.Vecdraft1(); clipboard && clipboard->View()) {
        QWidget* view = clipboard->View();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, popupMenu2_,
                [this, view](const QPoint& pos) { popupMenu2_->popup(view->mapToGlobal(pos)); });
    }
    // The previous tool's item runs whichever tool it stands for when clicked.
    Command("ActPreviousTool").OnExecute = [this] {
        if (previousTool_)
            previousTool_->Execute();
    };
}

void TEditCommands::AttachDrawingWindow(IDrawing& window) {
    QWidget* view = window.Host().View();
    if (!view || view->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window's own handler, when it has one, is the one that recomputes the states.
    vecdraft::TVecdraftEvents& events = window.Host().Events();
    if (!events.OnSelectionChange)
        events.OnSelectionChange = [this] { Guarded([this] { UpdateCommandStates(false); }); };
    connect(view, &QWidget::customContextMenuRequested, popupMenu1_,
            [this, view](const QPoint& pos) { popupMenu1_->popup(view->mapToGlobal(pos)); });
}

void TEditCommands::PopupMenu1Popup() {
    QAction* previous = Item(QStringLiteral("NPrevAction"));
    const bool hasPrevious = previousTool_ != nullptr;
    previous->setVisible(hasPrevious);
    Item(QStringLiteral("NPrevActionBreakLine"))->setVisible(hasPrevious);
    if (hasPrevious) {
        previous->setText(previousTool_->Caption);
        const auto& items = previousTool_->Items();
        previous->setIcon(items.empty() || !items.front() ? QIcon() : items.front()->icon());
    }
    vecdraft::IVecdraft* control = CurrentControl();
    if (SelectionCount(control) > 0) {
        com::ComPtr<vecdraft::IElement> first = ItemOf(*SelectionOf(*control).Get(), 0);
        for (const char* name : {"NLabelName", "NLabelModel", "NLabelCode"})
            Item(QString::fromLatin1(name))->setChecked(IsLabel(*first.Get(), LabelProperty(name)));
        com::VARIANT_BOOL code = com::VARIANT_FALSE;
        Check(first->get_BConnectorCode(&code));
        Item(QStringLiteral("NLabelConnectorCode"))->setChecked(code != com::VARIANT_FALSE);
    }
    UpdateRuledStates(true);
}

void TEditCommands::UpdateRuledStates(bool drawing, bool change) {
    // Paste is offered whenever the clipboard holds a picture: the engine's copy puts one beside its elements.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    picture_ = data && data->hasImage();
    FindState(drawing);
    ApplyCommandRules(main_.Commands(), state_, change);
}

void TEditCommands::PopupMenu2Popup() {
    TDrawingHost* clipboard = main_.Vecdraft1();
    const bool selected = clipboard && SelectionCount(clipboard->Control()) > 0;
    for (const char* name : {"ActClipboardCut", "ActClipboardCopy", "ActClipboardDelete"})
        Command(name).SetEnabled(selected);
    UpdateRuledStates(true);
}

} // namespace zor::app
