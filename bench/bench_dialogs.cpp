// The dialogs of app/libraries/dialogs: creating and translating all of them;
// showing the symbol dialog with 200 property rows for a symbol linked to
// 5,000 models in 100 series; opening the parts-list dialog with 300 columns.
#include "database/DMSymbol.h"
#include "database/LibrarySchema.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/LayerAndBackground.h"
#include "dialogs/PartList.h"
#include "dialogs/SeletElement.h"
#include "dialogs/ShapInfo.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zor::app;

namespace {

// The application is made once, on the first call from any benchmark; argc and argv are static
// because QApplication keeps referring to them for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_dialogs";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_CreateAndTranslateAllDialogs(benchmark::State& state) {
    App();
    // The language folder and the English "Property" strings are set before the loop, so each
    // iteration times only making the forms and freeing them.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    GLanguageName = "English";
    LoadLanguageStrings(GLanguageName, "Property");
    const QTemporaryDir folder;
    const TVersion version(folder.path().toStdString());
    for (auto _ : state) {
        // Declared before the array so that it is destroyed after it: the symbol dialog holds a
        // pointer to it.
        std::unique_ptr<TFrmChangeModel> changeModel(CreateForm<TFrmChangeModel>(nullptr));
        std::unique_ptr<QWidget> dialogs[] = {
            std::unique_ptr<QWidget>(CreateForm<TfrmLayerAndBackground>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmShapeProperty>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmTextProperty>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmImageProperty>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmSymbolProperty>(changeModel.get())),
            std::unique_ptr<QWidget>(CreateForm<TFrmSeletElement>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmCheckMessage>()),
            std::unique_ptr<QWidget>(CreateForm<TFrmPartList>()),
            std::make_unique<TAboutBox>(version),
            std::make_unique<TFrmShapInfo>(),
        };
        // All ten forms are freed at the end of each iteration, so their destruction is timed
        // along with their creation.
        benchmark::DoNotOptimize(dialogs);
    }
}
BENCHMARK(BM_CreateAndTranslateAllDialogs)->Unit(benchmark::kMillisecond);

void BM_SymbolDialogShow(benchmark::State& state) {
    App();
    const QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / "Data");
    // Creates the symbol, circuit and parts library files. Their errors are not checked here.
    for (TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts}) {
        QString error;
        CreateLibraryFile(folder / LibraryFileName(file), file, &error);
    }
    {
        // A named connection keeps the fill off the default connection. The block ends before the
        // removeDatabase call, so db and q no longer exist when the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_fill");
        db.setDatabaseName(QString::fromStdString((folder / LibraryFileName(TLibraryFile::Symbol)).string()));
        db.open();
        // One transaction for all 5,100 inserts, so SQLite commits once instead of once per row.
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO SERIES_DB (SERIES_ID, SERIES_NAME) VALUES (?, ?)");
        for (int s = 0; s < 100; ++s) {
            // The series number is zero-padded to three digits, for example 7 becomes "S007".
            q.addBindValue(QString("S%1").arg(s, 3, 10, QChar('0')));
            q.addBindValue(QString("Series %1").arg(s, 3, 10, QChar('0')));
            q.exec();
        }
        q.prepare("INSERT INTO MODEL_DB VALUES (?, ?, ?, 'SYM1', 1, 1, 1, 1, 1)");
        for (int i = 0; i < 5000; ++i) {
            q.addBindValue(i + 1);
            // Model i goes to series i % 100, so each of the 100 series gets 50 models. For
            // example, i = 1234 gives id 1235, series S034 and name MX-01234, all on SYM1.
            q.addBindValue(QString("S%1").arg(i % 100, 3, 10, QChar('0')));
            q.addBindValue(QString("MX-%1").arg(i, 5, 10, QChar('0')));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench_fill");
    const TVersion version(folder);
    TDMSymbol library(folder, &version);
    library.OpenDatabases();
    std::unique_ptr<TFrmChangeModel> changeModel(CreateForm<TFrmChangeModel>(&library));
    std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(changeModel.get()));
    dialog->SymbolID = "SYM1";
    // Rows 1 to 200 are filled below. Row 0 is left as it is, which gives the 200 property rows.
    dialog->SgValue->SetRowCount(201);
    for (int row = 1; row <= 200; ++row) {
        dialog->SgValue->SetCell(0, row, QString("Property %1").arg(row));
        dialog->SgValue->SetCell(1, row, QString("Value of property %1").arg(row));
        dialog->SgValue->SetCell(2, row, "1");
    }
    for (auto _ : state) {
        dialog->show();
        // Runs the events that the show posted, so the dialog's first layout and paint fall inside
        // the timed loop.
        QApplication::processEvents();
        dialog->hide();
    }
    // The number of series the change-model combo holds; after the fill it shows how many of the
    // 100 reached the dialog.
    state.counters["series"] = changeModel->CmbSeries->count();
}
BENCHMARK(BM_SymbolDialogShow)->Unit(benchmark::kMillisecond);

void BM_PartListOpen300Columns(benchmark::State& state) {
    App();
    std::unique_ptr<TFrmPartList> dialog(CreateForm<TFrmPartList>());
    QStringList added, deleted, renamed, readOnly;
    // Each iteration rebuilds the list, so the fill of 300 items is timed along with the show.
    for (auto _ : state) {
        dialog->SetNames({&added, &deleted, &renamed, &readOnly});
        // clear deletes the previous iteration's items, so the list holds exactly 300 each time.
        dialog->CheckListBox1->clear();
        for (int i = 0; i < 300; ++i) {
            auto* item = new QListWidgetItem(QString("Column %1").arg(i), dialog->CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Odd rows are checked and even rows are not: 150 of each.
            item->setCheckState(i % 2 ? Qt::Checked : Qt::Unchecked);
        }
        dialog->show();
        QApplication::processEvents();
        dialog->hide();
    }
}
BENCHMARK(BM_PartListOpen300Columns)->Unit(benchmark::kMillisecond);

} // namespace
