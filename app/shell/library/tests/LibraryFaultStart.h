/*
 * Fixture that breaks one library file at a time and runs the program's real start against it.
 * Each case copies the pristine Data folder afresh, then applies its fault or, when it has none,
 * holds the file locked through TLibraryWriter. The message box answer is scripted before
 * TStartSequence runs. The start opens the database through OpenWaitingBriefly. The checks then
 * cover the single message, whether the failing library serves, the other libraries, and what lies
 * in the file's place and beside it. The window is closed before the next case.
 */
#pragma once

// Each way a library file of the data folder can fail the programs' start, run
// through the real start sequence of the program the test is linked with:
// the main window comes up, one message names the file and its cause, and the
// starter library taken back serves at once.

#include "FrmMain.h"
#include "LibraryPanes.h"
#include "ShellFixture.h"
#include "StartSequence.h"

#include "ProcessStateScope.h"

#include "database/DMSymbol.h"
#include "language/LanguageStrings.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QUuid>

#include <functional>
#include <memory>

namespace zor::app::test {

// Another program that holds a library file locked while it writes.
class TLibraryWriter {
public:
    // A fresh UUID names the connection, so writers never share a connection and removeDatabase
    // affects only this one.
    explicit TLibraryWriter(const fs::path& file) : name_(QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(QString::fromStdString(file.string()));
        // BEGIN EXCLUSIVE holds the file's lock until the destructor rolls back.
        EXPECT_TRUE(db.open() && QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), db).isActive());
    }
    ~TLibraryWriter() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_);
            QSqlQuery(QStringLiteral("ROLLBACK"), db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    // A copy would roll back, close and remove the same named connection twice.
    TLibraryWriter(const TLibraryWriter&) = delete;
    TLibraryWriter& operator=(const TLibraryWriter&) = delete;

private:
    QString name_;
};

class LibraryFaultStartTest : public ShellTest {
protected:
    // The start sets the language and reads its texts for the whole process.
    zor::test::ValueScope<QString> language_{GLanguageName, GLanguageName};
    zor::test::ValueScope<QString> title_{GMainTitle, GMainTitle};

    // The program's own module, waiting briefly for a locked file.
    static std::unique_ptr<ISymbolDatabase> OpenWaitingBriefly(const fs::path& folder) {
        // 300 is the wait handed to OpenSymbolDatabase. The locked case expects it to run out
        // while the writer holds the lock.
        return OpenSymbolDatabase(folder, 300);
    }
    // Both paths append the same relative name, so after the folder copy in RunCases,
    // Library(file) is a copy of Pristine(file).
    static fs::path Pristine(TLibraryFile file) { return fs::path(ZOR_PRISTINE_FOLDER) / LibraryFileName(file); }
    fs::path Library(TLibraryFile file) const { return Home() / LibraryFileName(file); }

    // Whether the module lists any class nodes from file. Parts leaves the switch, so any value
    // outside the three is checked as Parts.
    static bool Serves(TDMSymbol& module, TLibraryFile file) {
        switch (file) {
        case TLibraryFile::Symbol:
            return !module.SymbolClassNodes().empty();
        case TLibraryFile::Circuit:
            return !module.CircuitClassNodes().empty();
        case TLibraryFile::Parts:
            break;
        }
        return !module.PartClassNodes().empty();
    }

    void RunCases() {
        const auto damageBytes = [](const fs::path& file) {
            // The first page's tree after the file header, as a failing disk leaves it.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(100);
            out << std::string(400, '\xff');
        };
        struct Case {
            const char* name;
            TLibraryFile file;
            std::function<void(const fs::path&)> fault;
            QString cause; // what the message says after the file's path
            // With NoButton no answer is scripted, and the message must not offer the starter
            // library.
            QMessageBox::StandardButton answer; // NoButton: nothing is offered
        } const cases[] = {
            {"missing", TLibraryFile::Circuit, [](const fs::path& file) { fs::remove(file); }, " is missing",
             QMessageBox::Yes},
            {"damaged bytes", TLibraryFile::Symbol, damageBytes, " is damaged", QMessageBox::Yes},
            {"damaged bytes, the offer declined", TLibraryFile::Parts, damageBytes, " is damaged", QMessageBox::No},
            {"0 bytes", TLibraryFile::Symbol,
             [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc); },
             " is damaged (the file is empty)", QMessageBox::Yes},
            {"a folder", TLibraryFile::Parts,
             [](const fs::path& file) {
                 fs::remove(file);
                 fs::create_directories(file / "inside");
             },
             " is a folder", QMessageBox::Yes},
            {"a dangling link", TLibraryFile::Symbol,
             [](const fs::path& file) {
                 fs::remove(file);
                 // The link points at gone.sqlite, which the folder copy does not create.
                 fs::create_symlink(file.parent_path() / "gone.sqlite", file);
             },
             " is a link to " + QString::fromStdString((Home() / "Data" / "gone.sqlite").string()),
             QMessageBox::Yes},
            {"locked by another program beyond the wait", TLibraryFile::Symbol, {}, " is in use",
             QMessageBox::NoButton},
        };
        // Written once before the loop, so every start reads the same settings.
        WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh copy for each case keeps one case's damage or restore from reaching the
            // next.
            fs::remove_all(Home() / "Data");
            fs::copy(fs::path(ZOR_PRISTINE_FOLDER) / "Data", Home() / "Data");
            const fs::path library = Library(c.file);
            std::unique_ptr<TLibraryWriter> writer;
            if (c.fault)
                c.fault(library);
            else
                writer = std::make_unique<TLibraryWriter>(library);
            // Contents before the start. The value is empty when the path is not a regular file:
            // missing, a folder, or a dangling link, since is_regular_file follows links.
            const std::string before = fs::is_regular_file(library) ? zor::test::FileText(library) : std::string();
            // Texts and answers left from the previous case are cleared.
            messages.texts.clear();
            messages.answers.clear();
            if (c.answer != QMessageBox::NoButton)
                messages.answers.push_back(c.answer);

            TStartSequence start({.dataFolder = Home(),
                                  .arguments = {},
                                  .updates = nullptr,
                                  .openDatabase = &OpenWaitingBriefly,
                                  .registry = nullptr,
                                  .pristineFolder = ZOR_PRISTINE_FOLDER});
            ASSERT_EQ(start.Start(), std::nullopt) << "the program did not come up";
            // The lock is released only after the start has met it.
            writer.reset();
            TFrmMain& main = *start.Main();
            EXPECT_TRUE(main.isVisible());
            // Exactly one message, whatever the fault.
            ASSERT_EQ(messages.texts.size(), 1u) << messages.texts.join(u'\n').toStdString();
            const QString& text = messages.texts[0];
            EXPECT_TRUE(text.contains(QString::fromStdString(library.string()) + c.cause)) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("damaged")), c.cause.contains(QStringLiteral("damaged")))
                << text.toStdString();
            // The starter library is mentioned exactly when an answer is scripted, so the locked
            // case gets no offer.
            EXPECT_EQ(text.contains(QStringLiteral("starter library")), c.answer != QMessageBox::NoButton)
                << text.toStdString();

            TDMSymbol& module = *main.DMSymbol();
            // Only Yes restores the file. With No or no offer, the failing library serves nothing,
            // while every other library still serves.
            const bool restored = c.answer == QMessageBox::Yes;
            EXPECT_EQ(Serves(module, c.file), restored);
            for (const TLibraryFile other : kLibraryFiles) {
                if (other != c.file) {
                    EXPECT_TRUE(Serves(module, other)) << "file " << int(other);
                }
            }
            // symlink_status counts a set-aside link even when it dangles.
            const fs::path aside = fs::path(library) += ".set-aside";
            if (restored) {
                EXPECT_TRUE(module.Failures().empty());
                EXPECT_EQ(zor::test::FileText(library), zor::test::FileText(Pristine(c.file)));
                // Nothing is lost: what was in the file's place is kept beside it.
                EXPECT_EQ(fs::exists(fs::symlink_status(aside)), c.file != TLibraryFile::Circuit);
                // Only a regular file is compared with its earlier bytes. A folder or link set
                // aside is not compared.
                if (fs::is_regular_file(aside)) {
                    EXPECT_EQ(zor::test::FileText(aside), before);
                }
            } else {
                // Without a restore nothing is set aside, and the library's contents stay as they
                // were.
                EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
                EXPECT_EQ(fs::is_regular_file(library) ? zor::test::FileText(library) : std::string(), before);
            }
            if (c.file == TLibraryFile::Symbol) {
                // The symbol tree fills only when the symbol library was restored.
                EXPECT_EQ(main.LibraryPanes()->TreeView1->topLevelItemCount() > 0, restored);
            }
            main.close();
            // Processing events lets the close finish before the next case copies over
            // Home()/Data.
            QCoreApplication::processEvents();
        }
    }
};

} // namespace zor::app::test
