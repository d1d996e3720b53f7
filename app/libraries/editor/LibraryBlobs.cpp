/*
 * Moves element data between files, the drawing control and the library tables. ReadElementFile
 * loads a file no larger than kMaxElementFileBytes. CheckLibraryRecord and RequireLibraryRecord
 * ask the control whether the bytes form a record of the given kind. ReadLibraryBlob and
 * WriteLibraryBlob reach one blob column of one record by rowid; the statement text is built from
 * driver-escaped table and column names, and the values are bound.
 */
#include "editor/LibraryBlobs.h"

#include "language/LanguageStrings.h"

#include "dragdrop/DragPayload.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace zor::app {

namespace {

// Names cannot be bound as parameters, so the driver's escaping keeps each one a single identifier
// inside the statement text.
QString Quoted(const QSqlDatabase& db, const QString& name, QSqlDriver::IdentifierType type) {
    return db.driver()->escapeIdentifier(name, type);
}

} // namespace

QByteArray ReadElementFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TEditorError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Checked before reading, so an oversized file is refused without being loaded.
    if (file.size() > kMaxElementFileBytes)
        throw TEditorError(QStringLiteral("%1 is larger than 64 MB.").arg(path));
    // Reading one byte past the limit lets the check below catch a file that grew after size() was
    // taken.
    QByteArray bytes = file.read(kMaxElementFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw TEditorError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    if (bytes.size() > kMaxElementFileBytes)
        throw TEditorError(QStringLiteral("%1 is larger than 64 MB.").arg(path));
    return bytes;
}

std::optional<QImage> CheckLibraryRecord(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& bytes,
                                         QSize size) {
    // An element list must first split as drag elements before a picture is tried; the span views
    // the bytes in place.
    if (kind == TLibraryBlob::Elements &&
        !dragdrop::SplitDragElements({reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      static_cast<std::size_t>(bytes.size())}))
        return std::nullopt;
    return TryRenderLibraryPicture(control, kind, bytes, size);
}

void RequireLibraryRecord(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& bytes) {
    if (!control)
        throw TEditorError(QStringLiteral("No drawing is connected to check the element data."));
    // The smallest picture: only the reading matters here.
    if (!CheckLibraryRecord(control, kind, bytes, QSize(1, 1)))
        throw TEditorError(kind == TLibraryBlob::Elements
                               ? QStringLiteral("The data is not a circuit's element list.")
                               : QStringLiteral("The data is not an element record."));
}

QByteArray ReadLibraryBlob(const QSqlDatabase& db, const QString& table, const QString& column, std::int64_t rowId) {
    QSqlQuery query(db);
    if (!query.prepare("SELECT " + Quoted(db, column, QSqlDriver::FieldName) + " FROM " +
                       Quoted(db, table, QSqlDriver::TableName) + " WHERE rowid = ?"))
        return {};
    query.addBindValue(QVariant::fromValue<qint64>(rowId));
    // A failed statement and a missing row both give an empty result, as a null value does.
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toByteArray();
}

void WriteLibraryBlob(const QSqlDatabase& db, const QString& table, const QString& column, std::int64_t rowId,
                      const QByteArray& bytes) {
    // transaction() and commit() are not const, so a copy of the handle is used; it refers to the
    // same connection.
    QSqlDatabase connection = db;
    if (!connection.transaction())
        throw TEditorError(connection.lastError().text());
    QSqlQuery query(connection);
    bool ok = query.prepare("UPDATE " + Quoted(db, table, QSqlDriver::TableName) + " SET " +
                            Quoted(db, column, QSqlDriver::FieldName) + " = ? WHERE rowid = ?");
    if (ok) {
        // A null array is bound as an empty, non-null one.
        query.addBindValue(bytes.isNull() ? QByteArray("") : bytes);
        query.addBindValue(QVariant::fromValue<qint64>(rowId));
        ok = query.exec();
    }
    QString error = query.lastError().text();
    // No changed row means the rowid no longer exists, and the write counts as failed.
    if (ok && query.numRowsAffected() != 1) {
        ok = false;
        error = LanguageMessage(LanguageKey::LibraryRecordGone, {});
    }
    // Ends the statement before the transaction is committed or rolled back.
    query.finish();
    if (ok && !connection.commit()) {
        ok = false;
        error = connection.lastError().text();
    }
    // Any failed step rolls back, so the record keeps its old bytes and the caller gets the error
    // text.
    if (!ok) {
        connection.rollback();
        throw TEditorError(error);
    }
}

} // namespace zor::app
