#include "database/LibraryConnection.h"

#include <QSqlDriver>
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
    const QByteArray lower = QString::fromUtf8(text, bytes).toLower().toUtf8();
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

bool TLibraryConnection::Open(const std::filesystem::path& path) {
    Close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        // mode=rw: a missing file fails instead of being created empty. The
        // path goes through QUrl so that '?', '#' and '%' in it stay a path.
        QString uri = QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
        db.setDatabaseName(uri + "?mode=rw");
        db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=" + QString::number(kBusyTimeoutMs));
        // A file that is not SQLite opens lazily: reading its schema finds out.
        open_ = db.open() && RegisterLower(db) && QSqlQuery("SELECT count(*) FROM sqlite_master", db).next();
    }
    if (!open_)
        Close();
    return open_;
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
