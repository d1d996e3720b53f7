#include "WalkQuiet.h"

#include "WalkDrawings.h"
#include "WalkStep.h"

#include "CommandTable.h"
#include "Commands.h"
#include "DrawingHost.h"
#include "EditCommands.h"
#include "ElementAccess.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "SelectionAccess.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointF>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <cmath>
#include <utility>
#include <vector>

namespace zor::app::walk {

namespace {

QAction* ItemNamed(TFrmMain& main, const QString& item) {
    if (QAction* action = main.Frame()->Action(item))
        return action;
    return main.EditCommands() ? main.EditCommands()->Item(item) : nullptr;
}

bool Editable(vecdraft::IVecdraft& control) {
    com::VARIANT_BOOL edit = com::VARIANT_FALSE;
    Check(control.get_EnabledEdit(&edit));
    return edit != com::VARIANT_FALSE;
}

int TopLevelCount(vecdraft::IVecdraft& control) {
    const auto elements = ElementsOf(control);
    int count = 0;
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i)
        if (!HasParent(*ItemOf(*elements.Get(), i).Get()))
            ++count;
    return count;
}

bool ClipboardHoldsNothingToPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return !data || (!data->hasFormat(QStringLiteral("application/x-zor-cad-elements")) && !data->hasImage() &&
                     !data->hasText());
}

// The scale a zoom command sets, or 0 for another command.
double ScaleOf(const QString& item) {
    static const std::pair<const char*, double> kScales[] = {
        {"NZoom50", 0.5}, {"NZoom75", 0.75}, {"NZoom100", 1}, {"NZoom200", 2},
        {"NZoom400", 4},  {"NZoom800", 8},   {"TbtnZoomTo100", 1},
    };
    for (const auto& [name, scale] : kScales)
        if (item == QLatin1StringView(name))
            return scale;
    return 0;
}

bool Among(const QString& item, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return item == QLatin1StringView(name); });
}

bool AllHaveTool(TFrmMain& main, const std::u16string& tool) {
    const QString wanted = u'T' + QString::fromStdU16String(tool);
    for (const TWalkDrawing& drawing : Drawings(main)) {
        if (drawing.name == u"C")
            continue;
        com::BString current;
        if (vecdraft::IControlTools* tools = drawing.host->Tools())
            Check(tools->GetCurrentToolName(&current));
        if (QString::fromStdU16String(current).compare(wanted, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A group: a plain element with members; a symbol stays one piece.
bool AnyGroupSelected(vecdraft::IVecdraft& control) {
    const auto selection = SelectionOf(control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        const auto element = ItemOf(*selection.Get(), i);
        if (KindOf(*element.Get()) == vecdraft::etGeometry && CountOf(*ChildrenOf(*element.Get()).Get()) > 0)
            return true;
    }
    return false;
}

bool Flat(vecdraft::IElement& element) {
    vecdraft::TxCADRect rect{};
    Check(element.get_Rect(&rect));
    return std::abs(rect.RightBottom.x - rect.LeftTop.x) < 1e-9 || std::abs(rect.RightBottom.y - rect.LeftTop.y) < 1e-9;
}

// Every selected element is of one of the kinds, or, where flat counts, has no
// width or no height.
bool OnlySelected(vecdraft::IVecdraft& control, std::initializer_list<vecdraft::TxElementType> kinds, bool flat) {
    const auto selection = SelectionOf(control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        const auto element = ItemOf(*selection.Get(), i);
        if (!(flat && Flat(*element.Get())) && std::find(kinds.begin(), kinds.end(), KindOf(*element.Get())) == kinds.end())
            return false;
    }
    return true;
}

// Each align command's edge or centre: 0 top, 1 bottom, 2 left, 3 right,
// 4 the centres across, 5 the centres up and down; -1 another command.
int AlignEdge(const QString& item) {
    static const char* const kEdges[] = {"top", "bottom", "left", "right", "center", "middle"};
    for (const QString& prefix : {QStringLiteral("NAlign"), QStringLiteral("TbtnAlign")})
        if (item.startsWith(prefix))
            for (int edge = 0; edge < 6; ++edge)
                if (item.mid(prefix.size()) == QLatin1StringView(kEdges[edge]))
                    return edge;
    return -1;
}

double EdgeOf(const vecdraft::TxCADRect& r, int edge) {
    switch (edge) {
    case 0: return r.LeftTop.y;
    case 1: return r.RightBottom.y;
    case 2: return r.LeftTop.x;
    case 3: return r.RightBottom.x;
    case 4: return (r.LeftTop.x + r.RightBottom.x) / 2;
    default: return (r.LeftTop.y + r.RightBottom.y) / 2;
    }
}

// Align moves each selected element to the selection's edge (or centre):
// where every one that moves is there already, it has nothing to do. A
// connector is not moved but follows its ends. An element without extent (the
// all-zero rectangle, as a parts list without cells has) is left out of the
// selection's bounds, and align leaves it where it is.
bool AlignedAlready(vecdraft::IVecdraft& control, int edge) {
    const auto selection = SelectionOf(control);
    std::vector<vecdraft::TxCADRect> rects;
    vecdraft::TxCADRect bounds{};
    bool first = true;
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        const auto element = ItemOf(*selection.Get(), i);
        vecdraft::TxCADRect r{};
        Check(element.Get()->get_Rect(&r));
        if (r.LeftTop.x == 0 && r.LeftTop.y == 0 && r.RightBottom.x == 0 && r.RightBottom.y == 0)
            continue;
        // The drawing's y grows upwards: a top above its bottom.
        if (std::exchange(first, false))
            bounds = r;
        bounds.LeftTop.x = std::min(bounds.LeftTop.x, r.LeftTop.x);
        bounds.LeftTop.y = std::max(bounds.LeftTop.y, r.LeftTop.y);
        bounds.RightBottom.x = std::max(bounds.RightBottom.x, r.RightBottom.x);
        bounds.RightBottom.y = std::min(bounds.RightBottom.y, r.RightBottom.y);
        if (KindOf(*element.Get()) != vecdraft::etConnector)
            rects.push_back(r);
    }
    return std::all_of(rects.begin(), rects.end(), [&](const vecdraft::TxCADRect& r) {
        return std::abs(EdgeOf(r, edge) - EdgeOf(bounds, edge)) < 1e-6;
    });
}

// Spacing keeps the first and the last (across from the left, down from the
// lowest) and shares the room between them out evenly: where every one
// between is where it would go, it has nothing to do.
bool SpacedAlready(vecdraft::IVecdraft& control, bool across) {
    const auto selection = SelectionOf(control);
    std::vector<vecdraft::TxCADRect> rects;
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        vecdraft::TxCADRect r{};
        Check(ItemOf(*selection.Get(), i).Get()->get_Rect(&r));
        rects.push_back(r);
    }
    if (rects.size() < 3)
        return false;
    const auto low = [across](const vecdraft::TxCADRect& r) { return across ? r.LeftTop.x : r.RightBottom.y; };
    const auto high = [across](const vecdraft::TxCADRect& r) { return across ? r.RightBottom.x : r.LeftTop.y; };
    std::stable_sort(rects.begin(), rects.end(), [&](const auto& a, const auto& b) { return low(a) < low(b); });
    double inner = 0;
    for (std::size_t i = 1; i + 1 < rects.size(); ++i)
        inner += high(rects[i]) - low(rects[i]);
    const double gap = (low(rects.back()) - high(rects.front()) - inner) / double(rects.size() - 1);
    double at = high(rects.front());
    for (std::size_t i = 1; i + 1 < rects.size(); ++i) {
        at += gap;
        if (std::abs(at - low(rects[i])) > 1e-6)
            return false;
        at += high(rects[i]) - low(rects[i]);
    }
    return true;
}

// The offset each nudge item moves the selection by, Y upwards.
std::optional<QPointF> NudgeOf(const QString& item) {
    static const std::pair<const char*, QPointF> kNudges[] = {
        {"TbtnNudgeUp", {0, 1}}, {"TbtnNudgeDown", {0, -1}}, {"TbtnNudgeLeft", {-1, 0}}, {"TbtnNudgeRigth", {1, 0}}};
    for (const auto& [name, offset] : kNudges)
        if (item == QLatin1StringView(name))
            return offset;
    return std::nullopt;
}

// The element and all it holds keep their extent when moved by the offset.
bool LostInRounding(vecdraft::IElement& element, QPointF offset) {
    vecdraft::TxCADRect r{};
    Check(element.get_Rect(&r));
    for (const double x : {r.LeftTop.x, r.RightBottom.x})
        if (x + offset.x() != x)
            return false;
    for (const double y : {r.LeftTop.y, r.RightBottom.y})
        if (y + offset.y() != y)
            return false;
    const auto children = ChildrenOf(element);
    for (std::int32_t i = 0; i < CountOf(*children.Get()); ++i)
        if (!LostInRounding(*ItemOf(*children.Get(), i).Get(), offset))
            return false;
    return true;
}

bool NudgeMovesNothing(vecdraft::IVecdraft& control, QPointF offset) {
    const auto selection = SelectionOf(control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        const auto element = ItemOf(*selection.Get(), i);
        if (KindOf(*element.Get()) != vecdraft::etConnector && !LostInRounding(*element.Get(), offset))
            return false;
    }
    return true;
}

const QPlainTextEdit* TextTyped(TFrmMain& main) {
    for (const TWalkDrawing& drawing : Drawings(main))
        for (const QPlainTextEdit* edit : drawing.view->findChildren<QPlainTextEdit*>())
            if (edit->isVisible())
                return edit;
    return nullptr;
}

bool TypingInto(TFrmMain& main) {
    return TextTyped(main) != nullptr;
}

// The text being typed is selected from end to end; an empty one counts.
bool AllTypedSelected(TFrmMain& main) {
    const QPlainTextEdit* edit = TextTyped(main);
    if (!edit)
        return false;
    const QTextCursor cursor = edit->textCursor();
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == edit->document()->characterCount() - 1;
}

bool PartsListsFlagOn(vecdraft::IVecdraft& control) {
    com::VARIANT_BOOL shown = com::VARIANT_FALSE;
    Check(control.get_ElementListGridVisible(&shown));
    return shown != com::VARIANT_FALSE;
}

bool GridSelectedFirst(vecdraft::IVecdraft& control) {
    const auto selection = SelectionOf(control);
    return CountOf(*selection.Get()) > 0 && KindOf(*ItemOf(*selection.Get(), 0).Get()) == vecdraft::etGrid;
}

} // namespace

QString StepItem(const TWalkStep& step) {
    if (step.verb == u"menu" && step.words.size() == 1)
        return step.Word(0);
    if (step.verb == u"button" || step.verb == u"skin")
        return step.Word(0);
    if (step.verb == u"popup" && !step.answers.isEmpty()) {
        const QStringList words = SplitWords(step.answers.front());
        if (words.value(0) == u"item" && words.value(1) != u"none")
            return words.value(1);
    }
    return {};
}

TCommand* CommandOfItem(TFrmMain& main, const QString& item) {
    // The context menu's first item runs whichever tool it stands for.
    if (item == u"NPrevAction" && main.EditCommands())
        return main.EditCommands()->PreviousTool();
    QAction* action = ItemNamed(main, item);
    if (!action)
        return nullptr;
    for (QObject* child : main.Commands().children())
        if (auto* command = dynamic_cast<TCommand*>(child))
            for (const QPointer<QAction>& linked : command->Items())
                if (linked == action)
                    return command;
    return nullptr;
}

int MirrorAxis(const QString& item) {
    if (Among(item, {"NMirrorVertical", "NRightMenuFilpHorizontal", "TbtnFilpVertical"}))
        return 1;
    if (Among(item, {"NMirrorHorizontal", "NRightMenuFilpvertical", "TbtnFilpHorizontal"}))
        return 2;
    return 0;
}

QString WhyQuietIsRight(TFrmMain& main, const QString& item) {
    TCommand* command = CommandOfItem(main, item);
    // The availability rules enable the item; the command's own state,
    // which decides whether it runs, says no.
    if (command && !command->Enabled)
        return QStringLiteral("its command is off");
    // A context item that chooses a tool runs the tool's own command: that
    // one is checked when the tool is chosen.
    if (const TCommandRow* row = command ? FindCommandRow(command->objectName().toStdString()) : nullptr; row && *row->runs)
        if (TCommand* runs = main.Commands().Find(QString::fromLatin1(row->runs))) {
            command = runs;
            if (!command->Enabled)
                return QStringLiteral("its command is off");
        }
    // A tool chosen again, or the tool the drawings have already.
    if (command && command->Checked && command->GroupIndex > 0)
        return QStringLiteral("chosen already");
    if (command && command->GroupIndex > 0 && AllHaveTool(main, TEditCommands::GetToolName(command->Tag)))
        return QStringLiteral("the drawings have that tool already");
    vecdraft::IVecdraft* control = main.CurrentDrawingControl();
    if (!control)
        return {};
    // Commands stay enabled on a window that shows its print preview, where
    // the drawing takes no edits.
    if (!Editable(*control))
        return QStringLiteral("the drawing takes no edits");
    if (const double scale = ScaleOf(item); scale > 0) {
        double now = 0;
        Check(control->get_DisplayScale(&now));
        if (std::abs(now - scale) < 1e-9)
            return QStringLiteral("shown at that scale already");
    }
    // Fitting what fits already, zooming at the end of the scale's range,
    // arranging windows arranged already, ordering what is in that order already.
    if (Among(item, {"NFittoWindow", "TbtnZoomToFit", "NFittoPageWidth", "NZoomToFit", "TbtnZoomIn", "TbtnZoomOut",
                     "NCascade", "NHorizontal",
                     "NVertical", "TbtnFront", "TbtnBack", "TbtnForward", "TbtnBackward", "NRightMenuFront",
                     "NRightMenuBack", "NRightMenuForward", "NRightMenuBackward"}))
        return QStringLiteral("shown or ordered so already");
    if (Among(item, {"NPaste", "TbtnPaste", "NRightMenuPaste", "Paste1"})) {
        if (ClipboardHoldsNothingToPaste())
            return QStringLiteral("nothing to paste");
        // A text being typed takes the paste, and text alone.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (TypingInto(main) && !data->hasText())
            return QStringLiteral("no text to paste into the text being typed");
    }
    // A text being typed takes Select All, for its own text.
    if (Among(item, {"NSelectAll"}) && (TypingInto(main) ? AllTypedSelected(main) : SelectionCount(control) == TopLevelCount(*control)))
        return QStringLiteral("all selected already");
    // Turning a line about its own axis, or a connector, which follows its ends.
    if (Among(item, {"NRotate90", "NRotate180", "NRotate270", "TbtnRotateLeft", "TbtnRotateRight", "NRightMenuRotate90",
                     "NRightMenuRotate180", "NRightMenuRotate270"}) &&
        OnlySelected(*control, {vecdraft::etConnector}, true))
        return QStringLiteral("only flat shapes or connectors selected");
    // Besides, a parts list is laid out afresh after every change, from the
    // top left corner of its extent, which a mirror keeps.
    if (Among(item, {"NMirrorHorizontal", "NMirrorVertical", "TbtnFilpVertical", "TbtnFilpHorizontal",
                     "NRightMenuFilpvertical", "NRightMenuFilpHorizontal"}) &&
        OnlySelected(*control, {vecdraft::etConnector, vecdraft::etGrid}, true))
        return QStringLiteral("only flat shapes, connectors or parts lists selected");
    // A connector is not moved but follows its ends; an element as far out
    // as a damaged file may put it loses the millimetre in its rounding.
    if (const std::optional<QPointF> nudge = NudgeOf(item); nudge && NudgeMovesNothing(*control, *nudge))
        return QStringLiteral("only connectors, or elements too far out to move a millimetre, selected");
    // Commands on the selection, offered before the first selection change
    // sets the states (the symbol tool makes none at its start): with too
    // few elements selected they have nothing to act on.
    const int selected = SelectionCount(control);
    if (selected == 0 && Among(item, {"NCut", "NCopy", "NDelete", "NDuplication", "TbtnCut", "TbtnCopy", "NProperty",
                                      "TbtnProperty", "NRightMenuProperties", "TbtnNudgeUp",
                                      "TbtnNudgeDown", "TbtnNudgeLeft", "TbtnNudgeRigth", "TbtnRotateLeft",
                                      "TbtnRotateRight", "TbtnFilpVertical", "TbtnFilpHorizontal", "NRotate90",
                                      "NRotate180", "NRotate270", "NMirrorHorizontal", "NMirrorVertical"}))
        return QStringLiteral("nothing selected");
    if (selected < 2 && Among(item, {"TbtnAligntop", "TbtnAlignmiddle", "TbtnAlignbottom", "TbtnAlignleft",
                                     "TbtnAligncenter", "TbtnAlignright", "NAligntop", "NAlignmiddle", "NAlignbottom",
                                     "NAlignleft", "NAligncenter", "NAlignright"}))
        return QStringLiteral("fewer than two selected");
    if (const int edge = AlignEdge(item); edge >= 0 && AlignedAlready(*control, edge))
        return QStringLiteral("aligned already");
    if (selected < 2 && Among(item, {"NRightMenuSamewidth", "NRightMenuSameheight", "NRightMenuSamesize"}))
        return QStringLiteral("fewer than two selected");
    if (selected < 3 && Among(item, {"TbtnSpaceAcross", "TbtnSpaceDown"}))
        return QStringLiteral("fewer than three selected");
    if (Among(item, {"TbtnSpaceAcross", "TbtnSpaceDown"}) && SpacedAlready(*control, item == u"TbtnSpaceAcross"))
        return QStringLiteral("spaced evenly already");
    // A text being typed takes copy and cut, of what is marked in it, and
    // delete, of what follows the cursor.
    if (TypingInto(main) && Among(item, {"NCopy", "TbtnCopy", "NRightMenuCopy", "NCut", "TbtnCut", "NRightMenuCut",
                                         "NDuplication", "NDelete", "NRightMenuDelete", "Delete3"}))
        return QStringLiteral("a text is being typed");
    // A copy of what the clipboard holds already.
    if (selected > 0 && Among(item, {"NCopy", "TbtnCopy", "NRightMenuCopy", "Copy1"}) && !ClipboardHoldsNothingToPaste())
        return QStringLiteral("copied already");
    // The parts-list exports act on a selected parts list alone.
    if (Among(item, {"CSV1", "XT1", "XLS1", "CSV2", "XT2", "XLS2"}) && !GridSelectedFirst(*control))
        return QStringLiteral("no parts list selected");
    // The parts lists' visibility flag starts off while new parts lists
    // show: the first switch turns it on, and they show already. (The flag
    // is not the drawing's: it is on now.)
    if (item == u"NAccessList" && PartsListsFlagOn(*control))
        return QStringLiteral("parts lists shown already");
    // A parts list of nothing is not made.
    if (item == u"NPartsList" && CountOf(*ElementsOf(*control).Get()) == 0)
        return QStringLiteral("nothing to list");
    // Ungroup is offered for any one element that is not a symbol.
    if (Among(item, {"TbtnUnGroup", "UnGroup1"}) && !AnyGroupSelected(*control))
        return QStringLiteral("no group selected");
    return {};
}

} // namespace zor::app::walk
