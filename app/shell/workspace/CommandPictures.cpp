#include "CommandPictures.h"

#include "CommandTable.h"

#include "Pictures.h"

#include <string_view>

namespace zor::app {

namespace {

// Names starting "zor-" were drawn for this program; the others are the
// icon theme's.
struct TCommandPicture {
    std::string_view command;
    const char* picture;
};

constexpr TCommandPicture kPictures[] = {
    // File
    {"ActNew", "document-new"},
    {"ActOpen", "document-open"},
    {"ActSave", "document-save"},
    {"ActSaveAs", "document-save-as"},
    {"ActClose", "document-close"},
    {"ActPrint", "document-print"},
    {"ActPreview", "document-print-preview"},
    {"ActExit", "application-exit"},
    // Edit
    {"ActUndo", "edit-undo"},
    {"ActRedo", "edit-redo"},
    {"ActCut", "edit-cut"},
    {"ActCopy", "edit-copy"},
    {"ActPaste", "edit-paste"},
    {"ActDel", "edit-delete"},
    {"ActSelectAll", "edit-select-all"},
    // The vertical mirror turns left into right: the theme calls that a horizontal flip.
    {"ActFilpVertical", "object-flip-horizontal"},
    {"ActFilpHorizontal", "object-flip-vertical"},
    {"ActAligntop", "align-vertical-top"},
    {"ActAlignmiddle", "align-vertical-center"},
    {"ActAlignbottom", "align-vertical-bottom"},
    {"ActAlignleft", "align-horizontal-left"},
    {"ActAligncenter", "align-horizontal-center"},
    {"ActAlignright", "align-horizontal-right"},
    {"ActProperty", "document-properties"},
    // View
    {"ActZoomToFit", "zoom-fit-best"},
    {"ActZoomToPageWidth", "zoom-fit-width"},
    {"actRuler", "measure"},
    {"actGrid", "grid-rectangular"},
    {"ActShowPartsList", "zor-access-list"},
    {"ActPartsList", "zor-parts-list"},
    // Insert: the drawing tools
    {"ActSelectTool", "edit-select"},
    {"ActLine", "draw-line"},
    {"ActRectangle", "draw-rectangle"},
    {"ActEllipse", "draw-ellipse"},
    {"ActTriangle", "draw-triangle"},
    {"ActArc", "zor-arc"},
    {"ActArrow", "draw-arrow"},
    {"ActText", "draw-text"},
    {"ActImage", "insert-image"},
    {"ActConectionPoint", "zor-connection-point"},
    {"ActConnectLine", "zor-connector"},
    {"ActPolyLine", "draw-polyline"},
    {"ActPolygon", "draw-polygon"},
    {"ActZoom", "edit-find"},
    {"ActViewMove", "transform-move"},
    // Tool
    {"ActCheckCircuit", "zor-check-circuit"},
    {"ActSymbolTool", "zor-symbol-tool"},
    // Help
    {"actHelpF1", "help-contents"},
    {"ActAbout", "help-about"},
    // The bars' own commands
    {"ActZoomIn", "zoom-in"},
    {"ActZoomOut", "zoom-out"},
    {"ActZoomTo100", "zoom-original"},
    {"ActRotateLeft", "object-rotate-left"},
    {"ActRotateRight", "object-rotate-right"},
    {"ActSpaceequallyH", "distribute-horizontal"},
    {"ActSpaceequallyV", "distribute-vertical"},
    {"ActNudgeup", "go-up"},
    {"ActNudgedown", "go-down"},
    {"ActNudgeleft", "go-previous"},
    {"ActNudgeRight", "go-next"},
    {"ActFront", "object-order-front"},
    {"ActBack", "object-order-back"},
    {"ActForward", "object-order-raise"},
    {"ActBackward", "object-order-lower"},
    {"ActGroup", "object-group"},
    {"ActUnGroup", "object-ungroup"},
    {"ActSnapToRuler", "snap-guideline"},
    {"ActSnapToGrid", "snap-grid-guide-intersections"},
    {"ActSnapToShare", "snap-nodes-path"},
    {"ActSnapToShapeVertex", "snap-nodes-cusp"},
    {"ActCross", "zor-span-cross"},
    {"ActRoundness", "zor-span-roundness"},
};

const char* OwnPicture(std::string_view id) {
    for (const TCommandPicture& entry : kPictures)
        if (entry.command == id)
            return entry.picture;
    return nullptr;
}

} // namespace

QString PictureName(const TCommandRow& row) {
    const char* own = OwnPicture(row.id);
    if (!own && *row.runs)
        own = OwnPicture(row.runs);
    return own ? QString::fromLatin1(own) : QString();
}

QIcon CommandPicture(const TCommandRow& row) {
    const QString name = PictureName(row);
    return name.isEmpty() ? QIcon() : Picture(name);
}

} // namespace zor::app
