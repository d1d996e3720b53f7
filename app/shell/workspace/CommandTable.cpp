/*
 * Holds the program's command table, one row per command with its id, caption, keys, the items
 * that show it, its picture and the state it needs, and builds commands from it. LinkCommandRows
 * adds a TCommand to a TCommandList for each row and links it to the QActions an item lookup
 * returns. ApplyCommandRule then sets a command's check and enabled state from a TCommandState,
 * asking Allows whether the row's needs are met; an empty answer leaves the command as it was.
 * FindCommandRow and CommandRows give other code read access to the same static table.
 */
#include "CommandTable.h"

#include "CommandPictures.h"
#include "Commands.h"

#include <QAction>
#include <QStringList>

namespace zor::app {

namespace {

// One line a row, however long: the rows read as a table.
// clang-format off
constexpr TCommandRow kRows[] = {
    // File
    {"ActNew", "", "", "NNew,TbtnNew", {{"NFile", 10, "&New"}, {"TbStandard", 10, "New"}}, "document-new", cnNone, cpDrawing},
    {"ActOpen", "", "", "NOpen,TbtnOpen", {{"NFile", 20, "&Open..."}, {"TbStandard", 20, "Open"}}, "document-open", cnNone, cpBoth, "TbtnOpen"},
    // Save answers the platform's usual key, as Undo and Redo do.
    {"ActSave", "", "Ctrl+S", "NSave,TbtnSave", {{"NFile", 40, "&Save"}, {"TbStandard", 30, "Save"}}, "document-save", cnOpen, cpDrawing},
    {"ActSaveAs", "", "", "NSaveAS", {{"NFile", 50, "Save &As..."}}, "document-save-as", cnOpen, cpDrawing},
    {"ActClose", "", "", "NClose", {{"NFile", 30, "&Close"}}, "document-close", cnOpen, cpBoth, "NClose"},
    {"ActClosePreview", "", "", "TbtnClosePreview", {{"TbPrintPer", 20, "Close Preview"}}, "", cnNone, cpBoth, "", "ActClose"},
    {"ActPageSet", "", "", "NPageSetup", {{"NFile", 70, "Page Set&up..."}}, "zor-page-setup", cnOpen},
    {"ActPrint", "", "", "NPrint,TbtnPrint", {{"NFile", 80, "&Print..."}, {"TbStandard", 40, "Print"}}, "document-print", cnOpen, cpBoth, "NPrint,TbtnPrint"},
    {"ActPrintPreviewed", "", "", "TbnPrintPer_Print", {{"TbPrintPer", 10, "Print"}}, "", cnNone, cpBoth, "", "ActPrint"},
    {"ActPreview", "", "", "NPrintPre,TbtnPrintPreview", {{"NFile", 90, "Print Pre&view"}, {"TbStandard", 50, "Print Preview"}}, "document-print-preview", cnOpen, cpDrawing},
    {"actExportDiagram", "", "", "NExportDiagram", {{"NFile", 110, "&Export Diagram"}}, "document-export", cnOpen, cpDrawing},
    // The context menu's export submenu: the same picture, shown by the selection.
    {"actContextExportDiagram", "", "", "NExportDiagram2", {{"PopupMenu1", 150, "Export Diagram", ipWithElements}}, "", cnNone, cpBoth, "", "actExportDiagram"},
    {"IFF1", "", "", "IFF1,NTiff2", {{"NExportDiagram", 30, "TIFF"}, {"NExportDiagram2", 10, "TIFF"}}},
    {"JPEG1", "", "", "JPEG1,NJPEG2", {{"NExportDiagram", 20, "JPEG"}, {"NExportDiagram2", 20, "JPEG"}}},
    {"BMP1", "", "", "BMP1,NBmp2", {{"NExportDiagram", 10, "BMP"}, {"NExportDiagram2", 30, "BMP"}}},
    {"WMF1", "", "", "WMF1,NWMF2", {{"NExportDiagram", 40, "WMF"}, {"NExportDiagram2", 40, "WMF"}}},
    {"DXF1", "", "", "DXF1,NDXF2", {{"NExportDiagram", 50, "DXF"}, {"NExportDiagram2", 50, "DXF"}}},
    {"ActExportPartsList", "", "", "NExportpartslist,NExportpartslist1", {{"NFile", 120, "Export parts list", ipWithGrid}, {"PopupMenu1", 160, "Export Parts List", ipWithGrid}}, "zor-export-parts-list"},
    {"CSV1", "", "", "CSV1,CSV2", {{"NExportpartslist", 10, "CSV"}, {"NExportpartslist1", 10, "CSV"}}},
    {"XT1", "", "", "XT1,XT2", {{"NExportpartslist", 20, "TXT"}, {"NExportpartslist1", 20, "TXT"}}},
    {"XLS1", "", "", "XLS1,XLS2", {{"NExportpartslist", 30, "XLS"}, {"NExportpartslist1", 30, "XLS"}}},
    // Never offered: each runs only where its item is shown.
    {"N92", "", "", "N92", {{"NFile", 130, "保存为图记号", ipHidden}}, "", cnNone, cpNone},
    {"N3", "", "", "N3", {{"NFile", 140, "打开多个DXF图记号文件", ipHidden}}, "", cnNone, cpNone},
    {"N4", "", "", "N4", {{"NFile", 150, "把全部DXF保存为ZOR格式图记号", ipHidden}}, "", cnNone, cpNone},
    {"ActExit", "", "", "NExit", {{"NFile", 200, "E&xit"}}, "application-exit"},

    // Edit; undo and redo answer the platform's usual keys beside their own.
    {"ActUndo", "Undo", "Ctrl+U; Ctrl+Z", "NUndo", {{"NEdit", 10, "&Undo"}}, "edit-undo", cnOpen | cnUndo},
    {"ActRedo", "Redo", "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z", "NRedo", {{"NEdit", 20, "&Redo"}}, "edit-redo", cnOpen | cnRedo},
    // Their buttons rest while the drawing is previewed.
    {"ActUndoButton", "", "", "BtnUnDo", {{"TbStandard", 90, "Undo"}}, "", cnDrawing | cnUndo, cpBoth, "", "ActUndo"},
    {"ActRedoButton", "", "", "BtnReDo", {{"TbStandard", 100, "Redo"}}, "", cnDrawing | cnRedo, cpBoth, "", "ActRedo"},
    {"ActCut", "Cut", "Ctrl+X", "NCut,TbtnCut", {{"NEdit", 40, "Cu&t"}, {"TbStandard", 60, "Cut"}}, "edit-cut", cnOpen | cnSelected},
    // The context menu's items show only on a drawing, and are left alone without one.
    {"ActContextCut", "", "", "NRightMenuCut", {{"PopupMenu1", 70, "Cut", ipWithSelection}}, "", cnSelected, cpBoth, "", "ActCut"},
    {"ActCopy", "", "Ctrl+C", "NCopy,TbtnCopy", {{"NEdit", 50, "&Copy"}, {"TbStandard", 70, "Copy"}}, "edit-copy", cnOpen | cnSelected},
    {"ActContextCopy", "", "", "NRightMenuCopy", {{"PopupMenu1", 80, "Copy", ipWithSelection}}, "", cnSelected, cpBoth, "", "ActCopy"},
    {"ActPaste", "", "Ctrl+V", "NPaste,TbtnPaste,NRightMenuPaste,Paste1", {{"NEdit", 60, "&Paste"}, {"TbStandard", 80, "Paste"}, {"PopupMenu1", 60, "Paste", ipWithNone}, {"PopupMenu2", 30, "Paste"}}, "edit-paste", cnDrawing | cnPicture},
    {"ActselectivityPaste", "Selectivity Paste", "", "NSelectPaste", {{"NEdit", 70, "Selectivity Paste", ipHidden}}, "special_paste", cnOpen},
    {"ActDel", "Del", "Delete", "NDelete", {{"NEdit", 80, "&Delete"}}, "edit-delete", cnOpen | cnSelected},
    {"ActContextDelete", "", "", "NRightMenuDelete", {{"PopupMenu1", 90, "Delete", ipWithSelection}}, "", cnSelected, cpBoth, "", "ActDel"},
    // The clipboard page's context items follow that page's selection.
    {"ActClipboardCut", "", "", "Cut1", {{"PopupMenu2", 10, "Cut"}}, "", cnClipboard, cpBoth, "", "ActCut"},
    {"ActClipboardCopy", "", "", "Copy1", {{"PopupMenu2", 20, "Copy"}}, "", cnClipboard, cpBoth, "", "ActCopy"},
    {"ActClipboardDelete", "", "", "Delete3", {{"PopupMenu2", 40, "Delete"}}, "", cnClipboard, cpBoth, "", "ActDel"},
    {"ActSelectAll", "Select All", "Ctrl+A", "NSelectAll", {{"NEdit", 90, "Select &All"}}, "edit-select-all", cnOpen},
    {"ActDuplication", "Duplication", "", "NDuplication", {{"NEdit", 100, "Duplication"}}, "zor-duplicate", cnOpen | cnSelected},
    {"ActRotate90", "90", "", "NRotate90,NRightMenuRotate90", {{"NRotate", 10, "90"}, {"NRightMenuShpae", 10, "90"}}, "zor-rotate-90"},
    {"ActRotate180", "180", "", "NRotate180,NRightMenuRotate180", {{"NRotate", 20, "180"}, {"NRightMenuShpae", 20, "180"}}, "zor-rotate-180"},
    {"ActRotate270", "270", "", "NRotate270,NRightMenuRotate270", {{"NRotate", 30, "270"}, {"NRightMenuShpae", 30, "270"}}, "zor-rotate-270"},
    // The context menu's mirror items are crossed over.
    // The vertical mirror turns left into right: the theme calls that a horizontal flip.
    {"ActFilpVertical", "Vertical Mirror", "", "NMirrorVertical,NRightMenuFilpHorizontal", {{"NMirror", 20, "Vertical Mirror"}, {"NRightMenuShpae", 50, "Vertical Mirror"}}, "object-flip-horizontal"},
    {"ActFilpVerticalButton", "", "", "TbtnFilpVertical", {{"TbRotate", 30, "Vertical Mirror"}}, "", cnOpen | cnSelected, cpBoth, "", "ActFilpVertical"},
    {"ActFilpHorizontal", "Horizontal Mirror", "", "NMirrorHorizontal,NRightMenuFilpvertical", {{"NMirror", 10, "Horizontal Mirror"}, {"NRightMenuShpae", 40, "Horizontal Mirror"}}, "object-flip-vertical"},
    {"ActFilpHorizontalButton", "", "", "TbtnFilpHorizontal", {{"TbRotate", 40, "Horizontal Mirror"}}, "", cnOpen | cnSelected, cpBoth, "", "ActFilpHorizontal"},
    {"ActAligntop", "Align top", "", "NAligntop,TbtnAligntop", {{"NAlign", 10, "Align top"}, {"TbAlignment", 10, "Align top"}}, "align-vertical-top", cnTwo},
    {"ActAlignmiddle", "Align middle", "", "NAlignmiddle,TbtnAlignmiddle", {{"NAlign", 20, "Align middle"}, {"TbAlignment", 20, "Align middle"}}, "align-vertical-center", cnTwo},
    {"ActAlignbottom", "Align bottom", "", "NAlignbottom,TbtnAlignbottom", {{"NAlign", 30, "Align bottom"}, {"TbAlignment", 30, "Align bottom"}}, "align-vertical-bottom", cnTwo},
    {"ActAlignleft", "Align left", "", "NAlignleft,TbtnAlignleft", {{"NAlign", 40, "Align left"}, {"TbAlignment", 40, "Align left"}}, "align-horizontal-left", cnTwo},
    {"ActAligncenter", "Align center", "", "NAligncenter,TbtnAligncenter", {{"NAlign", 50, "Align center"}, {"TbAlignment", 50, "Align center"}}, "align-horizontal-center", cnTwo},
    {"ActAlignright", "Align right", "", "NAlignright,TbtnAlignright", {{"NAlign", 60, "Align right"}, {"TbAlignment", 60, "Align right"}}, "align-horizontal-right", cnTwo},
    {"ActProperty", "Property", "", "NProperty,TbtnProperty,NRightMenuProperties", {{"NEdit", 160, "Propert&y..."}, {"TbStandard", 110, "Property"}, {"PopupMenu1", 180, "Properties...", ipWithSelection}}, "document-properties", cnOpen | cnSelected | cnWhole},

    // View
    {"ActZoomToFit", "Zoom To Fit", "", "NFittoWindow", {{"NView", 10, "Zoom To Fit"}}, "zoom-fit-best", cnOpen},
    {"ActZoomToFitButton", "", "", "TbtnZoomToFit", {{"TbZoom", 60, "Zoom To Fit"}}, "", cnOpen | cnPreviewed, cpBoth, "", "ActZoomToFit"},
    {"ActZoomToPageWidth", "Zoom To Page Width", "", "NFittoPageWidth", {{"NView", 20, "Zoom To Page Width"}}, "zoom-fit-width", cnOpen},
    {"ActZoomToSelection", "Zoom To Selection", "", "NZoomToFit", {{"NView", 30, "Zoom To Selection"}}, "zor-zoom-selection", cnOpen},
    {"ActZoom50", "", "", "NZoom50", {{"NZoom", 10, "1:2"}}},
    {"ActZoom75", "", "", "NZoom75", {{"NZoom", 20, "3:4"}}},
    {"ActZoom100", "", "", "NZoom100", {{"NZoom", 30, "1:1"}}},
    {"ActZoom200", "", "", "NZoom200", {{"NZoom", 40, "2:1"}}},
    {"ActZoom400", "", "", "NZoom400", {{"NZoom", 50, "4:1"}}},
    {"ActZoom800", "", "", "NZoom800", {{"NZoom", 60, "8:1"}}},
    {"actRuler", "Ruler", "", "NRuler", {{"NView", 60, "Ruler", ipCheck}}, "measure", cnOpen | cnWhole},
    {"actGrid", "Grid", "", "NGrid", {{"NView", 70, "Grid", ipCheck}}, "grid-rectangular", cnOpen},
    {"ActShowPartsList", "Parts List", "", "NAccessList", {{"NView", 100, "Access List"}}, "zor-access-list", cnOpen | cnGrid, cpBoth, "", "", ckPartsList},
    {"ActPartsList", "", "", "NPartsList", {{"NView", 110, "Parts List"}}, "zor-parts-list", cnOpen},

    // Insert: the drawing tools, in tag order.
    {"ActSelectTool", "Select Tool", "", "TbtnSelect", {{"TbDrawing", 10, "Select Tool", ipCheck}}, "edit-select", cnOpen},
    {"ActContextSelectTool", "", "", "Select1", {{"PopupMenu1", 30, "Select Tool", ipWithNone}}, "", cnNone, cpBoth, "", "ActSelectTool"},
    {"ActLine", "Line", "", "NLine,TbtnLine", {{"NInsert", 10, "Line"}, {"TbDrawing", 20, "Line", ipCheck}}, "draw-line", cnOpen},
    {"ActRectangle", "Rectangle", "", "NRectangle,TbtnRectangle", {{"NInsert", 40, "Rectangle"}, {"TbDrawing", 30, "Rectangle", ipCheck}}, "draw-rectangle", cnOpen},
    {"ActEllipse", "Ellipse", "", "NEllipse,TbtnEllipse", {{"NInsert", 50, "Ellipse"}, {"TbDrawing", 40, "Ellipse", ipCheck}}, "draw-ellipse", cnOpen},
    {"ActTriangle", "Triangle", "", "NTriangle,TbtnTriangle", {{"NInsert", 60, "Triangle"}, {"TbDrawing", 50, "Triangle", ipCheck}}, "draw-triangle", cnOpen},
    {"ActArc", "Arc", "", "NArc,TbtnArc", {{"NInsert", 70, "Arc"}, {"TbDrawing", 80, "Arc", ipCheck}}, "zor-arc", cnOpen},
    {"ActArrow", "Arrow", "", "NArrow,TbtnArrow", {{"NInsert", 80, "Arrow"}, {"TbDrawing", 90, "Arrow", ipCheck}}, "draw-arrow", cnOpen},
    {"ActText", "Text", "", "NText,TbtnText", {{"NInsert", 90, "Text"}, {"TbDrawing", 100, "Text", ipCheck}}, "draw-text", cnOpen},
    {"ActImage", "Image", "", "NImage,TbtnImage", {{"NInsert", 110, "Image..."}, {"TbDrawing", 110, "Image", ipCheck}}, "insert-image", cnOpen},
    {"ActConectionPoint", "Conection Point", "", "TbtnConectionPoint", {{"TbDrawing", 120, "Conection Point", ipHidden | ipCheck}}, "zor-connection-point", cnOpen | cnToolSelection, cpSymbolTool},
    {"ActConnectLine", "Draw Connect Line Tool", "", "TbtnConnectLine", {{"TbDrawing", 130, "Draw Connect Line Tool", ipCheck}}, "zor-connector", cnOpen},
    {"ActContextConnectLine", "", "", "ConnectLine1", {{"PopupMenu1", 40, "Draw Connect Line Tool", ipWithNone}}, "", cnNone, cpBoth, "", "ActConnectLine"},
    {"ActPolyLine", "PolyLine", "", "Polygon1,ToolButton1", {{"NInsert", 20, "PolyLine"}, {"TbDrawing", 60, "PolyLine", ipCheck}}, "draw-polyline", cnOpen},
    {"ActPolygon", "Polygon", "", "Polygon2,ToolButton2", {{"NInsert", 30, "Polygon"}, {"TbDrawing", 70, "Polygon", ipCheck}}, "draw-polygon", cnOpen},
    {"ActZoom", "Zoom", "", "TbtnZoom", {{"TbZoom", 10, "Zoom", ipCheck}}, "edit-find", cnOpen | cnPreviewed},
    {"ActViewMove", "View Move", "", "TbtnViewMove", {{"TbZoom", 20, "View Move", ipCheck}}, "transform-move", cnOpen | cnPreviewed},
    {"ActDXFFile", "", "", "NDXFfile", {{"NInsert", 120, "DXF File..."}}, "document-import", cnOpen},
    // The context menu's Insert items stay offered while the drawing is previewed.
    {"ActInsertLine", "", "", "Line1", {{"NInsert1", 10, "Line"}}, "", cnNone, cpBoth, "", "ActLine"},
    {"ActInsertRectangle", "", "", "Rectangle1", {{"NInsert1", 40, "Rectangle"}}, "", cnNone, cpBoth, "", "ActRectangle"},
    {"ActInsertEllipse", "", "", "Ellipse1", {{"NInsert1", 50, "Ellipse"}}, "", cnNone, cpBoth, "", "ActEllipse"},
    {"ActInsertTriangle", "", "", "Triangle1", {{"NInsert1", 60, "Triangle"}}, "", cnNone, cpBoth, "", "ActTriangle"},
    {"ActInsertArc", "", "", "Arc1", {{"NInsert1", 70, "Arc"}}, "", cnNone, cpBoth, "", "ActArc"},
    {"ActInsertArrow", "", "", "Arrow1", {{"NInsert1", 80, "Arrow"}}, "", cnNone, cpBoth, "", "ActArrow"},
    {"ActInsertText", "", "", "Text1", {{"NInsert1", 90, "Text"}}, "", cnNone, cpBoth, "", "ActText"},
    {"ActInsertPolyLine", "", "", "PolyLine1", {{"NInsert1", 20, "PolyLine"}}, "", cnNone, cpBoth, "", "ActPolyLine"},
    {"ActInsertPolygon", "", "", "Polygon3", {{"NInsert1", 30, "Polygon"}}, "", cnNone, cpBoth, "", "ActPolygon"},

    // Tool
    {"ActCheckCircuit", "", "", "NCheckcircuit,TbtnCheck", {{"NTool", 10, "Check Circuit"}, {"TbStandard", 120, "Check Circuit"}}, "zor-check-circuit", cnOpen, cpDrawing},
    {"ActSymbolTool", "", "", "NSymbolTool", {{"NTool", 20, "Symbol creation tool"}}, "zor-symbol-tool", cnOpen, cpDrawing},
    {"ActGridSet", "", "", "NGridSet", {{"NTool", 40, "Grid And Snap..."}}, "zor-grid-snap", cnOpen},
    {"ActOriginSet", "", "", "NOriginSet", {{"NTool", 50, "Origin point set...", ipHidden}}, "zor-origin", cnOpen},
    {"ActLayerSet", "", "", "NLayerSet", {{"NTool", 60, "Layer Set..."}}, "dialog-layers", cnOpen, cpDrawing},
    {"ActLanguageset", "", "", "NLanguageset", {{"NTool", 70, "Language Set..."}}, "set-language", cnOpen},
    {"ActOption", "", "", "NOption", {{"NTool", 80, "Option..."}}, "configure", cnOpen},
    {"actEditor", "", "", "mniEditor", {{"NTool", 90, "Editor", ipHidden | ipCheck}}},

    // View > ToolBar: each shows or hides its bar.
    {"actToolBarStandard", "", "", "Standard1", {{"NToolBar", 10, "Standard", ipCheck}}},
    {"actToolBarDrawing", "", "", "Drawing1", {{"NToolBar", 20, "Drawing", ipCheck}}},
    {"actToolBarZoom", "", "", "Zoom1", {{"NToolBar", 30, "Zoom", ipCheck}}},
    {"actToolBarRotate", "", "", "Rotate1", {{"NToolBar", 40, "Rotate", ipCheck}}},
    {"actToolBarAlignment", "", "", "Alignment1", {{"NToolBar", 50, "Alignment", ipCheck}}},
    {"actToolBarNudge", "", "", "Nudge1", {{"NToolBar", 60, "Nudge", ipCheck}}},
    {"actToolBarLayout", "", "", "Layout1", {{"NToolBar", 70, "Layout", ipCheck}}},
    {"actToolBarStruceure", "", "", "Struceure1", {{"NToolBar", 80, "Structure", ipCheck}}},
    {"actToolBarSnap", "", "", "Snap1", {{"NToolBar", 90, "Snap", ipHidden | ipCheck}}},

    // Window
    {"actCascade", "Cascade", "", "NCascade", {{"NWindow", 10, "Cascade"}}, "zor-cascade", cnOpen},
    {"actTileHorizontally", "Tile Horizontally", "", "NHorizontal", {{"NWindow", 20, "Tile Horizontally"}}, "view-split-top-bottom", cnOpen},
    {"actTileVertically", "Tile Vertically", "", "NVertical", {{"NWindow", 30, "Tile Vertically"}}, "view-split-left-right", cnOpen},

    // Help
    {"actHelpF1", "", "", "NHelpTopics", {{"NHelp", 10, "Help"}}, "help-contents"},
    {"ActGuide", "", "", "NGuide", {{"NHelp", 20, "Guide"}}, "view-readermode"},
    {"Update1", "", "", "Update1", {{"NHelp", 30, "Update..."}}, "download", cnNever},
    {"N14", "", "", "N14", {{"NHelp", 40, "Maintenance", ipHidden}}, "", cnNone, cpNone},
    {"ActAbout", "", "", "NVersionInfo", {{"NHelp", 60, "About..."}}, "help-about"},
    // Hidden, yet its key works: the window holds it, not the item.
    {"fdd1", "", "", "fdd1", {{"NHelp", 70, "fdd", ipHidden}}},

    // Buttons only
    {"ActZoomIn", "Zoom In", "", "TbtnZoomIn", {{"TbZoom", 30, "Zoom In"}}, "zoom-in", cnOpen | cnPreviewed},
    {"ActZoomOut", "Zoom Out", "", "TbtnZoomOut", {{"TbZoom", 40, "Zoom Out"}}, "zoom-out", cnOpen | cnPreviewed},
    {"ActZoomTo100", "1:1", "", "TbtnZoomTo100", {{"TbZoom", 50, "1:1"}}, "zoom-original", cnOpen | cnPreviewed},
    {"ActRotateLeft", "Rotate Left", "", "TbtnRotateLeft", {{"TbRotate", 10, "Rotate Left"}}, "object-rotate-left", cnOpen | cnSelected},
    {"ActRotateRight", "Rotate Right", "", "TbtnRotateRight", {{"TbRotate", 20, "Rotate Right"}}, "object-rotate-right", cnOpen | cnSelected},
    {"ActSpaceequallyH", "Space equally across", "", "TbtnSpaceAcross", {{"TbAlignment", 70, "Space equally across"}}, "distribute-horizontal", cnThree},
    {"ActSpaceequallyV", "Space equally down", "", "TbtnSpaceDown", {{"TbAlignment", 80, "Space equally down"}}, "distribute-vertical", cnThree},
    {"ActNudgeup", "Nudge up", "", "TbtnNudgeUp", {{"TbNudge", 10, "Nudge up"}}, "go-up", cnOpen | cnSelected},
    {"ActNudgedown", "Nudge down", "", "TbtnNudgeDown", {{"TbNudge", 20, "Nudge down"}}, "go-down", cnOpen | cnSelected},
    {"ActNudgeleft", "Nudge left", "", "TbtnNudgeLeft", {{"TbNudge", 30, "Nudge left"}}, "go-previous", cnOpen | cnSelected},
    {"ActNudgeRight", "Nudge right", "", "TbtnNudgeRigth", {{"TbNudge", 40, "Nudge right"}}, "go-next", cnOpen | cnSelected},
    {"ActFront", "Bring to Front", "", "TbtnFront", {{"TbLayout", 10, "Bring to Front"}}, "object-order-front", cnOpen | cnSelected},
    {"ActContextFront", "", "", "NRightMenuFront", {{"NRightMenuShpae", 110, "Bring to Front"}}, "", cnNone, cpBoth, "", "ActFront"},
    {"ActBack", "Send to Back", "", "TbtnBack", {{"TbLayout", 20, "Send to Back"}}, "object-order-back", cnOpen | cnSelected},
    {"ActContextBack", "", "", "NRightMenuBack", {{"NRightMenuShpae", 120, "Send to Back"}}, "", cnNone, cpBoth, "", "ActBack"},
    {"ActForward", "Bring Forward", "", "TbtnForward", {{"TbLayout", 30, "Bring Forward"}}, "object-order-raise", cnOpen | cnSelected},
    {"ActContextForward", "", "", "NRightMenuForward", {{"NRightMenuShpae", 130, "Bring Forward"}}, "", cnNone, cpBoth, "", "ActForward"},
    {"ActBackward", "Send Backward", "", "TbtnBackward", {{"TbLayout", 40, "Send Backward"}}, "object-order-lower", cnOpen | cnSelected},
    {"ActContextBackward", "", "", "NRightMenuBackward", {{"NRightMenuShpae", 140, "Send Backward"}}, "", cnNone, cpBoth, "", "ActBackward"},
    {"ActGroup", "Group", "", "TbtnGroup,Group1", {{"TbStruceure", 10, "Group"}, {"PopupMenu1", 120, "Group", ipWithMany}}, "object-group", cnDrawing | cnTwo},
    {"ActUnGroup", "UnGroup", "", "TbtnUnGroup,UnGroup1", {{"TbStruceure", 20, "UnGroup"}, {"PopupMenu1", 130, "UnGroup", ipWithGroup}}, "object-ungroup", cnDrawing | cnUngroup},
    {"ActSnapToRuler", "Snap To Ruler", "", "TbtnSnapToRuler", {{"TbSnap", 10, "Snap To Ruler", ipCheck}}, "snap-guideline", cnOpen, cpBoth, "", "", ckSnapToRuler},
    {"ActSnapToGrid", "Snap To Grid", "", "TbtnSnapToGrid", {{"TbSnap", 20, "Snap To Grid", ipCheck}}, "snap-grid-guide-intersections", cnOpen, cpBoth, "", "", ckSnapToGrid},
    {"ActSnapToShare", "Snap To Shape", "", "TbtnSnapToShare", {{"TbSnap", 40, "Snap To Shape", ipCheck}}, "snap-nodes-path", cnOpen, cpBoth, "", "", ckSnapToShape},
    {"ActSnapToShapeVertex", "Snap To Shape Vertex", "", "TbtnSnapToShapeVertex", {{"TbSnap", 30, "Snap To Shape Vertex", ipCheck}}, "snap-nodes-cusp", cnOpen, cpBoth, "", "", ckSnapToShapeVertex},
    {"ActCross", "Cross", "", "TbnCross", {{"ToolBar1", 10, "Cross", ipCheck}}, "zor-span-cross"},
    {"ActRoundness", "Roundness", "", "TbnRoundness", {{"ToolBar1", 20, "Roundness", ipCheck}}, "zor-span-roundness"},

    // Context items only
    {"ActSamewidth", "Same width", "", "NRightMenuSamewidth", {{"NRightMenuShpae", 70, "Same width"}}, "zor-same-width"},
    {"ActSameheight", "Same height", "", "NRightMenuSameheight", {{"NRightMenuShpae", 80, "Same height"}}, "zor-same-height"},
    {"ActSamesize", "Same size", "", "NRightMenuSamesize", {{"NRightMenuShpae", 90, "Same size"}}, "zor-same-size"},
    {"ActPreviousTool", "", "", "NPrevAction", {{"PopupMenu1", 10, "Previous Tool", ipWithNone}}},
    {"ActLabelName", "", "", "NLabelName", {{"NRightMenuLables", 10, "Name", ipCheck}}},
    {"ActLabelModel", "", "", "NLabelModel", {{"NRightMenuLables", 20, "Model", ipCheck}}},
    {"ActLabelCode", "", "", "NLabelCode", {{"NRightMenuLables", 30, "Code", ipCheck}}},
    {"ActSetConnectorCode", "ConnectorCode", "", "NLabelConnectorCode", {{"NRightMenuLables", 40, "ConnectorCode", ipCheck}}, "", cnCodes},
    {"actLabels", "", "", "NRightMenuLables", {{"PopupMenu1", 140, "Labels", ipWithElements}}, "", cnSelected},

    // Menu and submenu headings: they run nothing.
    {"actFile"},
    {"actEdit"},
    {"actView"},
    {"actInsert"},
    {"actTool"},
    {"actWindow"},
    {"actHelp"},
    {"actRotate", "", "", "NRotate", {{"NEdit", 120, "Rotate"}}, "", cnOpen | cnSelected},
    {"actMirror", "", "", "NMirror", {{"NEdit", 130, "Mirror"}}, "", cnOpen | cnSelected},
    {"actAlign", "", "", "NAlign", {{"NEdit", 140, "Align"}}, "", cnOpen | cnSelected},
    {"actAlignHorizontal"},
    {"actAlignVertical"},
    {"actZoomTo", "", "", "NZoom", {{"NView", 40, "Zoom"}}, "", cnOpen},
    {"actToolBar"},
    {"actShape", "", "", "NRightMenuShpae", {{"PopupMenu1", 110, "Shape", ipWithSelection}}, "", cnSelected},
};
// clang-format on

QStringList Names(const char* list) {
    // Splits a comma list of item names and drops empty pieces, so "NNew,TbtnNew" gives two names
    // and an empty list gives none.
    return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts);
}

// A menu shows an item's first key only: an item with more names them all
// after its caption, whichever caption a language gives it. The key names are
// taken when the caption is, as they follow the language too (Ctrl, Strg).
void SetShortCuts(QAction& item, const TCommand& command) {
    // The main key goes in front, so setShortcuts makes it the action's primary key, the one a
    // menu shows.
    QList<QKeySequence> keys{command.ShortCut};
    keys += command.SecondaryShortCuts;
    item.setShortcuts(keys);
    // With a single key the menu already shows it, so the caption needs no suffix.
    if (keys.size() < 2)
        return;
    // The keys are captured by value, so later changes to the command's keys do not reach the
    // caption. The tab check keeps the suffix from being added twice: a new caption set by a
    // language arrives without it and gets it again, while the setText below emits changed once
    // more and stops here.
    const auto show = [action = &item, keys] {
        if (action->text().contains(u'\t'))
            return;
        QStringList names;
        for (const QKeySequence& key : keys)
            names << key.toString(QKeySequence::NativeText);
        // For ActUndo this gives "&Undo", a tab, then "Ctrl+U, Ctrl+Z" in the platform's native
        // key names; Qt shows the text after a tab in the menu's shortcut column.
        action->setText(action->text() + u'\t' + names.join(QStringLiteral(", ")));
    };
    // Runs at once for the caption the item has now, then again on every later change of the
    // action.
    show();
    // The item is also the context object, so the connection ends when the item is destroyed and
    // the lambda's raw pointer is never used past that.
    QObject::connect(&item, &QAction::changed, &item, show);
}

} // namespace

// Decides whether a command whose row needs the given flags may run in the given state: true or
// false to enable or disable it, or empty to leave it as it stands because the state lacks a fact
// it needs. Rows that share any bit with cnOnChange are judged by the first rule, all other rows
// by the second.
std::optional<bool> Allows(std::uint16_t needs, const TCommandState& state) {
    if (needs & cnOnChange) {
        // A change-ruled row that does not ask for an open drawing is judged only while one is
        // open; otherwise it keeps whatever state it had.
        if (!(needs & cnOpen) && !state.open)
            return std::nullopt;
        // A row carrying cnPreviewed counts a previewed drawing as open; it gets this far only if
        // it also carries cnOpen or the state is open.
        const bool open = state.open || ((needs & cnPreviewed) && state.previewed);
        // Unknown facts lean different ways here: an unknown tool selection counts as allowed and
        // an unknown grid as not. cnSelected asks for at least one selected element, so selected 0
        // gives false.
        return open && (!(needs & cnSelected) || state.selected > 0) && (!(needs & cnUndo) || state.undo) &&
               (!(needs & cnRedo) || state.redo) && (!(needs & cnCodes) || state.codes) &&
               (!(needs & cnToolSelection) || state.toolSelection.value_or(true)) &&
               (!(needs & cnGrid) || state.grid.value_or(false));
    }
    // In the second rule an unknown clipboard or grid leaves the command untouched, which also
    // means the dereferences below only ever read values that exist.
    if (((needs & cnClipboard) && !state.clipboard) || ((needs & cnGrid) && !state.grid))
        return std::nullopt;
    // Each flag adds one condition, and a row without it ignores that fact; cnNever makes the
    // answer false whatever the state. With counts, cnTwo passes with two selected, while cnThree
    // with two selected gives false. This rule does not look at cnOpen, cnSelected, cnPreviewed,
    // cnCodes or cnToolSelection.
    return !(needs & cnNever) && (!(needs & cnDrawing) || state.drawing) && (!(needs & cnTwo) || state.selected >= 2) &&
           (!(needs & cnThree) || state.selected >= 3) && (!(needs & cnUngroup) || state.ungroup) &&
           (!(needs & cnPicture) || state.picture) && (!(needs & cnUndo) || state.undo) &&
           (!(needs & cnRedo) || state.redo) && (!(needs & cnClipboard) || *state.clipboard) &&
           (!(needs & cnGrid) || *state.grid);
}

// The whole table in declaration order; the span stays valid for the program's life, as the array
// has static storage.
std::span<const TCommandRow> CommandRows() {
    return kRows;
}

// Linear scan that returns the first row whose id matches, or null when no row has the id.
const TCommandRow* FindCommandRow(std::string_view id) {
    for (const TCommandRow& row : kRows)
        if (id == row.id)
            return &row;
    return nullptr;
}

// Adds one command per row, in table order, and links it to the QActions that item returns for the
// row's item names, skipping names that item does not know. program is compared with each row's
// programs mask: a row that shares no bit with it is hidden, and when program is not cpDrawing the
// row's drawing-only items are hidden as well.
void LinkCommandRows(TCommandList& commands, const std::function<QAction*(const QString&)>& item,
                     std::uint8_t program) {
    for (const TCommandRow& row : kRows) {
        // Commands are named by row id, which is the name that forwarding rows and later lookups
        // use.
        TCommand& command = commands.Add(QString::fromLatin1(row.id));
        // An empty caption leaves the caption the command got from Add.
        if (*row.caption)
            command.Caption = QString::fromUtf8(row.caption);
        // Keys are separated by semicolons, as in "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z": the first
        // becomes the main key and the rest, here two, become secondary keys. An empty string
        // gives no keys and leaves ShortCut as Add set it.
        QList<QKeySequence> keys = QKeySequence::listFromString(QString::fromLatin1(row.keys));
        if (!keys.isEmpty())
            command.ShortCut = keys.takeFirst();
        command.SecondaryShortCuts = keys;
        if (!(row.programs & program))
            command.Visible = false;
        // Off from the start, before any update finds a state.
        if (row.needs & cnNever)
            command.Enabled = false;
        // The forwarding command looks its target up by name each time it runs, so the target may
        // be added later in this loop, and nothing happens when no command has that name. commands
        // is captured by reference and must outlive the forwarding command.
        if (*row.runs)
            command.OnExecute = [&commands, runs = QString::fromLatin1(row.runs)] {
                if (TCommand* other = commands.Find(runs))
                    other->Execute();
            };
        // In the drawing program itself no item is hidden; every other program hides the row's
        // drawing-only items.
        const QStringList own = program == cpDrawing ? QStringList() : Names(row.drawingItems);
        // Taken once per row and set on every linked item, so the menu entries and buttons of one
        // command show the same picture.
        const QIcon picture = CommandPicture(row);
        // Keys go only on the first item found, since the same key on two actions of one window
        // makes Qt treat it as ambiguous and trigger neither. An item the lookup misses does not
        // use up that turn.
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
            // Only this item is hidden; the command and its other items keep their visibility.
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

// Brings one command in line with its row's rule for the given state. change is true when the call
// follows a change of state; when it is false, a change-ruled row is judged only at idle, only on
// its bits shared with cnCommandAtIdle, and only the command's own enabled state is set, not its
// items.
void ApplyCommandRule(TCommand& command, const TCommandRow& row, const TCommandState& state, bool change) {
    // The check follows the state even for rows that need nothing, and only when the state knows
    // that check's value; an unknown value leaves the check as it is.
    if (row.check != ckNone)
        if (const std::optional<bool> checked = state.checked[row.check])
            command.SetChecked(*checked);
    const bool onChange = row.needs & cnOnChange;
    // Rows that need nothing keep whatever enabled state they were given, such as the menu
    // headings.
    if (row.needs == cnNone)
        return;
    if (onChange && !change) {
        // Without idle facts in the row, or outside idle, this call changes nothing more.
        if (const std::uint16_t facts = row.needs & cnCommandAtIdle; facts && state.idle)
            if (const std::optional<bool> enabled = Allows(facts, state))
                command.SetEnabled(*enabled);
        return;
    }
    const std::optional<bool> enabled = Allows(row.needs, state);
    // An unknown fact leaves both the command and its items as they were.
    if (!enabled)
        return;
    // A row ruled on a change leaves its command free to run, as the
    // preview's own buttons run Close and Print.
    if (!onChange || (row.needs & cnWhole))
        command.SetEnabled(*enabled);
    // The items always take the verdict, so a change-ruled row without cnWhole can show disabled
    // items over a command that stays enabled.
    EnableItems(command, *enabled);
}

} // namespace zor::app
