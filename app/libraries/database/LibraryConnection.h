#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <filesystem>

namespace zor::app {

// What a file has seen since it was opened: the commits of other connections
// and the rows this one changed. Equal stamps mean the contents are unchanged.
struct TChangeStamp {
    std::int64_t others = -1;
    std::int64_t own = -1;
    bool IsValid() const { return others >= 0 && own >= 0; }
    bool operator==(const TChangeStamp&) const = default;
};

// One library file held open under a connection name of its own. The file
// must exist: opening never creates one. Waits for another program's write
// instead of failing at once, and compares text through a Unicode lower().
class TLibraryConnection {
public:
    explicit TLibraryConnection(QString name) : name_(std::move(name)) {}
    ~TLibraryConnection() { Close(); }
    TLibraryConnection(const TLibraryConnection&) = delete;
    TLibraryConnection& operator=(const TLibraryConnection&) = delete;

    // Opens path read-write; false (and closed) when it is missing or not a
    // library file that SQLite can read.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return open_; }
    QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

    // The prepared statement of sql, made once per connection and reused;
    // null when closed or when it does not prepare (a missing table or column).
    QSqlQuery* Prepared(const QString& sql);
    // Invalid when closed, inside a transaction of this connection, or when
    // SQLite cannot tell.
    TChangeStamp ChangeStamp();

    static constexpr int kBusyTimeoutMs = 5000;

private:
    QString name_;
    bool open_ = false;
    QHash<QString, QSqlQuery> statements_;
};

} // namespace zor::app
