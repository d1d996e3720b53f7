/*
 * Walks a shared, immutable snapshot of offered formats with a cursor. Clones share the snapshot
 * but move their cursors independently.
 */
#include "dragdrop/EnumFormatEtc.h"

#include <algorithm>

namespace zor::dragdrop {

TEnumFormatEtc::TEnumFormatEtc(std::vector<FormatEtc> formats)
    : formats_(std::make_shared<const std::vector<FormatEtc>>(std::move(formats))) {}

TEnumFormatEtc::TEnumFormatEtc(std::shared_ptr<const std::vector<FormatEtc>> formats, std::size_t index)
    : formats_(std::move(formats)), index_(index) {}

HRESULT TEnumFormatEtc::Next(std::span<FormatEtc> formats, std::size_t* fetched) {
    // With three formats, index 1 and room for five, two are copied, the index becomes 3 and the
    // answer is S_FALSE. Asking for none answers S_OK.
    const std::size_t count = std::min(formats.size(), formats_->size() - index_);
    std::copy_n(formats_->begin() + static_cast<std::ptrdiff_t>(index_), count, formats.begin());
    index_ += count;
    if (fetched)
        *fetched = count;
    return count < formats.size() ? com::S_FALSE : com::S_OK;
}

HRESULT TEnumFormatEtc::Skip(std::size_t count) {
    const std::size_t left = formats_->size() - index_;
    // Skipping exactly to the end is still S_OK.
    if (count > left) {
        index_ = formats_->size();
        return com::S_FALSE;
    }
    index_ += count;
    return com::S_OK;
}

HRESULT TEnumFormatEtc::Reset() {
    index_ = 0;
    return com::S_OK;
}

HRESULT TEnumFormatEtc::Clone(std::unique_ptr<TEnumFormatEtc>& clone) const {
    // The constructor taking a list and index is private, so make_unique cannot reach it. The
    // clone shares formats_ and copies index_.
    clone.reset(new TEnumFormatEtc(formats_, index_));
    return com::S_OK;
}

} // namespace zor::dragdrop
