#pragma once

// Small library files written from the schema in a folder of the test's own,
// rows put in through a connection of the test's own, and element data made
// by a real control (copied to the clipboard, as a user copies elements).

#include "database/LibrarySchema.h"

#include "TempFolder.h"
#include "TestControlHost.h"

#include "com/CreateInstance.h"
#include "host/VecdraftHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zor::app::test {

class LibraryFolder {
public:
    explicit LibraryFolder(const char* name) : folder_(name) {
        std::filesystem::create_directories(folder_.Path() / "Data");
        for (TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts}) {
            QString error;
            EXPECT_TRUE(CreateLibraryFile(Path(file), file, &error)) << error.toStdString();
        }
    }
    ~LibraryFolder() {
        for (const auto& [file, name] : names_)
            QSqlDatabase::removeDatabase(name);
    }

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path Path(TLibraryFile file) const { return folder_.Path() / LibraryFileName(file); }

    // Runs sql with values bound in order; the test fails on an error.
    void Exec(TLibraryFile file, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(Database(file));
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString() << ": " << sql.toStdString();
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << ": " << sql.toStdString();
    }
    long long Count(TLibraryFile file, const QString& table) {
        QSqlQuery query("SELECT count(*) FROM " + table, Database(file));
        return query.next() ? query.value(0).toLongLong() : -1;
    }
    QSqlDatabase Database(TLibraryFile file) {
        auto found = names_.find(file);
        if (found == names_.end()) {
            found = names_.emplace(file, "test_" + QUuid::createUuid().toString(QUuid::Id128)).first;
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", found->second);
            db.setDatabaseName(QString::fromStdString(Path(file).string()));
            EXPECT_TRUE(db.open());
        }
        return QSqlDatabase::database(found->second);
    }

private:
    zor::test::TempFolder folder_;
    std::map<TLibraryFile, QString> names_;
};

// A real control, created at once, that also makes element data.
class ControlHost : public TestControlHost {
public:
    ControlHost() : TestControlHost("zor_library_control") { Create(); }

    // Element data as the control copies it: an Elements record of the
    // drawing's elements after sockets at the given points were drawn.
    QByteArray ElementsOf(const std::vector<vecdraft::TxCADPoint>& sockets) {
        Control()->New();
        for (const vecdraft::TxCADPoint& at : sockets) {
            com::ComPtr<vecdraft::IElement> element;
            EXPECT_EQ(Control()->DrawConnectorSocket(at, element.Put()), com::S_OK);
        }
        EXPECT_EQ(Control()->SelectAll(), com::S_OK);
        EXPECT_EQ(Control()->Copy(), com::S_OK);
        return QGuiApplication::clipboard()->mimeData()->data("application/x-zor-cad-elements");
    }
    // A circuit's data: an Elements record and the 24-byte drag point.
    QByteArray Circuit() { return ElementsOf({{10, 10, 0}, {30, 20, 0}}) + QByteArray(24, '\0'); }
    // One element as a Templet record: its GUID and version, then the tree
    // the Elements record holds after its GUID, version and count.
    QByteArray Templet() {
        static const unsigned char guid[16] = {0x68, 0x2A, 0xC5, 0x7A, 0xBE, 0xCB, 0xD5, 0x47,
                                               0x8D, 0xCD, 0x20, 0xFD, 0x56, 0xB1, 0xD0, 0x92};
        const QByteArray elements = ElementsOf({{20, 20, 0}});
        return QByteArray(reinterpret_cast<const char*>(guid), 16) + QByteArray("\x01\0\0\0", 4) + elements.mid(24);
    }
};

} // namespace zor::app::test
