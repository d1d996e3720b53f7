/*
 * Builds each library file's schema as SQL text, with the per-language column names produced by
 * one loop over the language list. The tables a file must hold are read back from those same
 * statements. The creator runs the statements on a fresh file under a connection name of its own.
 */
#include "database/LibrarySchema.h"

#include "language/LanguageKeys.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace zor::app {

namespace {

// The name columns of every language: "<prefix><L><suffix> TEXT COLLATE NOCASE".
QString LanguageColumns(const QString& prefix, const QString& suffix = {}) {
    QStringList columns;
    // Each language adds one column, so a language spelled English with prefix NAME_ALL_ and
    // suffix _1 gives "NAME_ALL_English_1 TEXT COLLATE NOCASE"; the columns are joined with
    // commas.
    for (const QString& language : LibraryLanguages())
        columns << prefix + language + suffix + " TEXT COLLATE NOCASE";
    return columns.join(", ");
}

QString ClassColumns() {
    // Three name columns per language, one for each class level, follow id and CLASS_ID; the
    // symbol and parts CLASS_DB tables share this layout.
    return "id INTEGER, CLASS_ID TEXT COLLATE NOCASE, " + LanguageColumns("NAME_ALL_", "_1") + ", " +
           LanguageColumns("NAME_ALL_", "_2") + ", " + LanguageColumns("NAME_ALL_", "_3");
}

} // namespace

std::filesystem::path LibraryFileName(TLibraryFile file) {
    switch (file) {
    case TLibraryFile::Symbol:
        return "Data/SymbolDB.sqlite";
    case TLibraryFile::Circuit:
        return "Data/CircuitLib.sqlite";
    case TLibraryFile::Parts:
        // Parts falls out of the switch to the return below, which also covers any value outside
        // the enum, so every path returns a file name.
        break;
    }
    return "Data/PartsLib.sqlite";
}

const QStringList& LibraryLanguages() {
    // Built on the first call from kLanguageNames and then shared; a function-local static is
    // initialised once, even across threads.
    static const QStringList languages = [] {
        QStringList list;
        for (std::string_view name : kLanguageNames)
            list << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        return list;
    }();
    return languages;
}

QString LibraryLanguage(const QString& name) {
    for (const QString& language : LibraryLanguages())
        if (language.compare(name, Qt::CaseInsensitive) == 0)
            return language;
    // An unknown name falls back to English rather than failing.
    return "English";
}

QStringList LibrarySchemaStatements(TLibraryFile file) {
    // A file replaced by an update must never meet a stale write-ahead log.
    QStringList s{"PRAGMA journal_mode=DELETE"};
    switch (file) {
    case TLibraryFile::Symbol:
        s << "CREATE TABLE CLASS_DB (" + ClassColumns() + ")"
          << "CREATE INDEX CLASS_DB_id ON CLASS_DB (id)"
          << "CREATE TABLE SYMBOL_DB (ID INTEGER PRIMARY KEY, SYMBOL_ID TEXT COLLATE NOCASE, " +
                 LanguageColumns("NAME_ALL_") + ", " + LanguageColumns("name_add_") +
                 ", NAME_ADD TEXT COLLATE NOCASE, CODE_ALL_English TEXT COLLATE NOCASE, SYMBOL_IMAGE BLOB, "
                 "SYMBOL_DATA BLOB)"
          << "CREATE INDEX SYMBOL_DB_SYMBOL_ID ON SYMBOL_DB (SYMBOL_ID)"
          << "CREATE TABLE SYMBOL_CLASS_DB (SYMBOL_ID TEXT COLLATE NOCASE, CLASS_ID TEXT COLLATE NOCASE, "
             "SYMBOL_INDEX INTEGER)"
          << "CREATE INDEX SYMBOL_CLASS_DB_CLASS_ID ON SYMBOL_CLASS_DB (CLASS_ID, SYMBOL_INDEX)"
          << "CREATE TABLE SERIES_DB (SERIES_ID TEXT COLLATE NOCASE, SERIES_NAME TEXT COLLATE NOCASE)"
          << "CREATE INDEX SERIES_DB_SERIES_ID ON SERIES_DB (SERIES_ID)"
          << "CREATE INDEX SERIES_DB_SERIES_NAME ON SERIES_DB (SERIES_NAME)"
          << "CREATE TABLE MODEL_DB (ID INTEGER PRIMARY KEY, SERIES_ID TEXT COLLATE NOCASE, "
             "MODEL_NO TEXT COLLATE NOCASE, SYMBOL_LINK TEXT COLLATE NOCASE, ALL_AREA INTEGER, AREA1 INTEGER, "
             "AREA2 INTEGER, AREA3 INTEGER, AREA4 INTEGER)"
          << "CREATE INDEX MODEL_DB_MODEL_NO ON MODEL_DB (MODEL_NO)"
          << "CREATE INDEX MODEL_DB_SERIES_ID ON MODEL_DB (SERIES_ID)"
          << "CREATE INDEX MODEL_DB_SYMBOL_LINK ON MODEL_DB (SYMBOL_LINK)"
          << "CREATE TABLE Version (ModelName TEXT COLLATE NOCASE, VersionID TEXT COLLATE NOCASE)";
        break;
    case TLibraryFile::Circuit:
        s << "CREATE TABLE CLASS_DB (ID INTEGER, CLASS_Parent INTEGER, " + LanguageColumns("NAME_ALL_") + ")"
          << "CREATE INDEX CLASS_DB_CLASS_Parent ON CLASS_DB (CLASS_Parent)"
          << "CREATE TABLE Circuit_DB (CLASS_ID INTEGER, " + LanguageColumns("NAME_ALL_") + ", CIRCUIT_DATA BLOB)"
          << "CREATE INDEX Circuit_DB_CLASS_ID ON Circuit_DB (CLASS_ID)";
        break;
    case TLibraryFile::Parts:
        s << "CREATE TABLE CLASS_DB (" + ClassColumns() + ")"
          << "CREATE INDEX CLASS_DB_id ON CLASS_DB (id)"
          << "CREATE TABLE PARTS_DB (Class_ID TEXT COLLATE NOCASE, " + LanguageColumns("NAME_ALL_") +
                 ", PARTS_DATA BLOB)"
          << "CREATE INDEX PARTS_DB_Class_ID ON PARTS_DB (Class_ID)";
        break;
    }
    return s;
}

QStringList LibraryTables(TLibraryFile file) {
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+) "));
    QStringList tables;
    for (const QString& statement : LibrarySchemaStatements(file))
        if (const QRegularExpressionMatch match = create.match(statement); match.hasMatch())
            tables << match.captured(1);
    return tables;
}

bool CreateLibraryFile(const std::filesystem::path& path, TLibraryFile file, QString* error) {
    std::error_code ec;
    // SQLite would add tables to an existing file when opening this path, so an existing file is
    // refused before it is opened.
    if (std::filesystem::exists(path, ec)) {
        *error = "The file exists already: " + QString::fromStdString(path.string());
        return false;
    }
    // A unique connection name keeps this connection apart from every other named connection,
    // including one already open on another file.
    const QString name = "zor_create_" + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(path.string()));
        ok = db.open();
        if (!ok)
            *error = db.lastError().text();
        QSqlQuery query(db);
        for (const QString& statement : LibrarySchemaStatements(file)) {
            // After a failed open or statement the rest are skipped, so error keeps the first
            // failure together with its statement text.
            if (!ok)
                break;
            ok = query.exec(statement);
            if (!ok)
                *error = query.lastError().text() + ": " + statement;
        }
        db.close();
    }
    // removeDatabase comes after the block, so that db and query, which still use the connection,
    // are destroyed first.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace zor::app
