#include "CommandTable.h"

#include "CommandPictures.h"
#include "Commands.h"

#include <QAction>
#include <QStringList>

namespace zor::app {

namespace {

constexpr TCommandRow kRows[] = {
    // File
    {"ActNew", "", "", "NNew,TbtnNew", "document-new", cnNone, cpDrawing},
    {"ActOpen", "", "", "NOpen,TbtnOpen", "document-open", cnNone, cpBoth, "TbtnOpen"},
    // Save answers the platform's usual key, as Undo and Redo do.
    {"ActSave", "", "Ctrl+S", "NSave,TbtnSave", "document-save", cnOpen, cpDrawing},
    {"ActSaveAs", "", "", "NSaveAS", "document-save-as", cnOpen, cpDrawing},
    {"ActClose", "", "", "NClose", "document-close", cnOpen, cpBoth, "NClose"},
    {"ActClosePreview", "", "", "TbtnClosePreview", "", cnNone, cpBoth, "", "ActClose"},
    {"ActPageSet", "", "", "NPageSetup", "zor-page-setup", cnOpen},
    {"ActPrint", "", "", "NPrint,TbtnPrint", "document-print", cnOpen, cpBoth, "NPrint,TbtnPrint"},
    {"ActPrintPreviewed", "", "", "TbnPrintPer_Print", "", cnNone, cpBoth, "", "ActPrint"},
    {"ActPreview", "", "", "NPrintPre,TbtnPrintPreview", "document-print-preview", cnOpen, cpDrawing},
    {"actExportDiagram", "", "", "NExportDiagram", "document-export", cnOpen, cpDrawing},
    // The context menu's export submenu: the same picture, shown by the selection.
    {"actContextExportDiagram", "", "", "NExportDiagram2", "", cnNone, cpBoth, "", "actExportDiagram"},
    {"IFF1", "", "", "IFF1,NTiff2"},
    {"JPEG1", "", "", "JPEG1,NJPEG2"},
    {"BMP1", "", "", "BMP1,NBmp2"},
    {"WMF1", "", "", "WMF1,NWMF2"},
    {"DXF1", "", "", "DXF1,NDXF2"},
    {"ActExportPartsList", "", "", "NExportpartslist,NExportpartslist1", "zor-export-parts-list"},
    {"CSV1", "", "", "CSV1,CSV2"},
    {"XT1", "", "", "XT1,XT2"},
    {"XLS1", "", "", "XLS1,XLS2"},
    // Never offered: each runs only where its item is shown.
    {"N92", "", "", "N92", "", cnNone, cpNone},
    {"N3", "", "", "N3", "", cnNone, cpNone},
    {"N4", "", "", "N4", "", cnNone, cpNone},
    {"ActExit", "", "", "NExit", "application-exit"},

    // Edit; undo and redo answer the platform's usual keys beside their own.
    {"ActUndo", "Undo", "Ctrl+U; Ctrl+Z", "NUndo", "edit-undo", cnOpen | cnUndo},
    {"ActRedo", "Redo", "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z", "NRedo", "edit-redo", cnOpen | cnRedo},
    // Their buttons rest while the drawing is previewed.
    {"ActUndoButton", "", "", "BtnUnDo", "", cnDrawing | cnUndo, cpBoth, "", "ActUndo"},
    {"ActRedoButton", "", "", "BtnReDo", "", cnDrawing | cnRedo, cpBoth, "", "ActRedo"},
    {"ActCut", "Cut", "Ctrl+X", "NCut,TbtnCut", "edit-cut", cnOpen | cnSelected},
    // The context menu's items show only on a drawing, and are left alone without one.
    {"ActContextCut", "", "", "NRightMenuCut", "", cnSelected, cpBoth, "", "ActCut"},
    {"ActCopy", "", "Ctrl+C", "NCopy,TbtnCopy", "edit-copy", cnOpen | cnSelected},
    {"ActContextCopy", "", "", "NRightMenuCopy", "", cnSelected, cpBoth, "", "ActCopy"},
    {"ActPaste", "", "Ctrl+V", "NPaste,TbtnPaste,NRightMenuPaste,Paste1", "edit-paste", cnDrawing | cnPicture},
    {"ActselectivityPaste", "Selectivity Paste", "", "NSelectPaste", "special_paste", cnOpen},
    {"ActDel", "Del", "Delete", "NDelete", "edit-delete", cnOpen | cnSelected},
    {"ActContextDelete", "", "", "NRightMenuDelete", "", cnSelected, cpBoth, "", "ActDel"},
    // The clipboard page's context items follow that page's selection.
    {"ActClipboardCut", "", "", "Cut1", "", cnNone, cpBoth, "", "ActCut"},
    {"ActClipboardCopy", "", "", "Copy1", "", cnNone, cpBoth, "", "ActCopy"},
    {"ActClipboardDelete", "", "", "Delete3", "", cnNone, cpBoth, "", "ActDel"},
    {"ActSelectAll", "Select All", "Ctrl+A", "NSelectAll", "edit-select-all", cnOpen},
    {"ActDuplication", "Duplication", "", "NDuplication", "zor-duplicate", cnOpen | cnSelected},
    {"ActRotate90", "90", "", "NRotate90,NRightMenuRotate90", "zor-rotate-90"},
    {"ActRotate180", "180", "", "NRotate180,NRightMenuRotate180", "zor-rotate-180"},
    {"ActRotate270", "270", "", "NRotate270,NRightMenuRotate270", "zor-rotate-270"},
    // The context menu's mirror items are crossed over.
    // The vertical mirror turns left into right: the theme calls that a horizontal flip.
    {"ActFilpVertical", "Vertical Mirror", "", "NMirrorVertical,NRightMenuFilpHorizontal", "object-flip-horizontal"},
    {"ActFilpVerticalButton", "", "", "TbtnFilpVertical", "", cnOpen | cnSelected, cpBoth, "", "ActFilpVertical"},
    {"ActFilpHorizontal", "Horizontal Mirror", "", "NMirrorHorizontal,NRightMenuFilpvertical", "object-flip-vertical"},
    {"ActFilpHorizontalButton", "", "", "TbtnFilpHorizontal", "", cnOpen | cnSelected, cpBoth, "", "ActFilpHorizontal"},
    {"ActAligntop", "Align top", "", "NAligntop,TbtnAligntop", "align-vertical-top", cnTwo},
    {"ActAlignmiddle", "Align middle", "", "NAlignmiddle,TbtnAlignmiddle", "align-vertical-center", cnTwo},
    {"ActAlignbottom", "Align bottom", "", "NAlignbottom,TbtnAlignbottom", "align-vertical-bottom", cnTwo},
    {"ActAlignleft", "Align left", "", "NAlignleft,TbtnAlignleft", "align-horizontal-left", cnTwo},
    {"ActAligncenter", "Align center", "", "NAligncenter,TbtnAligncenter", "align-horizontal-center", cnTwo},
    {"ActAlignright", "Align right", "", "NAlignright,TbtnAlignright", "align-horizontal-right", cnTwo},
    {"ActProperty", "Property", "", "NProperty,TbtnProperty,NRightMenuProperties", "document-properties", cnOpen | cnSelected},

    // View
    {"ActZoomToFit", "Zoom To Fit", "", "NFittoWindow", "zoom-fit-best", cnOpen},
    {"ActZoomToFitButton", "", "", "TbtnZoomToFit", "", cnOpen | cnPreviewed, cpBoth, "", "ActZoomToFit"},
    {"ActZoomToPageWidth", "Zoom To Page Width", "", "NFittoPageWidth", "zoom-fit-width", cnOpen},
    {"ActZoomToSelection", "Zoom To Selection", "", "NZoomToFit", "zor-zoom-selection", cnOpen},
    {"ActZoom50", "", "", "NZoom50"},
    {"ActZoom75", "", "", "NZoom75"},
    {"ActZoom100", "", "", "NZoom100"},
    {"ActZoom200", "", "", "NZoom200"},
    {"ActZoom400", "", "", "NZoom400"},
    {"ActZoom800", "", "", "NZoom800"},
    {"actRuler", "Ruler", "", "NRuler", "measure", cnOpen},
    {"actGrid", "Grid", "", "NGrid", "grid-rectangular", cnOpen},
    {"ActShowPartsList", "Parts List", "", "NAccessList", "zor-access-list", cnOpen},
    {"ActPartsList", "", "", "NPartsList", "zor-parts-list", cnOpen},

    // Insert: the drawing tools, in tag order.
    {"ActSelectTool", "Select Tool", "", "TbtnSelect", "edit-select", cnOpen},
    {"ActContextSelectTool", "", "", "Select1", "", cnNone, cpBoth, "", "ActSelectTool"},
    {"ActLine", "Line", "", "NLine,TbtnLine", "draw-line", cnOpen},
    {"ActRectangle", "Rectangle", "", "NRectangle,TbtnRectangle", "draw-rectangle", cnOpen},
    {"ActEllipse", "Ellipse", "", "NEllipse,TbtnEllipse", "draw-ellipse", cnOpen},
    {"ActTriangle", "Triangle", "", "NTriangle,TbtnTriangle", "draw-triangle", cnOpen},
    {"ActArc", "Arc", "", "NArc,TbtnArc", "zor-arc", cnOpen},
    {"ActArrow", "Arrow", "", "NArrow,TbtnArrow", "draw-arrow", cnOpen},
    {"ActText", "Text", "", "NText,TbtnText", "draw-text", cnOpen},
    {"ActImage", "Image", "", "NImage,TbtnImage", "insert-image", cnOpen},
    {"ActConectionPoint", "Conection Point", "", "TbtnConectionPoint", "zor-connection-point", cnOpen, cpSymbolTool},
    {"ActConnectLine", "Draw Connect Line Tool", "", "TbtnConnectLine", "zor-connector", cnOpen},
    {"ActContextConnectLine", "", "", "ConnectLine1", "", cnNone, cpBoth, "", "ActConnectLine"},
    {"ActPolyLine", "PolyLine", "", "Polygon1,ToolButton1", "draw-polyline", cnOpen},
    {"ActPolygon", "Polygon", "", "Polygon2,ToolButton2", "draw-polygon", cnOpen},
    {"ActZoom", "Zoom", "", "TbtnZoom", "edit-find", cnOpen | cnPreviewed},
    {"ActViewMove", "View Move", "", "TbtnViewMove", "transform-move", cnOpen | cnPreviewed},
    {"ActDXFFile", "", "", "NDXFfile", "document-import", cnOpen},
    // The context menu's Insert items stay offered while the drawing is previewed.
    {"ActInsertLine", "", "", "Line1", "", cnNone, cpBoth, "", "ActLine"},
    {"ActInsertRectangle", "", "", "Rectangle1", "", cnNone, cpBoth, "", "ActRectangle"},
    {"ActInsertEllipse", "", "", "Ellipse1", "", cnNone, cpBoth, "", "ActEllipse"},
    {"ActInsertTriangle", "", "", "Triangle1", "", cnNone, cpBoth, "", "ActTriangle"},
    {"ActInsertArc", "", "", "Arc1", "", cnNone, cpBoth, "", "ActArc"},
    {"ActInsertArrow", "", "", "Arrow1", "", cnNone, cpBoth, "", "ActArrow"},
    {"ActInsertText", "", "", "Text1", "", cnNone, cpBoth, "", "ActText"},
    {"ActInsertPolyLine", "", "", "PolyLine1", "", cnNone, cpBoth, "", "ActPolyLine"},
    {"ActInsertPolygon", "", "", "Polygon3", "", cnNone, cpBoth, "", "ActPolygon"},

    // Tool
    {"ActCheckCircuit", "", "", "NCheckcircuit,TbtnCheck", "zor-check-circuit", cnOpen, cpDrawing},
    {"ActSymbolTool", "", "", "NSymbolTool", "zor-symbol-tool", cnOpen, cpDrawing},
    {"ActGridSet", "", "", "NGridSet", "zor-grid-snap", cnOpen},
    {"ActOriginSet", "", "", "NOriginSet", "zor-origin", cnOpen},
    {"ActLayerSet", "", "", "NLayerSet", "dialog-layers", cnOpen, cpDrawing},
    {"ActLanguageset", "", "", "NLanguageset", "set-language", cnOpen},
    {"ActOption", "", "", "NOption", "configure", cnOpen},
    {"actEditor", "", "", "mniEditor"},

    // View > ToolBar: each shows or hides its bar.
    {"actToolBarStandard", "", "", "Standard1"},
    {"actToolBarDrawing", "", "", "Drawing1"},
    {"actToolBarZoom", "", "", "Zoom1"},
    {"actToolBarRotate", "", "", "Rotate1"},
    {"actToolBarAlignment", "", "", "Alignment1"},
    {"actToolBarNudge", "", "", "Nudge1"},
    {"actToolBarLayout", "", "", "Layout1"},
    {"actToolBarStruceure", "", "", "Struceure1"},
    {"actToolBarSnap", "", "", "Snap1"},

    // Window
    {"actCascade", "Cascade", "", "NCascade", "zor-cascade", cnOpen},
    {"actTileHorizontally", "Tile Horizontally", "", "NHorizontal", "view-split-top-bottom", cnOpen},
    {"actTileVertically", "Tile Vertically", "", "NVertical", "view-split-left-right", cnOpen},

    // Help
    {"actHelpF1", "", "", "NHelpTopics", "help-contents"},
    {"ActGuide", "", "", "NGuide", "view-readermode"},
    {"Update1", "", "", "Update1", "download"},
    {"N14", "", "", "N14", "", cnNone, cpNone},
    {"ActAbout", "", "", "NVersionInfo", "help-about"},
    // Hidden, yet its key works: the window holds it, not the item.
    {"fdd1", "", "", "fdd1"},

    // Buttons only
    {"ActZoomIn", "Zoom In", "", "TbtnZoomIn", "zoom-in", cnOpen | cnPreviewed},
    {"ActZoomOut", "Zoom Out", "", "TbtnZoomOut", "zoom-out", cnOpen | cnPreviewed},
    {"ActZoomTo100", "1:1", "", "TbtnZoomTo100", "zoom-original", cnOpen | cnPreviewed},
    {"ActRotateLeft", "Rotate Left", "", "TbtnRotateLeft", "object-rotate-left", cnOpen | cnSelected},
    {"ActRotateRight", "Rotate Right", "", "TbtnRotateRight", "object-rotate-right", cnOpen | cnSelected},
    {"ActSpaceequallyH", "Space equally across", "", "TbtnSpaceAcross", "distribute-horizontal", cnThree},
    {"ActSpaceequallyV", "Space equally down", "", "TbtnSpaceDown", "distribute-vertical", cnThree},
    {"ActNudgeup", "Nudge up", "", "TbtnNudgeUp", "go-up", cnOpen | cnSelected},
    {"ActNudgedown", "Nudge down", "", "TbtnNudgeDown", "go-down", cnOpen | cnSelected},
    {"ActNudgeleft", "Nudge left", "", "TbtnNudgeLeft", "go-previous", cnOpen | cnSelected},
    {"ActNudgeRight", "Nudge right", "", "TbtnNudgeRigth", "go-next", cnOpen | cnSelected},
    {"ActFront", "Bring to Front", "", "TbtnFront", "object-order-front", cnOpen | cnSelected},
    {"ActContextFront", "", "", "NRightMenuFront", "", cnNone, cpBoth, "", "ActFront"},
    {"ActBack", "Send to Back", "", "TbtnBack", "object-order-back", cnOpen | cnSelected},
    {"ActContextBack", "", "", "NRightMenuBack", "", cnNone, cpBoth, "", "ActBack"},
    {"ActForward", "Bring Forward", "", "TbtnForward", "object-order-raise", cnOpen | cnSelected},
    {"ActContextForward", "", "", "NRightMenuForward", "", cnNone, cpBoth, "", "ActForward"},
    {"ActBackward", "Send Backward", "", "TbtnBackward", "object-order-lower", cnOpen | cnSelected},
    {"ActContextBackward", "", "", "NRightMenuBackward", "", cnNone, cpBoth, "", "ActBackward"},
    {"ActGroup", "Group", "", "TbtnGroup,Group1", "object-group", cnDrawing | cnTwo},
    {"ActUnGroup", "UnGroup", "", "TbtnUnGroup,UnGroup1", "object-ungroup", cnDrawing | cnUngroup},
    {"ActSnapToRuler", "Snap To Ruler", "", "TbtnSnapToRuler", "snap-guideline", cnOpen},
    {"ActSnapToGrid", "Snap To Grid", "", "TbtnSnapToGrid", "snap-grid-guide-intersections", cnOpen},
    {"ActSnapToShare", "Snap To Shape", "", "TbtnSnapToShare", "snap-nodes-path", cnOpen},
    {"ActSnapToShapeVertex", "Snap To Shape Vertex", "", "TbtnSnapToShapeVertex", "snap-nodes-cusp", cnOpen},
    {"ActCross", "Cross", "", "TbnCross", "zor-span-cross"},
    {"ActRoundness", "Roundness", "", "TbnRoundness", "zor-span-roundness"},

    // Context items only
    {"ActSamewidth", "Same width", "", "NRightMenuSamewidth", "zor-same-width"},
    {"ActSameheight", "Same height", "", "NRightMenuSameheight", "zor-same-height"},
    {"ActSamesize", "Same size", "", "NRightMenuSamesize", "zor-same-size"},
    {"ActPreviousTool", "", "", "NPrevAction"},
    {"ActLabelName", "", "", "NLabelName"},
    {"ActLabelModel", "", "", "NLabelModel"},
    {"ActLabelCode", "", "", "NLabelCode"},
    {"ActSetConnectorCode", "ConnectorCode", "", "NLabelConnectorCode"},
    {"actLabels", "", "", "NRightMenuLables", "", cnSelected},

    // Menu and submenu headings: they run nothing.
    {"actFile"},
    {"actEdit"},
    {"actView"},
    {"actInsert"},
    {"actTool"},
    {"actWindow"},
    {"actHelp"},
    {"actRotate", "", "", "NRotate", "", cnOpen | cnSelected},
    {"actMirror", "", "", "NMirror", "", cnOpen | cnSelected},
    {"actAlign", "", "", "NAlign", "", cnOpen | cnSelected},
    {"actAlignHorizontal"},
    {"actAlignVertical"},
    {"actZoomTo", "", "", "NZoom", "", cnOpen},
    {"actToolBar"},
    {"actShape", "", "", "NRightMenuShpae", "", cnSelected},
};

QStringList Names(const char* list) {
    return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts);
}

// A menu shows an item's first key only: an item with more names them all
// after its caption, whichever caption a language gives it. The key names are
// taken when the caption is, as they follow the language too (Ctrl, Strg).
void SetShortCuts(QAction& item, const TCommand& command) {
    QList<QKeySequence> keys{command.ShortCut};
    keys += command.SecondaryShortCuts;
    item.setShortcuts(keys);
    if (keys.size() < 2)
        return;
    const auto show = [action = &item, keys] {
        if (action->text().contains(u'\t'))
            return;
        QStringList names;
        for (const QKeySequence& key : keys)
            names << key.toString(QKeySequence::NativeText);
        action->setText(action->text() + u'\t' + names.join(QStringLiteral(", ")));
    };
    show();
    QObject::connect(&item, &QAction::changed, &item, show);
}

} // namespace

std::optional<bool> Allows(std::uint16_t needs, const TCommandState& state) {
    if (needs & cnOnChange) {
        if (!(needs & cnOpen) && !state.open)
            return std::nullopt;
        const bool open = state.open || ((needs & cnPreviewed) && state.previewed);
        return open && (!(needs & cnSelected) || state.selected > 0) && (!(needs & cnUndo) || state.undo) &&
               (!(needs & cnRedo) || state.redo);
    }
    return (!(needs & cnDrawing) || state.drawing) && (!(needs & cnTwo) || state.selected >= 2) &&
           (!(needs & cnThree) || state.selected >= 3) && (!(needs & cnUngroup) || state.ungroup) &&
           (!(needs & cnPicture) || state.picture) && (!(needs & cnUndo) || state.undo) &&
           (!(needs & cnRedo) || state.redo);
}

std::span<const TCommandRow> CommandRows() {
    return kRows;
}

const TCommandRow* FindCommandRow(std::string_view id) {
    for (const TCommandRow& row : kRows)
        if (id == row.id)
            return &row;
    return nullptr;
}

void LinkCommandRows(TCommandList& commands, const std::function<QAction*(const QString&)>& item,
                     std::uint8_t program) {
    for (const TCommandRow& row : kRows) {
        TCommand& command = commands.Add(QString::fromLatin1(row.id));
        if (*row.caption)
            command.Caption = QString::fromUtf8(row.caption);
        QList<QKeySequence> keys = QKeySequence::listFromString(QString::fromLatin1(row.keys));
        if (!keys.isEmpty())
            command.ShortCut = keys.takeFirst();
        command.SecondaryShortCuts = keys;
        if (!(row.programs & program))
            command.Visible = false;
        if (*row.runs)
            command.OnExecute = [&commands, runs = QString::fromLatin1(row.runs)] {
                if (TCommand* other = commands.Find(runs))
                    other->Execute();
            };
        const QStringList own = program == cpDrawing ? QStringList() : Names(row.drawingItems);
        const QIcon picture = CommandPicture(row);
        bool first = true;
        for (const QString& name : Names(row.items)) {
            QAction* action = item(name);
            if (!action)
                continue;
            if (first && !command.ShortCut.isEmpty())
                SetShortCuts(*action, command);
            first = false;
            command.Link(action);
            if (!picture.isNull())
                action->setIcon(picture);
            if (own.contains(name))
                action->setVisible(false);
        }
        command.Apply();
    }
}

namespace {

// An item may have been set by itself since; it takes the rule's state again.
void EnableItems(const TCommand& command, bool enabled) {
    for (QAction* item : command.Items())
        if (item)
            item->setEnabled(enabled);
}

} // namespace

void ApplyCommandRule(TCommand& command, const TCommandRow& row, const TCommandState& state, bool change) {
    const bool onChange = row.needs & cnOnChange;
    if (row.needs == cnNone || (onChange && !change))
        return;
    const std::optional<bool> enabled = Allows(row.needs, state);
    if (!enabled)
        return;
    // A row ruled on a change leaves its command free to run, as the
    // preview's own buttons run Close and Print.
    if (!onChange)
        command.SetEnabled(*enabled);
    EnableItems(command, *enabled);
}

void ApplyCommandRules(TCommandList& commands, const TCommandState& state, bool change) {
    for (const TCommandRow& row : kRows)
        if (TCommand* command = commands.Find(QString::fromLatin1(row.id)))
            ApplyCommandRule(*command, row, state, change);
}

} // namespace zor::app
