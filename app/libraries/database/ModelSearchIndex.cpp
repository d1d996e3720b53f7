/*
 * Keeps one sales area's model rows with their model numbers folded by SearchFold, under the area
 * and change stamp they were read for. IsFor tells a caller whether that snapshot still applies,
 * and Find filters it by folded substring in read order.
 */
#include "database/ModelSearchIndex.h"

#include "database/DMSymbol.h"
#include "database/SearchFold.h"

namespace zor::app {

bool TModelSearchIndex::IsFor(const QString& area, const TChangeStamp& stamp) const {
    return valid_ && stamp.IsValid() && stamp == stamp_ && area == area_;
}

void TModelSearchIndex::Reset(const QString& area, const TChangeStamp& stamp, std::vector<TModelRow> rows) {
    area_ = area;
    stamp_ = stamp;
    rows_ = std::move(rows);
    keys_.clear();
    keys_.reserve(rows_.size());
    for (const TModelRow& row : rows_)
        keys_.push_back(SearchFold(row.modelNo));
    valid_ = true;
}

void TModelSearchIndex::Clear() {
    valid_ = false;
    rows_.clear();
    keys_.clear();
}

std::vector<TModelRow> TModelSearchIndex::Find(const QString& text) const {
    // An empty text folds to an empty needle, which every key contains, so Find returns every row.
    const QString needle = SearchFold(text);
    std::vector<TModelRow> found;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (keys_[i].contains(needle, Qt::CaseSensitive))
            found.push_back(rows_[i]);
    return found;
}

} // namespace zor::app
