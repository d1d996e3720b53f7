#pragma once

// The starter library the build wrote, copied into a folder of the test's own
// and opened by the module; a real control; scripted message boxes and drags
// with real Qt drag events.

#include "database/DMSymbol.h"
#include "database/tests/LibraryFixture.h"
#include "language/MessageDlg.h"

#include "dragdrop/DragDropConst.h"
#include "support/ScriptedDragRunner.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlRecord>

#include <deque>
#include <map>
#include <string_view>

namespace zor::app::test {

// Answers message boxes from a queue (none: closed) and keeps their texts.
class ScriptedMessageBoxes : public IMessageBoxRunner {
public:
    std::deque<QMessageBox::StandardButton> answers;
    QStringList texts;
    QList<QMessageBox::StandardButton> defaults;
    // Runs while a box is up, as whatever the event loop would run meanwhile.
    std::function<void()> meanwhile;

    QAbstractButton* Run(QMessageBox& box) override {
        texts << box.text();
        if (meanwhile)
            meanwhile();
        defaults << box.standardButton(static_cast<QAbstractButton*>(box.defaultButton()));
        if (answers.empty())
            return nullptr;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return box.button(answer);
    }

private:
    TMessageBoxRunnerScope scope_{*this};
};

class StarterCopy {
public:
    StarterCopy() : folder_("zor_editor") {
        std::filesystem::create_directories(folder_.Path() / "Data");
        for (TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts})
            std::filesystem::copy_file(std::filesystem::path(ZOR_STARTER_DATA) / LibraryFileName(file),
                                       folder_.Path() / LibraryFileName(file));
        EXPECT_TRUE(module_.OpenDatabases());
    }
    ~StarterCopy() {
        module_.CloseDatabases();
        for (const QString& name : names_)
            QSqlDatabase::removeDatabase(name);
    }

    TDMSymbol& Module() { return module_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

    // A connection of the test's own, apart from the module's.
    QSqlDatabase Own(TLibraryFile file) {
        const QString name = "editor_test_" + QUuid::createUuid().toString(QUuid::Id128);
        names_ << name;
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString((folder_.Path() / LibraryFileName(file)).string()));
        EXPECT_TRUE(db.open());
        return db;
    }
    // Through the module's connection: its cached statements may hold a
    // read lock that another connection's write would wait on.
    void Exec(TLibraryFile file, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(module_.Database(file));
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant& value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    QByteArray Blob(TLibraryFile file, const QString& table, const QString& column, qint64 rowId) {
        QSqlQuery query(Own(file));
        query.prepare("SELECT " + column + " FROM " + table + " WHERE rowid = ?");
        query.addBindValue(rowId);
        return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray("<missing>");
    }
    // Every row by rowid, each column's value hashed together.
    std::map<qint64, QByteArray> Rows(TLibraryFile file, const QString& table) {
        std::map<qint64, QByteArray> rows;
        QSqlQuery query("SELECT rowid, * FROM " + table, Own(file));
        while (query.next()) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            for (int i = 1; i < query.record().count(); ++i)
                hash.addData(query.value(i).toByteArray() + '\x1f');
            rows[query.value(0).toLongLong()] = hash.result();
        }
        return rows;
    }

private:
    zor::test::TempFolder folder_;
    TDMSymbol module_{folder_.Path()};
    QStringList names_;
};

// Offers the formats given (MIME string and bytes) in a drag onto target,
// delivered as real Qt drag events; the drop's action.
inline Qt::DropAction DragOnto(QWidget* target, const std::map<std::string_view, QByteArray>& formats) {
    auto mime = std::make_unique<QMimeData>();
    for (const auto& [type, bytes] : formats)
        mime->setData(QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())), bytes);
    dragdrop::test::ScriptedDragRunner runner;
    runner.Target = target;
    runner.Path = {target->rect().center(), target->rect().center() + QPoint(1, 1)};
    return runner.Run(nullptr, std::move(mime), Qt::CopyAction, {});
}

} // namespace zor::app::test
