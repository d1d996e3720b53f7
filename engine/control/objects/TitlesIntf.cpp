/*
 * Lets a host read and edit column titles and which of them are checked, working on the vectors
 * that lists_ returns on each call. At resolves the lists and checks an index against the titles
 * before anything is touched. Each change then goes through Changed, which marks the owning
 * drawing modified when there is one. Titles are matched without regard to case through Find.
 */
#include "control/objects/TitlesIntf.h"

#include "com/WideString.h"
#include "control/objects/IntfConvert.h"
#include "model/document/CADViewData.h"

#include <algorithm>
#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;

namespace {

// Where a title is in a list, compared without case; the end when absent.
std::vector<std::string>::iterator Find(std::vector<std::string>& list, const std::string& title) {
    // find_if stops at the first match, so of two titles differing only in case, only the earlier
    // is found.
    return std::find_if(list.begin(), list.end(),
                        [&](const std::string& item) { return com::EqualsIgnoringAsciiCase(item, title); });
}

} // namespace

TTitlesIntf::TTitlesIntf(com::ServerModule* module, TResolve lists) : ComImpl(module), lists_(std::move(lists)) {}

TTitlesIntf::TLists TTitlesIntf::At(std::int32_t index) const {
    TLists lists = lists_();
    // The index is checked against the titles before any caller subscripts them.
    CheckListIndex(index, static_cast<std::int32_t>(lists.titles.size()));
    return lists;
}

void TTitlesIntf::Changed(const TLists& lists) {
    // Lists that no drawing stores change only in memory.
    if (lists.document)
        lists.document->SetModified(true);
}

HRESULT TTitlesIntf::Count(std::int32_t* result) {
    // Count needs no index check, so it resolves the lists directly instead of going through At.
    return ReadInto(vecdraft::IID_ITitles, result, [&] { return static_cast<std::int32_t>(lists_().titles.size()); });
}

HRESULT TTitlesIntf::get_Item(std::int32_t index, com::BString* result) {
    return ReadInto(vecdraft::IID_ITitles, result,
                    [&] { return com::Utf8ToUtf16(At(index).titles[static_cast<std::size_t>(index)]); });
}

HRESULT TTitlesIntf::put_Item(std::int32_t index, const com::BString& title) {
    return Guard(vecdraft::IID_ITitles, [&] {
        const TLists lists = At(index);
        lists.titles[static_cast<std::size_t>(index)] = com::Utf16ToUtf8(title);
        Changed(lists);
    });
}

HRESULT TTitlesIntf::get_Checked(std::int32_t index, VARIANT_BOOL* result) {
    return Guard(vecdraft::IID_ITitles, [&] {
        if (!result)
            return com::E_POINTER;
        TLists lists = At(index);
        const std::string& title = lists.titles[static_cast<std::size_t>(index)];
        *result = ToVariantBool(Find(lists.checked, title) != lists.checked.end());
        return com::S_OK;
    });
}

HRESULT TTitlesIntf::put_Checked(std::int32_t index, VARIANT_BOOL checked) {
    return Guard(vecdraft::IID_ITitles, [&] {
        TLists lists = At(index);
        // A copy: with one list for both, erasing would pull the title away.
        const std::string title = lists.titles[static_cast<std::size_t>(index)];
        const auto found = Find(lists.checked, title);
        if (checked && found == lists.checked.end())
            lists.checked.push_back(title);
        else if (!checked && found != lists.checked.end())
            lists.checked.erase(found);
        else
            return;
        Changed(lists);
    });
}

HRESULT TTitlesIntf::Move(std::int32_t curIndex, std::int32_t newIndex) {
    return Guard(vecdraft::IID_ITitles, [&] {
        const TLists lists = At(curIndex);
        std::vector<std::string>& titles = lists.titles;
        // Both indexes are checked before the rotate, so an out-of-range target leaves the list
        // untouched.
        CheckListIndex(newIndex, static_cast<std::int32_t>(titles.size()));
        const auto from = titles.begin() + curIndex;
        const auto to = titles.begin() + newIndex;
        // With titles A B C D, moving 1 to 3 rotates B C D into C D B, giving A C D B. Moving 3 to
        // 1 rotates B C D into D B C, giving A D B C. Equal indexes rotate nothing but still mark
        // the drawing modified.
        if (from < to)
            std::rotate(from, from + 1, to + 1);
        else
            std::rotate(to, from, from + 1);
        Changed(lists);
    });
}

HRESULT TTitlesIntf::IndexOf(const com::BString& name, std::int32_t* result) {
    return Guard(vecdraft::IID_ITitles, [&] {
        if (!result)
            return com::E_POINTER;
        std::vector<std::string>& titles = lists_().titles;
        const auto found = Find(titles, com::Utf16ToUtf8(name));
        *result = found == titles.end() ? -1 : static_cast<std::int32_t>(found - titles.begin());
        return com::S_OK;
    });
}

} // namespace zor
