#pragma once

#include "control/objects/ElementKindFace.h"

namespace zor {

class TGridElement;

// IGridElement of the wrapper of a parts-list grid. The puts only store
// their value: the table follows at the next Update (or the next rebuild
// the drawing makes).
class TGridElementFace final : public TElementKindFace<vecdraft::IGridElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;

    // Moves the current row to the first selected element's row (when a row
    // is current), then rebuilds the rows and lays the table out again.
    com::HRESULT Update() override;
    com::HRESULT get_Titles(vecdraft::ITitles** result) override;
    // Text, CSV or workbook; another type writes nothing. A grid not laid
    // out since it was read is laid out first; otherwise the table is the
    // one of the last layout.
    com::HRESULT SaveAs(const com::BString& fileName, vecdraft::TxGridSaveType type) override;
    com::HRESULT get_SortDirection(vecdraft::TxSortDirection* result) override;
    // Only 1 means descending.
    com::HRESULT put_SortDirection(vecdraft::TxSortDirection value) override;
    com::HRESULT get_SortKey(com::BString* result) override;
    com::HRESULT put_SortKey(const com::BString& value) override;
    com::HRESULT get_Sorted(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Sorted(com::VARIANT_BOOL value) override;
    com::HRESULT get_Group(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Group(com::VARIANT_BOOL value) override;
    com::HRESULT get_GroupBy(com::BString* result) override;
    com::HRESULT put_GroupBy(const com::BString& value) override;
    com::HRESULT get_GroupTitle(com::BString* result) override;
    com::HRESULT put_GroupTitle(const com::BString& value) override;
    com::HRESULT get_CurRow(std::int32_t* result) override;
    com::HRESULT put_CurRow(std::int32_t value) override;

private:
    TGridElement& Grid() const;
    // Rebuilds the rows and lays the table out.
    void LayOut(TGridElement& grid) const;
    // A stored setting of the grid changes: the drawing needs saving.
    template <class Set>
    com::HRESULT Put(Set set);
    template <class Get, class Value>
    com::HRESULT Read(Value* result, Get get);
};

using TGridElementIntf = TElementKindIntf<TGridElementFace>;

} // namespace zor
