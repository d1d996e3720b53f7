/*
 * Defines the main window's command table and the two passes over it. LinkCommandRows builds a
 * command for every row, with its caption, keys and visibility for the running program, and links
 * it to the items the frame has. ApplyCommandRules later uses Allows to enable or disable the rows
 * that carry needs, from a TCommandState. Rows that name another command forward to it when run,
 * and an item with more than one key shows all of them in its caption. Rows are read in table
 * order throughout.
 */
#include "CommandTable.h"

#include "Commands.h"

#include <QAction>
#include <QStringList>

namespace zor::app {

namespace {

// Each row gives the command name, a caption, keys separated by "; " whose first becomes the
// shortcut, and a comma list of item names to link. It then gives the needs bits checked by
// Allows, the programs mask it is visible in, items hidden outside the drawing program, and the
// name of a command it runs instead of a handler of its own.
constexpr TCommandRow kRows[] = {
    // File
    {"ActNew", "", "", "NNew,TbtnNew", cnNone, cpDrawing},
    {"ActOpen", "", "", "NOpen,TbtnOpen", cnNone, cpBoth, "TbtnOpen"},
    {"ActSave", "", "", "NSave,TbtnSave", cnNone, cpDrawing},
    {"ActSaveAs", "", "", "NSaveAS", cnNone, cpDrawing},
    {"ActClose", "", "", "NClose", cnNone, cpBoth, "NClose"},
    {"ActClosePreview", "", "", "TbtnClosePreview", cnNone, cpBoth, "", "ActClose"},
    {"ActPageSet", "", "", "NPageSetup"},
    {"ActPrint", "", "", "NPrint,TbtnPrint", cnNone, cpBoth, "NPrint,TbtnPrint"},
    {"ActPrintPreviewed", "", "", "TbnPrintPer_Print", cnNone, cpBoth, "", "ActPrint"},
    {"ActPreview", "", "", "NPrintPre,TbtnPrintPreview", cnNone, cpDrawing},
    {"actExportDiagram", "", "", "NExportDiagram", cnNone, cpDrawing},
    {"IFF1", "", "", "IFF1,NTiff2"},
    {"JPEG1", "", "", "JPEG1,NJPEG2"},
    {"BMP1", "", "", "BMP1,NBmp2"},
    {"WMF1", "", "", "WMF1,NWMF2"},
    {"DXF1", "", "", "DXF1,NDXF2"},
    {"ActExportPartsList", "", "", "NExportpartslist,NExportpartslist1"},
    {"CSV1", "", "", "CSV1,CSV2"},
    {"XT1", "", "", "XT1,XT2"},
    {"XLS1", "", "", "XLS1,XLS2"},
    // Never offered: each runs only where its item is shown.
    {"N92", "", "", "N92", cnNone, cpNone},
    {"N3", "", "", "N3", cnNone, cpNone},
    {"N4", "", "", "N4", cnNone, cpNone},
    {"ActExit", "", "", "NExit"},

    // Edit; undo and redo answer the platform's usual keys beside their own.
    {"ActUndo", "Undo", "Ctrl+U; Ctrl+Z", "NUndo"},
    {"ActRedo", "Redo", "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z", "NRedo"},
    // Their buttons rest while the drawing is previewed.
    {"ActUndoButton", "", "", "BtnUnDo", cnNone, cpBoth, "", "ActUndo"},
    {"ActRedoButton", "", "", "BtnReDo", cnNone, cpBoth, "", "ActRedo"},
    {"ActCut", "Cut", "Ctrl+X", "NCut,TbtnCut,NRightMenuCut"},
    {"ActCopy", "", "Ctrl+C", "NCopy,TbtnCopy,NRightMenuCopy"},
    {"ActPaste", "", "Ctrl+V", "NPaste,TbtnPaste,NRightMenuPaste,Paste1", cnDrawing | cnPicture},
    {"ActselectivityPaste", "Selectivity Paste", "", "NSelectPaste"},
    {"ActDel", "Del", "Delete", "NDelete,NRightMenuDelete"},
    // The clipboard page's context items follow that page's selection.
    {"ActClipboardCut", "", "", "Cut1", cnNone, cpBoth, "", "ActCut"},
    {"ActClipboardCopy", "", "", "Copy1", cnNone, cpBoth, "", "ActCopy"},
    {"ActClipboardDelete", "", "", "Delete3", cnNone, cpBoth, "", "ActDel"},
    {"ActSelectAll", "Select All", "Ctrl+A", "NSelectAll"},
    {"ActDuplication", "Duplication", "", "NDuplication"},
    {"ActRotate90", "90", "", "NRotate90,NRightMenuRotate90"},
    {"ActRotate180", "180", "", "NRotate180,NRightMenuRotate180"},
    {"ActRotate270", "270", "", "NRotate270,NRightMenuRotate270"},
    // The context menu's mirror items are crossed over.
    {"ActFilpVertical", "Vertical Mirror", "", "NMirrorVertical,TbtnFilpVertical,NRightMenuFilpHorizontal"},
    {"ActFilpHorizontal", "Horizontal Mirror", "", "NMirrorHorizontal,TbtnFilpHorizontal,NRightMenuFilpvertical"},
    {"ActAligntop", "Align top", "", "NAligntop,TbtnAligntop", cnTwo},
    {"ActAlignmiddle", "Align middle", "", "NAlignmiddle,TbtnAlignmiddle", cnTwo},
    {"ActAlignbottom", "Align bottom", "", "NAlignbottom,TbtnAlignbottom", cnTwo},
    {"ActAlignleft", "Align left", "", "NAlignleft,TbtnAlignleft", cnTwo},
    {"ActAligncenter", "Align center", "", "NAligncenter,TbtnAligncenter", cnTwo},
    {"ActAlignright", "Align right", "", "NAlignright,TbtnAlignright", cnTwo},
    {"ActProperty", "Property", "", "NProperty,TbtnProperty,NRightMenuProperties"},

    // View
    {"ActZoomToFit", "Zoom To Fit", "", "NFittoWindow,TbtnZoomToFit"},
    {"ActZoomToPageWidth", "Zoom To Page Width", "", "NFittoPageWidth"},
    {"ActZoomToSelection", "Zoom To Selection", "", "NZoomToFit"},
    {"ActZoom50", "", "", "NZoom50"},
    {"ActZoom75", "", "", "NZoom75"},
    {"ActZoom100", "", "", "NZoom100"},
    {"ActZoom200", "", "", "NZoom200"},
    {"ActZoom400", "", "", "NZoom400"},
    {"ActZoom800", "", "", "NZoom800"},
    {"actRuler", "Ruler", "", "NRuler"},
    {"actGrid", "Grid", "", "NGrid"},
    {"ActShowPartsList", "Parts List", "", "NAccessList"},
    {"ActPartsList", "", "", "NPartsList"},

    // Insert: the drawing tools, in tag order.
    {"ActSelectTool", "Select Tool", "", "TbtnSelect,Select1"},
    {"ActLine", "Line", "", "NLine,TbtnLine"},
    {"ActRectangle", "Rectangle", "", "NRectangle,TbtnRectangle"},
    {"ActEllipse", "Ellipse", "", "NEllipse,TbtnEllipse"},
    {"ActTriangle", "Triangle", "", "NTriangle,TbtnTriangle"},
    {"ActArc", "Arc", "", "NArc,TbtnArc"},
    {"ActArrow", "Arrow", "", "NArrow,TbtnArrow"},
    {"ActText", "Text", "", "NText,TbtnText"},
    {"ActImage", "Image", "", "NImage,TbtnImage"},
    {"ActConectionPoint", "Conection Point", "", "TbtnConectionPoint", cnNone, cpSymbolTool},
    {"ActConnectLine", "Draw Connect Line Tool", "", "TbtnConnectLine,ConnectLine1"},
    {"ActPolyLine", "PolyLine", "", "Polygon1,ToolButton1"},
    {"ActPolygon", "Polygon", "", "Polygon2,ToolButton2"},
    {"ActZoom", "Zoom", "", "TbtnZoom"},
    {"ActViewMove", "View Move", "", "TbtnViewMove"},
    {"ActDXFFile", "", "", "NDXFfile"},
    // The context menu's Insert items stay offered while the drawing is previewed.
    {"ActInsertLine", "", "", "Line1", cnNone, cpBoth, "", "ActLine"},
    {"ActInsertRectangle", "", "", "Rectangle1", cnNone, cpBoth, "", "ActRectangle"},
    {"ActInsertEllipse", "", "", "Ellipse1", cnNone, cpBoth, "", "ActEllipse"},
    {"ActInsertTriangle", "", "", "Triangle1", cnNone, cpBoth, "", "ActTriangle"},
    {"ActInsertArc", "", "", "Arc1", cnNone, cpBoth, "", "ActArc"},
    {"ActInsertArrow", "", "", "Arrow1", cnNone, cpBoth, "", "ActArrow"},
    {"ActInsertText", "", "", "Text1", cnNone, cpBoth, "", "ActText"},
    {"ActInsertPolyLine", "", "", "PolyLine1", cnNone, cpBoth, "", "ActPolyLine"},
    {"ActInsertPolygon", "", "", "Polygon3", cnNone, cpBoth, "", "ActPolygon"},

    // Tool
    {"ActCheckCircuit", "", "", "NCheckcircuit,TbtnCheck", cnNone, cpDrawing},
    {"ActSymbolTool", "", "", "NSymbolTool", cnNone, cpDrawing},
    {"ActGridSet", "", "", "NGridSet"},
    {"ActOriginSet", "", "", "NOriginSet"},
    {"ActLayerSet", "", "", "NLayerSet", cnNone, cpDrawing},
    {"ActLanguageset", "", "", "NLanguageset"},
    {"ActOption", "", "", "NOption"},
    {"actEditor", "", "", "mniEditor"},

    // Window
    {"actCascade", "Cascade", "", "NCascade"},
    {"actTileHorizontally", "Tile Horizontally", "", "NHorizontal"},
    {"actTileVertically", "Tile Vertically", "", "NVertical"},

    // Help
    {"actHelpF1", "", "", "NHelpTopics"},
    {"ActGuide", "", "", "NGuide"},
    {"Update1", "", "", "Update1"},
    {"N14", "", "", "N14", cnNone, cpNone},
    {"ActAbout", "", "", "NVersionInfo"},
    // Hidden, yet its key works: the window holds it, not the item.
    {"fdd1", "", "", "fdd1"},

    // Buttons only
    {"ActZoomIn", "Zoom In", "", "TbtnZoomIn"},
    {"ActZoomOut", "Zoom Out", "", "TbtnZoomOut"},
    {"ActZoomTo100", "1:1", "", "TbtnZoomTo100"},
    {"ActRotateLeft", "Rotate Left", "", "TbtnRotateLeft"},
    {"ActRotateRight", "Rotate Right", "", "TbtnRotateRight"},
    {"ActSpaceequallyH", "Space equally across", "", "TbtnSpaceAcross", cnThree},
    {"ActSpaceequallyV", "Space equally down", "", "TbtnSpaceDown", cnThree},
    {"ActNudgeup", "Nudge up", "", "TbtnNudgeUp"},
    {"ActNudgedown", "Nudge down", "", "TbtnNudgeDown"},
    {"ActNudgeleft", "Nudge left", "", "TbtnNudgeLeft"},
    {"ActNudgeRight", "Nudge right", "", "TbtnNudgeRigth"},
    {"ActFront", "Bring to Front", "", "TbtnFront,NRightMenuFront"},
    {"ActBack", "Send to Back", "", "TbtnBack,NRightMenuBack"},
    {"ActForward", "Bring Forward", "", "TbtnForward,NRightMenuForward"},
    {"ActBackward", "Send Backward", "", "TbtnBackward,NRightMenuBackward"},
    {"ActGroup", "Group", "", "TbtnGroup,Group1", cnDrawing | cnTwo},
    {"ActUnGroup", "UnGroup", "", "TbtnUnGroup,UnGroup1", cnDrawing | cnUngroup},
    {"ActSnapToRuler", "Snap To Ruler", "", "TbtnSnapToRuler"},
    {"ActSnapToGrid", "Snap To Grid", "", "TbtnSnapToGrid"},
    {"ActSnapToShare", "Snap To Shape", "", "TbtnSnapToShare"},
    {"ActSnapToShapeVertex", "Snap To Shape Vertex", "", "TbtnSnapToShapeVertex"},
    {"ActCross", "Cross", "", "TbnCross"},
    {"ActRoundness", "Roundness", "", "TbnRoundness"},

    // Context items only
    {"ActSamewidth", "Same width", "", "NRightMenuSamewidth"},
    {"ActSameheight", "Same height", "", "NRightMenuSameheight"},
    {"ActSamesize", "Same size", "", "NRightMenuSamesize"},
    {"ActSetConnectorCode", "ConnectorCode", "", "NLabelConnectorCode"},
    {"actLabels"},

    // Menu and submenu headings: they run nothing.
    {"actFile"},
    {"actEdit"},
    {"actView"},
    {"actInsert"},
    {"actTool"},
    {"actWindow"},
    {"actHelp"},
    {"actRotate"},
    {"actMirror"},
    {"actAlign"},
    {"actAlignHorizontal"},
    {"actAlignVertical"},
    {"actZoomTo"},
    {"actToolBar"},
    {"actShape"},
};

// Names are separated by commas and empty parts are dropped, so an empty string gives an empty
// list.
QStringList Names(const char* list) {
    return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts);
}

// A menu shows an item's first key only: an item with more names them all
// after its caption, whichever caption a language gives it.
void SetShortCuts(QAction& item, const TCommand& command) {
    // Every key is installed on the item, so each of them triggers it, not only the first.
    QList<QKeySequence> keys{command.ShortCut};
    keys += command.SecondaryShortCuts;
    item.setShortcuts(keys);
    // With one key or none the menu already shows all there is, so the caption is left alone.
    if (keys.size() < 2)
        return;
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    // For ActRedo this gives a tab followed by Ctrl+R, Ctrl+Y and Ctrl+Shift+Z joined by ", ", in
    // the platform's native spelling.
    const QString shown = u'\t' + names.join(QStringLiteral(", "));
    const auto show = [action = &item, shown] {
        // The tab check keeps the suffix from being added twice, and because setText emits changed
        // again, it also stops that signal from looping.
        if (!action->text().contains(u'\t'))
            action->setText(action->text() + shown);
    };
    show();
    // A caption set later, for example by a language, drops the suffix; the changed signal puts it
    // back.
    QObject::connect(&item, &QAction::changed, &item, show);
}

} // namespace

// Each set bit adds one condition and cnNone adds none. For ActGroup, with cnDrawing and cnTwo, a
// drawing with one element selected fails on the count, while two selected pass.
bool Allows(std::uint8_t needs, const TCommandState& state) {
    return (!(needs & cnDrawing) || state.drawing) && (!(needs & cnTwo) || state.selected >= 2) &&
           (!(needs & cnThree) || state.selected >= 3) && (!(needs & cnUngroup) || state.ungroup) &&
           (!(needs & cnPicture) || state.picture);
}

// The whole table in row order, for callers that install handlers row by row.
std::span<const TCommandRow> CommandRows() {
    return kRows;
}

// Adds one command per row in table order, whatever the list already holds; calling it twice adds
// each name again, and Find keeps returning the first.
void LinkCommandRows(TCommandList& commands, const std::function<QAction*(const QString&)>& item,
                     std::uint8_t program) {
    for (const TCommandRow& row : kRows) {
        // An empty caption leaves the command's own caption in place.
        TCommand& command = commands.Add(QString::fromLatin1(row.id));
        if (*row.caption)
            command.Caption = QString::fromUtf8(row.caption);
        // QKeySequence::listFromString splits on "; ", so "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z" gives
        // Ctrl+R as the shortcut and the other two as secondaries; an empty string leaves both
        // empty.
        QList<QKeySequence> keys = QKeySequence::listFromString(QString::fromLatin1(row.keys));
        if (!keys.isEmpty())
            command.ShortCut = keys.takeFirst();
        // Set even when empty, which replaces any earlier secondaries.
        command.SecondaryShortCuts = keys;
        // programs is a bit mask; a row whose bits do not include the running program is still
        // added, but marked not visible.
        if (!(row.programs & program))
            command.Visible = false;
        if (*row.runs)
            command.OnExecute = [&commands, runs = QString::fromLatin1(row.runs)] {
                if (TCommand* other = commands.Find(runs))
                    other->Execute();
            };
        // In the drawing program nothing is hidden; elsewhere the row's drawingItems are linked
        // but made invisible, as with TbtnOpen in ActOpen.
        const QStringList own = program == cpDrawing ? QStringList() : Names(row.drawingItems);
        bool first = true;
        for (const QString& name : Names(row.items)) {
            QAction* action = item(name);
            // An item missing from the frame is passed over, and the next one found becomes the
            // first.
            if (!action)
                continue;
            // Only the first item found carries the keys and the caption suffix; first turns false
            // even without a shortcut, so later items never get them.
            if (first && !command.ShortCut.isEmpty())
                SetShortCuts(*action, command);
            first = false;
            command.Link(action);
            if (own.contains(name))
                action->setVisible(false);
        }
        command.Apply();
    }
}

// Rows without needs are left to other code, and a row whose command is not in the list is
// skipped.
void ApplyCommandRules(TCommandList& commands, const TCommandState& state) {
    for (const TCommandRow& row : kRows) {
        if (row.needs == cnNone)
            continue;
        TCommand* command = commands.Find(QString::fromLatin1(row.id));
        if (!command)
            continue;
        const bool enabled = Allows(row.needs, state);
        command->SetEnabled(enabled);
        // An item may have been set by itself since; it takes the command's state again.
        for (QAction* item : command->Items())
            if (item)
                item->setEnabled(enabled);
    }
}

} // namespace zor::app
