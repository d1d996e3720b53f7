/*
 * Serves a grid element's own interface as the face of its wrapper. Every member resolves the
 * element through the outer wrapper as a TGridElement, so an element that is gone, or is not a
 * grid, fails the call. Setters go through Put, which changes the grid and marks the drawing
 * modified without an undo step, and getters go through Read. Update and SaveAs rebuild the rows
 * and the layout with the edit service's text measurer. Titles hands out a list wrapper that
 * resolves the grid again on each call.
 */
#include "control/objects/GridElementIntf.h"

#include "com/WideString.h"
#include "control/objects/IntfConvert.h"
#include "control/objects/TitlesIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "exchange/partslist/CSVExport.h"
#include "exchange/partslist/TXTExport.h"
#include "exchange/partslist/XLSExport.h"
#include "model/document/CADViewData.h"
#include "model/grid/GridElement.h"

#include <QString>

#include <memory>

namespace zor {

using com::BString;
using com::HRESULT;
using com::VARIANT_BOOL;

// Throws E_NOINTERFACE for an element of another class, besides the disconnect error from
// resolving.
TGridElement& TGridElementFace::Grid() const {
    return Outer().ResolveAs<TGridElement>();
}

template <class Set>
HRESULT TGridElementFace::Put(Set set) {
    return TElementIntf::Member([&] {
        set(Grid());
        // Marked modified even when the new value equals the old one; no undo command is made.
        Outer().Ref().Document().SetModified(true);
    });
}

template <class Get, class Value>
HRESULT TGridElementFace::Read(Value* result, Get get) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return get(Grid()); });
}

void TGridElementFace::LayOut(TGridElement& grid) const {
    // Rows are rebuilt before the layout is measured, and both Update and SaveAs use this same
    // pair of steps.
    grid.UpdateRows();
    grid.UpdateLayout(Outer().Link()->Control().EditService().GetTextMeasurer());
}

HRESULT TGridElementFace::Update() {
    return TElementIntf::Member([&] {
        TGridElement& grid = Grid();
        TEditService& service = Outer().Link()->Control().EditService();
        const std::vector<TElement*>& selected = service.Selection().Items();
        // Only when a row is already current (not 0) and something is selected. The first selected
        // element's ID is matched against the rows, and the first match becomes current, counted
        // from 1: a match at index 2 sets row 3. No match leaves the current row as it was.
        if (grid.GetCurRow() != 0 && !selected.empty()) {
            const std::vector<TElement*>& rows = grid.GetRows().Items();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i]->GetID() == selected.front()->GetID()) {
                    grid.SetCurRow(static_cast<std::int32_t>(i + 1));
                    break;
                }
        }
        // Laid out even when the current row did not change, and without marking the drawing
        // modified.
        LayOut(grid);
    });
}

HRESULT TGridElementFace::get_Titles(vecdraft::ITitles** result) {
    return TElementIntf::Member([&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // Resolved here only so that a gone or non-grid element fails now, not on the list's first
        // use.
        Grid();
        // Captures a copy of the element reference rather than this face, so each call on the
        // titles list resolves the grid again and fails once it is gone.
        auto lists = [ref = Outer().Ref()] {
            TGridElement& grid = ref.ResolveAs<TGridElement>();
            return TTitlesIntf::TLists{grid.GetTitles(), grid.GetCheckedTitles(), &ref.Document()};
        };
        *result = com::MakeObject<TTitlesIntf>(Outer().Link()->Module(), lists).Detach();
        return com::S_OK;
    });
}

HRESULT TGridElementFace::SaveAs(const BString& fileName, vecdraft::TxGridSaveType type) {
    return TElementIntf::Member([&] {
        TGridElement& grid = Grid();
        // Rows and cells are not stored: a grid just read has no table until
        // something lays it out, and would export an empty one.
        if (grid.GetCellRowCount() == 0)
            LayOut(grid);
        const QString name = QString::fromStdU16String(fileName);
        std::unique_ptr<TCustomExport> exporter;
        switch (type) {
        case vecdraft::gstTXT: exporter = std::make_unique<TTXTExport>(grid, name); break;
        case vecdraft::gstCSV: exporter = std::make_unique<TCSVExport>(grid, name); break;
        case vecdraft::gstXLS: exporter = std::make_unique<TXLSExport>(grid, name); break;
        // An unknown save type writes nothing, and no error is raised here.
        default: return;
        }
        exporter->Execute();
    });
}

HRESULT TGridElementFace::get_SortDirection(vecdraft::TxSortDirection* result) {
    return Read(result, [](const TGridElement& grid) {
        // The grid keeps a bool: true reads as descending, false as ascending.
        return grid.GetSortDirection() ? vecdraft::tsdDescending : vecdraft::tsdAscending;
    });
}

HRESULT TGridElementFace::put_SortDirection(vecdraft::TxSortDirection value) {
    // Any value other than tsdDescending is stored as ascending.
    return Put([&](TGridElement& grid) { grid.SetSortDirection(value == vecdraft::tsdDescending); });
}

HRESULT TGridElementFace::get_SortKey(BString* result) {
    return Read(result, [](const TGridElement& grid) { return com::Utf8ToUtf16(grid.GetSortKey()); });
}

HRESULT TGridElementFace::put_SortKey(const BString& value) {
    return Put([&](TGridElement& grid) { grid.SetSortKey(com::Utf16ToUtf8(value)); });
}

HRESULT TGridElementFace::get_Sorted(VARIANT_BOOL* result) {
    // The grid's bool goes out as a VARIANT_BOOL through ToVariantBool.
    return Read(result, [](const TGridElement& grid) { return ToVariantBool(grid.GetSorted()); });
}

HRESULT TGridElementFace::put_Sorted(VARIANT_BOOL value) {
    // Any nonzero value turns sorting on.
    return Put([&](TGridElement& grid) { grid.SetSorted(value != 0); });
}

HRESULT TGridElementFace::get_Group(VARIANT_BOOL* result) {
    return Read(result, [](const TGridElement& grid) { return ToVariantBool(grid.GetGroup()); });
}

HRESULT TGridElementFace::put_Group(VARIANT_BOOL value) {
    // Any nonzero value turns grouping on; like every Put, it marks the drawing modified.
    return Put([&](TGridElement& grid) { grid.SetGroup(value != 0); });
}

HRESULT TGridElementFace::get_GroupBy(BString* result) {
    return Read(result, [](const TGridElement& grid) { return com::Utf8ToUtf16(grid.GetGroupBy()); });
}

HRESULT TGridElementFace::put_GroupBy(const BString& value) {
    return Put([&](TGridElement& grid) { grid.SetGroupBy(com::Utf16ToUtf8(value)); });
}

HRESULT TGridElementFace::get_GroupTitle(BString* result) {
    return Read(result, [](const TGridElement& grid) { return com::Utf8ToUtf16(grid.GetGroupTitle()); });
}

HRESULT TGridElementFace::put_GroupTitle(const BString& value) {
    return Put([&](TGridElement& grid) { grid.SetGroupTitle(com::Utf16ToUtf8(value)); });
}

HRESULT TGridElementFace::get_CurRow(std::int32_t* result) {
    // Returns 0 when no row is current, which is also the value Update treats as "leave the
    // current row alone".
    return Read(result, [](const TGridElement& grid) { return grid.GetCurRow(); });
}

HRESULT TGridElementFace::put_CurRow(std::int32_t value) {
    // The current row is not stored: the drawing need not be saved for it.
    return TElementIntf::Member([&] { Grid().SetCurRow(value); });
}

} // namespace zor
