#pragma once

// A shown main window over a copy of the starter library with rows of the
// test's own, and drags delivered with real Qt drag events.

#include "DrawingWindowFixture.h"
#include "LibraryPanes.h"
#include "ScriptedDragRunner.h"

#include "database/DMSymbol.h"
#include "grid/StringGrid.h"

#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QUuid>

namespace zor::app::test {

class LibraryPanesTest : public DrawingWindowTest {
protected:
    LibraryPanesTest() {
        fs::create_directories(Home() / "Data");
        for (const char* file : {"SymbolDB.sqlite", "CircuitLib.sqlite", "PartsLib.sqlite"})
            fs::copy_file(fs::path(ZOR_PRISTINE_FOLDER) / "Data" / file, Home() / "Data" / file);
    }

    // Runs statements on the symbol file through a connection of the test's own.
    QString Sql(const QStringList& statements, const QVariantList& values = {}) const {
        const QString name = QUuid::createUuid().toString(QUuid::Id128);
        QString answer;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QString::fromStdString((Home() / "Data" / "SymbolDB.sqlite").string()));
            EXPECT_TRUE(db.open());
            for (const QString& sql : statements) {
                QSqlQuery query(db);
                EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
                for (int i = 0; i < values.size() && sql.contains(QLatin1Char('?')); ++i)
                    query.bindValue(i, values[i]);
                EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << ": " << sql.toStdString();
                if (query.next())
                    answer = query.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return answer;
    }
    void AddModel(const QString& series, const QString& model, const QString& link) const {
        Sql({QStringLiteral("INSERT INTO MODEL_DB (SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA, AREA1, AREA2, AREA3, "
                            "AREA4) VALUES (?, ?, ?, 1, 1, 1, 1, 1)")},
            {series, model, link});
    }

    // The main window shown over the library.
    std::unique_ptr<TFrmMain> ShownWithLibrary() {
        EXPECT_TRUE(database_.OpenDatabases());
        auto main = Main();
        main->SetDMSymbol(&database_);
        main->show();
        Idle();
        return main;
    }
    static TLibraryPanes& Panes(TFrmMain& main) { return *main.LibraryPanes(); }
    static QTreeWidgetItem* Node(QTreeWidget* tree, const QVariant& data) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole) == data && (*it)->childCount() == 0)
                return *it;
        return nullptr;
    }
    static QStringList Column0(const TStringGrid& grid) {
        QStringList cells;
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
            cells << grid.Cell(0, row);
        return cells;
    }
    // A runner that drops at the centre of window's view.
    std::shared_ptr<dragdrop::test::ScriptedDragRunner> RunnerInto(TFrmDrawCAD& window) {
        auto runner = std::make_shared<dragdrop::test::ScriptedDragRunner>();
        QWidget* view = window.Host().View();
        runner->Target = view;
        const QPoint centre = view->rect().center();
        runner->Path = {centre - QPoint(20, 10), centre};
        return runner;
    }

    // Where ZOR_SCREENSHOTS names a folder, the window is saved there to be looked at.
    static void SaveShot(QWidget& window, const char* name) {
        const QByteArray folder = qgetenv("ZOR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name) + ".png"));
        }
    }

    TDMSymbol database_{Home()};
};

} // namespace zor::app::test
