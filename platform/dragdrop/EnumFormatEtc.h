#pragma once

#include "dragdrop/DragDropCodes.h"
#include "dragdrop/FormatEtc.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace zor::dragdrop {

// Walks the formats a data object offered when the enumerator was made. It
// keeps its own copy of the list (shared with its clones), so it stays valid
// whatever happens to the data object.
class TEnumFormatEtc {
public:
    explicit TEnumFormatEtc(std::vector<FormatEtc> formats);

    // Copies up to formats.size() entries from the current index on and
    // advances past them; S_FALSE when fewer were left.
    HRESULT Next(std::span<FormatEtc> formats, std::size_t* fetched = nullptr);
    // S_FALSE, leaving the index at the end, when fewer than count were left.
    HRESULT Skip(std::size_t count);
    HRESULT Reset();
    // Over the same list at the same index.
    HRESULT Clone(std::unique_ptr<TEnumFormatEtc>& clone) const;

private:
    TEnumFormatEtc(std::shared_ptr<const std::vector<FormatEtc>> formats, std::size_t index);

    std::shared_ptr<const std::vector<FormatEtc>> formats_;
    std::size_t index_ = 0;
};

} // namespace zor::dragdrop
