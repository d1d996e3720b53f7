#pragma once

#include "database/LibraryPicture.h"

#include <QByteArray>
#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// A failure the editors show the user as it stands.
class TEditorError : public std::runtime_error {
public:
    explicit TEditorError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Element data files larger than this are refused unread.
inline constexpr qint64 kMaxElementFileBytes = 64LL * 1024 * 1024;

// The whole file; raises TEditorError naming the file when it cannot be read
// or is larger than kMaxElementFileBytes.
QByteArray ReadElementFile(const QString& path);

// The preview of bytes as a record of kind, when the control reads them as
// one; none otherwise, and always none without a control. Circuit data must
// also end with a finite drag point.
std::optional<QImage> CheckLibraryRecord(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& bytes,
                                         QSize size);
// CheckLibraryRecord, raising TEditorError when the bytes are no such record.
void RequireLibraryRecord(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& bytes);

// One blob of a record by rowid; empty for a missing record or a null value.
// table and column are the caller's fixed names.
QByteArray ReadLibraryBlob(const QSqlDatabase& db, const QString& table, const QString& column, std::int64_t rowId);
// Replaces one blob of the record by rowid in a transaction of its own, so a
// reader sees the old bytes or the new, never a mix; raises TEditorError when
// the record is gone or the write fails, leaving the record as it was.
void WriteLibraryBlob(const QSqlDatabase& db, const QString& table, const QString& column, std::int64_t rowId,
                      const QByteArray& bytes);

} // namespace zor::app
