// The select tool's double click: editing a text in place and selecting a
// parts-list row with its elements; and the row under the pointer.

#include "tools/select/SelectTool.h"

#include "editing/commands/EditTextElementCommand.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/TextGeometry.h"
#include "model/geometry/TextLines.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/TextStyle.h"
#include "view/CADView.h"

#include <QFont>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdlib>

namespace zor {

namespace {

// A complex style is checked before a text style. Any other style gives nullptr, and the editor
// then uses default properties.
const TTextStyleProperties* TextPropertiesOf(const TElement& element) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(element.GetStyle()))
        return &complex->GetTextProperties();
    if (const auto* text = dynamic_cast<const TTextStyle*>(element.GetStyle()))
        return &text->GetTextProperties();
    return nullptr;
}

QFont EditorFont(const TCADFont& font) {
    QFont result(QString::fromStdString(font.GetName()));
    // The height's magnitude is the pixel size, at least 1: a height of -12 gives 12 pixels, and 0
    // gives 1.
    result.setPixelSize(std::max(1, std::abs(font.GetHeight())));
    result.setBold(font.GetStyle() & fsBold);
    result.setItalic(font.GetStyle() & fsItalic);
    return result;
}

TAlignment EditorAlignment(TTextHorizontalAlign align) {
    // Only centre and right are mapped; every other alignment opens left-justified.
    switch (align) {
    case thaCenter: return taCenter;
    case thaRight: return taRightJustify;
    default: return taLeftJustify;
    }
}

bool IsText(const TElement* element) {
    return element && element->GetGeometry() && element->GetGeometry()->GeometryType() == gtTextGeometry;
}

} // namespace

void TSelectTool::MouseDblClick(TPointerEvent& event) {
    TCADTool::MouseDblClick(event);
    TSelectedObjects& selection = GetEditService()->Selection();
    // A member highlighted by a click inside a group wins over a lone selected element.
    TElement* target = selection.GetHighlighted();
    if (!target && selection.Count() == 1)
        target = selection.GetItem(0);
    if (!target)
        return;
    // After a row is selected, the target is the grid again, as item 0 of the new selection.
    if (SelectGridRow(target))
        target = selection.GetItem(0);
    if (IsText(target) && target->GetKind() != etLabel)
        OpenTextEditor(*target);
}

bool TSelectTool::SelectGridRow(TElement* target) {
    auto* grid = dynamic_cast<TGridElement*>(target);
    if (!grid)
        return false;
    const std::int32_t row = grid->GetCurRow();
    // CurRow is 1-based against GetRows, and 0 means no row: row 2 reads item 1.
    if (row <= 0 || row > grid->GetRows().Count() || !grid->GetRows().GetItem(row - 1))
        return false;
    TSelectedObjects& selection = GetEditService()->Selection();
    selection.Clear();
    selection.Add(grid);
    if (auto elements = grid->GetCurRowElements())
        for (TElement* element : elements->Items())
            if (selection.CanSelect(element))
                selection.Add(element);
    return true;
}

void TSelectTool::OpenTextEditor(TElement& target) {
    TCADView& view = View();
    const TCADRect extent = target.GetRect();
    // normalized() orders the window corners whichever way the view's vertical axis runs.
    const TPoint a = view.WorldToWindow(extent.Left, extent.Top);
    const TPoint b = view.WorldToWindow(extent.Right, extent.Bottom);
    const QRect rect = QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y)).normalized();
    const TTextStyleProperties* properties = TextPropertiesOf(target);
    const TTextStyleProperties defaults;
    const TTextStyleProperties& style = properties ? *properties : defaults;
    view.ShowTextEditor(rect, EditorFont(style.GetFont()), EditorAlignment(style.GetHorizontalAlign()));
    QPlainTextEdit& editor = view.TextEditor();
    // The cast relies on the caller having checked for a text geometry.
    editor.setPlainText(QString::fromStdString(static_cast<TTextGeometry*>(target.GetGeometry())->GetText()));
    // Raised and focused, so typing goes to the editor at once.
    editor.raise();
    editor.setFocus();
}

void TSelectTool::CommitTextEdit() {
    TEditService* service = GetEditService();
    if (!service || !View().TextEditorShowing())
        return;
    const std::string typed = View().TextEditor().toPlainText().toStdString();
    // An emptied editor never empties the element.
    if (typed.empty())
        return;
    TSelectedObjects& selection = service->Selection();
    TElement* target = selection.GetHighlighted();
    // The highlighted member comes first, else a lone selected text. A highlighted element that is
    // not text ends the commit.
    if (!target && selection.Count() == 1 && IsText(selection.GetItem(0)))
        target = selection.GetItem(0);
    if (!IsText(target))
        return;
    // The editor breaks lines its own way; a text that only looks different
    // there is no change.
    const std::string text = WithStoredLineBreaks(typed);
    // The comparison is between two normalised strings, so a difference only in line breaks runs
    // no command.
    if (text == WithStoredLineBreaks(static_cast<TTextGeometry*>(target->GetGeometry())->GetText()))
        return;
    Run(std::make_unique<TEditTextElementCommand>(*service, *target, text));
}

// ---- the parts list's rows

std::vector<std::pair<TElement*, std::int32_t>> TSelectTool::ResetGridRows() {
    // Every grid is set back to row 0 and its former row is returned, so only a grid under the
    // pointer gets a row again.
    std::vector<std::pair<TElement*, std::int32_t>> rows;
    for (TElement* element : GetEditService()->Document().GetElements().Items())
        if (element->GetKind() == etGrid) {
            auto* grid = static_cast<TGridElement*>(element);
            rows.emplace_back(grid, grid->GetCurRow());
            grid->SetCurRow(0);
        }
    return rows;
}

void TSelectTool::HoverGridRow(TElement& element, const TCADPoint& point) {
    auto& grid = static_cast<TGridElement&>(element);
    grid.SetCurRow(0);
    // Row 0 is the header; the first data row with a cell under the point wins.
    for (int row = 1; row < grid.GetCellRowCount(); ++row)
        for (int column = 0; column < grid.GetCellColumnCount(); ++column) {
            TStyleGeometry* cell = grid.GetCell(row, column);
            if (!cell)
                continue;
            const TCADRect r = TGridElement::GetGeometryRect(*cell);
            // Top and bottom are ordered because a cell's Top may lie below its Bottom. With
            // strict bounds, a point on a border picks no cell there.
            const double top = std::max(r.Top, r.Bottom);
            const double bottom = std::min(r.Top, r.Bottom);
            if (point.X > r.Left && point.X < r.Right && point.Y > bottom && point.Y < top) {
                grid.SetCurRow(row);
                return;
            }
        }
}

void TSelectTool::RelayoutChangedGrids(const std::vector<std::pair<TElement*, std::int32_t>>& before) {
    // Only grids whose row changed are laid out again, and the view is refreshed once for all of
    // them.
    bool changed = false;
    for (const auto& [element, row] : before) {
        auto* grid = static_cast<TGridElement*>(element);
        if (grid->GetCurRow() == row)
            continue;
        grid->UpdateLayout(GetEditService()->GetTextMeasurer());
        changed = true;
    }
    if (changed)
        View().Refresh(true);
}

} // namespace zor
