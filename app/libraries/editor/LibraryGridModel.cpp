#include "editor/LibraryGridModel.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zor::app {

bool TLibraryGridModel::Open(const QSqlDatabase& db, const QString& table) {
    db_ = db;
    sql_.clear();
    const QSqlRecord columns = db.isOpen() ? db.record(table) : QSqlRecord();
    if (columns.isEmpty()) {
        clear();
        return false;
    }
    QSqlDriver* driver = db.driver();
    QStringList select{QStringLiteral("rowid AS _rowid_")};
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = driver->escapeIdentifier(columns.fieldName(i), QSqlDriver::FieldName);
        if (columns.field(i).metaType().id() == QMetaType::QByteArray)
            select << QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE '(BLOB)' END AS %1").arg(name);
        else
            select << name;
    }
    sql_ = "SELECT " + select.join(", ") + " FROM " + driver->escapeIdentifier(table, QSqlDriver::TableName) +
           " ORDER BY rowid";
    return Refresh();
}

bool TLibraryGridModel::Refresh() {
    if (sql_.isEmpty())
        return false;
    setQuery(QSqlQuery(sql_, db_));
    return !lastError().isValid();
}

std::int64_t TLibraryGridModel::RowID(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return record(row).value(0).toLongLong();
}

int TLibraryGridModel::RowOf(std::int64_t rowId) {
    // Rows come in rowid order: stop reading once past it.
    for (int row = 0;; ++row) {
        while (row >= rowCount() && canFetchMore())
            fetchMore();
        if (row >= rowCount())
            return -1;
        const std::int64_t at = RowID(row);
        if (at == rowId)
            return row;
        if (at > rowId)
            return -1;
    }
}

} // namespace zor::app
