/*
 * Presents one library table to a Qt view without loading it whole. Open builds a statement from
 * the table's fields that selects a page of rows starting at a given rowid. Refresh reads only the
 * ordered rowids and resets the model. data() asks Page for the block of kPageRows rows that holds
 * the requested row; Page serves it from a most-recently-used list of up to kPagesKept blocks, or
 * reads it with that statement. Column 0 is the rowid, and each later column is one table field in
 * its stored order.
 */
#include "editor/LibraryGridModel.h"

#include "language/LanguageStrings.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zor::app {

bool TLibraryGridModel::Open(const QSqlDatabase& db, const QString& table) {
    // Kept even when the table is missing, so Refresh can name it in its error.
    db_ = db;
    table_ = table;
    columns_.clear();
    pageSql_.clear();
    // A closed database or an unknown table gives an empty record; pageSql_ then stays empty and
    // Refresh reports the table as missing.
    const QSqlRecord fields = db.isOpen() ? db.record(table) : QSqlRecord();
    if (!fields.isEmpty()) {
        QSqlDriver* driver = db.driver();
        QStringList select{QStringLiteral("rowid")};
        for (int i = 0; i < fields.count(); ++i) {
            // The escaped name goes into the statement; columns_ keeps the plain name for the
            // header.
            const QString name = driver->escapeIdentifier(fields.fieldName(i), QSqlDriver::FieldName);
            columns_ << fields.fieldName(i);
            // The bytes are never read for the grid.
            select << (fields.field(i).metaType().id() == QMetaType::QByteArray
                           ? QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE '(BLOB)' END").arg(name)
                           : name);
        }
        // One page: the rows from a given rowid on, at most kPageRows of them, in rowid order.
        pageSql_ = "SELECT " + select.join(", ") + " FROM " + driver->escapeIdentifier(table, QSqlDriver::TableName) +
                   " WHERE rowid >= ? ORDER BY rowid LIMIT " + QString::number(kPageRows);
    }
    return Refresh();
}

bool TLibraryGridModel::Refresh() {
    // The reset makes views drop every index they hold, while rowIds_ and the cached pages are
    // rebuilt.
    beginResetModel();
    rowIds_.clear();
    pages_.clear();
    error_.clear();
    if (pageSql_.isEmpty()) {
        error_ = LanguageMessage(LanguageKey::LibraryTableMissing, {table_});
    } else {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // Ascending order is what RowOf's binary search and Page's merge rely on.
        if (query.exec("SELECT rowid FROM " + db_.driver()->escapeIdentifier(table_, QSqlDriver::TableName) +
                       " ORDER BY rowid")) {
            while (query.next())
                rowIds_.push_back(query.value(0).toLongLong());
        } else {
            error_ = query.lastError().text();
        }
    }
    endResetModel();
    return error_.isEmpty();
}

std::int64_t TLibraryGridModel::RowID(int row) const {
    return row >= 0 && row < rowCount() ? rowIds_[static_cast<std::size_t>(row)] : -1;
}

int TLibraryGridModel::RowOf(std::int64_t rowId) const {
    // With rowIds_ {1, 3, 7}, RowOf(3) is 1 and RowOf(4) is -1.
    const auto found = std::lower_bound(rowIds_.begin(), rowIds_.end(), rowId);
    return found != rowIds_.end() && *found == rowId ? static_cast<int>(found - rowIds_.begin()) : -1;
}

int TLibraryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rowIds_.size());
}

int TLibraryGridModel::columnCount(const QModelIndex& parent) const {
    // The extra column is the rowid; a table with no readable fields shows no columns at all, even
    // when it has rows.
    return parent.isValid() || columns_.isEmpty() ? 0 : static_cast<int>(columns_.size()) + 1;
}

QVariant TLibraryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("rowid");
    return section > 0 && section <= columns_.size() ? QVariant(columns_[section - 1]) : QVariant();
}

const TLibraryGridModel::TPage& TLibraryGridModel::Page(int row) const {
    // Pages start at multiples of kPageRows: row 300 falls in the page starting at 256.
    const int first = row - row % kPageRows;
    const auto cached = std::find_if(pages_.begin(), pages_.end(), [first](const TPage& page) { return page.first == first; });
    if (cached != pages_.end()) {
        // splice moves the hit to the front without copying it, which keeps the list in order of
        // recent use.
        pages_.splice(pages_.begin(), pages_, cached);
        return pages_.front();
    }
    TPage page{.first = first, .rows = {}};
    // The last page may be short: with 300 rows, the page at 256 holds 44.
    const int count = std::min(kPageRows, rowCount() - first);
    page.rows.resize(static_cast<std::size_t>(count));
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    query.prepare(pageSql_);
    query.addBindValue(QVariant::fromValue<qint64>(rowIds_[static_cast<std::size_t>(first)]));
    // Rows are matched by rowid: one removed meanwhile leaves its row empty.
    if (query.exec()) {
        const int columns = columnCount();
        int at = first;
        // Both sequences ascend. Held rowids that the query no longer returns are skipped, and
        // their rows stay empty. Returned rowids that are not held are passed over.
        while (query.next() && at < first + count) {
            const std::int64_t rowId = query.value(0).toLongLong();
            while (at < first + count && rowIds_[static_cast<std::size_t>(at)] < rowId)
                ++at;
            if (at < first + count && rowIds_[static_cast<std::size_t>(at)] == rowId) {
                auto& values = page.rows[static_cast<std::size_t>(at - first)];
                for (int column = 0; column < columns; ++column)
                    values.push_back(query.value(column));
                ++at;
            }
        }
    }
    pages_.push_front(std::move(page));
    // The least recently used page is dropped, so at most 8 × 128 rows are held.
    if (pages_.size() > kPagesKept)
        pages_.pop_back();
    return pages_.front();
}

QVariant TLibraryGridModel::data(const QModelIndex& index, int role) const {
    // Only the display and edit roles carry values.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TPage& page = Page(index.row());
    const auto& values = page.rows[static_cast<std::size_t>(index.row() - page.first)];
    // A row that Page left empty answers every column with an invalid value.
    return index.column() < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index.column())]
                                                            : QVariant();
}

} // namespace zor::app
