#pragma once

#include <QSqlQuery>

#include <utility>

namespace zor::app {

// An executed prepared statement, finished when it goes out of scope. A
// statement left on an unread row keeps SQLite's read lock on the file, and
// another connection's write then fails with "database is locked".
class TStatementRun {
public:
    explicit TStatementRun(QSqlQuery* query = nullptr) : query_(query) {}
    ~TStatementRun() {
        if (query_)
            query_->finish();
    }
    TStatementRun(TStatementRun&& other) noexcept : query_(std::exchange(other.query_, nullptr)) {}
    TStatementRun(const TStatementRun&) = delete;
    TStatementRun& operator=(const TStatementRun&) = delete;
    TStatementRun& operator=(TStatementRun&&) = delete;

    explicit operator bool() const { return query_ != nullptr; }
    QSqlQuery* operator->() const { return query_; }

private:
    QSqlQuery* query_;
};

} // namespace zor::app
