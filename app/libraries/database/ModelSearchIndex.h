#pragma once

#include "database/LibraryConnection.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zor::app {

struct TModelRow;

// The models a model search can find in one sales area, read from the file
// once per state of it. A search filters them in memory instead of scanning
// and sorting the whole table on every keystroke, keeping the query's order;
// letters compare without case as in the name search.
class TModelSearchIndex {
public:
    bool IsFor(const QString& area, const TChangeStamp& stamp) const;
    void Reset(const QString& area, const TChangeStamp& stamp, std::vector<TModelRow> rows);
    void Clear();
    // The rows whose model number contains text, in the order read.
    std::vector<TModelRow> Find(const QString& text) const;

private:
    bool valid_ = false;
    QString area_;
    TChangeStamp stamp_;
    std::vector<TModelRow> rows_;
    std::vector<QString> keys_; // the model numbers folded
};

} // namespace zor::app
