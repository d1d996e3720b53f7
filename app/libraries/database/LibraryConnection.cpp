#include "database/LibraryConnection.h"
#include "database/SearchFold.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

namespace zor::app {

namespace {

// SQLite's own lower() folds ASCII only; a name search must also find "Ventil"
// typed "VENTIL" and Cyrillic names in the other case.
void UnicodeLower(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray lower = SearchFold(QString::fromUtf8(text, bytes)).toUtf8();
    sqlite3_result_text(context, lower.constData(), static_cast<int>(lower.size()), SQLITE_TRANSIENT);
}

sqlite3* RawHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool RegisterLower(const QSqlDatabase& db) {
    sqlite3* raw = RawHandle(db);
    return raw && sqlite3_create_function_v2(raw, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                             &UnicodeLower, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

bool TLibraryConnection::Refuse(TLibraryFault fault, QString detail) {
    Close();
    fault_ = fault;
    faultDetail_ = std::move(detail);
    return false;
}

bool TLibraryConnection::Open(const std::filesystem::path& path, const QStringList& tables) {
    namespace fs = std::filesystem;
    Close();
    fault_ = TLibraryFault::None;
    faultDetail_.clear();
    std::error_code error;
    const fs::file_status entry = fs::symlink_status(path, error);
    if (entry.type() == fs::file_type::not_found)
        return Refuse(TLibraryFault::Missing);
    if (error)
        return Refuse(TLibraryFault::Unreadable, QString::fromStdString(error.message()));
    // SQLite would follow a link to nothing and report only that it cannot open.
    const fs::file_status target = fs::status(path, error);
    if (!fs::exists(target))
        return fs::is_symlink(entry) ? Refuse(TLibraryFault::DanglingLink)
                                     : Refuse(TLibraryFault::Unreadable, QString::fromStdString(error.message()));
    if (!fs::is_regular_file(target))
        return Refuse(TLibraryFault::NotAFile);
    // SQLite takes an empty file for an empty database.
    if (fs::file_size(path, error) == 0 && !error)
        return Refuse(TLibraryFault::Damaged, QStringLiteral("the file is empty"));
    return OpenSqlite(path, tables);
}

bool TLibraryConnection::OpenSqlite(const std::filesystem::path& path, const QStringList& tables) {
    QSqlError error;
    QString missing;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        // mode=rw: a missing file fails instead of being created empty. The
        // path goes through QUrl so that '?', '#' and '%' in it stay a path.
        QString uri = QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
        db.setDatabaseName(uri + "?mode=rw");
        db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=" + QString::number(busyTimeoutMs_));
        if (!db.open()) {
            error = db.lastError();
        } else if (!RegisterLower(db)) {
            error = QSqlError(QString(), QStringLiteral("SQLite's functions cannot be reached"),
                              QSqlError::ConnectionError);
        } else {
            // A file that is not SQLite opens lazily: reading its schema finds out.
            QSqlQuery query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), db);
            QStringList present;
            while (query.next())
                present << query.value(0).toString();
            error = query.lastError();
            for (const QString& table : tables)
                if (!error.isValid() && missing.isEmpty() && !present.contains(table, Qt::CaseInsensitive))
                    missing = table;
        }
    }
    if (error.isValid()) {
        // The primary result code, also when SQLite gives an extended one.
        switch (error.nativeErrorCode().toInt() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Refuse(
                TLibraryFault::Busy,
                QStringLiteral("another program has held it locked for more than %1 s").arg(busyTimeoutMs_ / 1000.0));
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Refuse(TLibraryFault::Damaged, error.databaseText());
        default:
            return Refuse(TLibraryFault::Unreadable, error.databaseText());
        }
    }
    if (!missing.isEmpty())
        return Refuse(TLibraryFault::Damaged, QStringLiteral("it holds no table %1").arg(missing));
    open_ = true;
    return true;
}

void TLibraryConnection::Close() {
    statements_.clear();
    open_ = false;
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
}

QSqlQuery* TLibraryConnection::Prepared(const QString& sql) {
    if (!open_)
        return nullptr;
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        QSqlQuery query(Database());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return nullptr;
        found = statements_.insert(sql, std::move(query));
    }
    found->finish();
    return &*found;
}

TChangeStamp TLibraryConnection::ChangeStamp() {
    sqlite3* raw = open_ ? RawHandle(Database()) : nullptr;
    // Inside a transaction of this connection the rows may yet be rolled back,
    // which no counter shows.
    if (raw && !sqlite3_get_autocommit(raw))
        return {};
    QSqlQuery* version = raw ? Prepared(QStringLiteral("PRAGMA data_version")) : nullptr;
    if (!version || !version->exec() || !version->next())
        return {};
    TChangeStamp stamp{.others = version->value(0).toLongLong(), .own = sqlite3_total_changes64(raw)};
    version->finish();
    return stamp;
}

} // namespace zor::app
