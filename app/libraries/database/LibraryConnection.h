#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>

namespace zor::app {

// Why a library file is not open.
enum class TLibraryFault {
    None,
    Missing,      // nothing of that name
    DanglingLink, // a link to nothing
    NotAFile,     // a folder, or another kind of entry that is no file
    Damaged,      // empty, not SQLite, or without the tables a library holds
    Busy,         // another program held it locked for longer than the wait
    Unreadable,   // anything else SQLite refuses, such as a file it may not read
};

// What a file has seen since it was opened: the commits of other connections
// and the rows this one changed. Equal stamps mean the contents are unchanged.
struct TChangeStamp {
    std::int64_t others = -1;
    std::int64_t own = -1;
    bool IsValid() const { return others >= 0 && own >= 0; }
    bool operator==(const TChangeStamp&) const = default;
};

// One library file held open under a connection name of its own. The file
// must exist: opening never creates one. Waits busyTimeoutMs for another
// program's write instead of failing at once, and compares text through a
// Unicode lower().
class TLibraryConnection {
public:
    static constexpr int kBusyTimeoutMs = 5000;

    explicit TLibraryConnection(QString name, int busyTimeoutMs = kBusyTimeoutMs)
        : name_(std::move(name)), busyTimeoutMs_(busyTimeoutMs) {}
    ~TLibraryConnection() { Close(); }
    TLibraryConnection(const TLibraryConnection&) = delete;
    TLibraryConnection& operator=(const TLibraryConnection&) = delete;

    // Opens path read-write; false (and closed, with the fault and its
    // detail kept) when it is missing, no file, not SQLite, without one of
    // tables, or held by another program beyond the wait.
    bool Open(const std::filesystem::path& path, const QStringList& tables);
    void Close();
    // Closes the file for a fault found beyond Open; answers false.
    bool Refuse(TLibraryFault fault, QString detail = {});
    TLibraryFault Fault() const { return fault_; }
    // SQLite's words, what is missing or how long it waited; may be empty.
    const QString& FaultDetail() const { return faultDetail_; }
    int BusyTimeoutMs() const { return busyTimeoutMs_; }
    bool IsOpen() const { return open_; }
    QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

    // The prepared statement of sql, made once per connection and reused;
    // null when closed or when it does not prepare (a missing table or column).
    QSqlQuery* Prepared(const QString& sql);
    // Invalid when closed, inside a transaction of this connection, or when
    // SQLite cannot tell.
    TChangeStamp ChangeStamp();

private:
    bool OpenSqlite(const std::filesystem::path& path, const QStringList& tables);

    QString name_;
    int busyTimeoutMs_;
    bool open_ = false;
    TLibraryFault fault_ = TLibraryFault::None;
    QString faultDetail_;
    QHash<QString, QSqlQuery> statements_;
};

} // namespace zor::app
