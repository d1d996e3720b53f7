#pragma once

#include "database/LibraryClassTree.h"
#include "database/LibraryConnection.h"
#include "database/LibraryListModel.h"
#include "database/LibrarySchema.h"
#include "database/ModelSearchIndex.h"
#include "database/StatementRun.h"

#include "io/Stream.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

class QListView;
class QSqlTableModel;
class QTreeWidget;

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

class TVersion;

// A database error let through to the caller (the two series lookups).
class TDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A library file that the last opening left out, and why.
struct TLibraryFailure {
    TLibraryFile file = TLibraryFile::Symbol;
    std::filesystem::path path;
    TLibraryFault fault = TLibraryFault::None;
    QString detail; // SQLite's words or what is missing; may be empty
};

// A row of a model search or of a series' models.
struct TModelRow {
    QString seriesId;
    std::int64_t id = 0;
    QString modelNo;
    QString symbolLink;
};

// A row of the name search: the symbol's name in the current language.
struct TSymbolNameRow {
    std::int64_t id = 0;
    QString symbolId;
    QString name;
};

// A symbol of a class as the symbol list shows it: its additional name and
// its row ID (0 without a SYMBOL_DB row), in the class's order.
struct TClassSymbolRow {
    QString symbolId;
    std::int64_t id = 0;
    QString addName;
};

// The three library files of the data folder and every query the programs ask
// of them. Values are always bound; column names come only from fixed lists.
// Every method answers its failure value (false, empty, 0 or -1) on an error
// or when its file is not open, except the two series lookups, which raise
// TDatabaseError. Queries answer plain rows; the Load...Tree and Load...List
// members fill widgets from them.
class TDMSymbol {
public:
    // dataFolder holds Data/; version gives the sales area (GVersion when
    // null); a file another program holds locked is waited for busyTimeoutMs.
    explicit TDMSymbol(std::filesystem::path dataFolder, const TVersion* version = nullptr,
                       int busyTimeoutMs = TLibraryConnection::kBusyTimeoutMs);
    ~TDMSymbol();
    TDMSymbol(const TDMSymbol&) = delete;
    TDMSymbol& operator=(const TDMSymbol&) = delete;

    // Opens the symbol, circuit and parts files, in this order, each on its
    // own: one that does not open is left out (Failures says why) and only its
    // queries fail. True when all three opened. Nothing is ever created.
    bool OpenDatabases();
    // Opens one file again, as after it was replaced.
    bool OpenDatabase(TLibraryFile file);
    void CloseDatabases();
    // The files the last opening left out, in the order above.
    std::vector<TLibraryFailure> Failures() const;

    // "NAME_ALL_" and the current language (GLanguageName); English for a name
    // that is none of the ten.
    QString NameColumn() const;
    // "name_add_" and the same language.
    QString AddNameColumn() const;
    // "AREA1" to "AREA4" for a sales area of 1 to 4, else "ALL_AREA".
    QString AreaColumn() const;

    // Classes.
    std::vector<TClassNode> SymbolClassNodes();
    std::vector<TClassNode> PartClassNodes();
    std::vector<TClassNode> CircuitClassNodes();
    void LoadSymbolClassTree(QTreeWidget* tree);
    // Raises TDatabaseError for a missing name column, the nodes before it kept.
    void LoadPartClassTree(QTreeWidget* tree);
    void LoadCircuitClassTree(QTreeWidget* tree);
    bool GetClassSymbolIDs(const QString& classId, QStringList& symbolIds);
    // GetClassSymbolIDs with each one's GetIDBySymbolID and
    // GetSymbolAddNameBySymbolID, in one query for a large class.
    bool GetClassSymbols(const QString& classId, std::vector<TClassSymbolRow>& rows);

    // Searches; rows is cleared first.
    bool SearchModelNo(const QString& text, std::vector<TModelRow>& rows);
    bool SearchSymbolName(const QString& text, std::vector<TSymbolNameRow>& rows);
    bool OpenModelsOfSeries(const QString& seriesId, std::vector<TModelRow>& rows);
    bool OpenSymbolModelsOfSeries(const QString& seriesId, const QString& symbolId, std::vector<TModelRow>& rows);

    // Series.
    bool GetSeriesNames(QStringList& names);
    QString GetSeriesIDByName(const QString& name);
    QString GetSeriesNameByID(const QString& seriesId);
    bool SeriesHasModels(const QString& seriesId);
    bool GetSymbolSeriesNames(QStringList& names, const QString& symbolId);

    // Symbols by row ID.
    QString GetSymbolNameByID(std::int64_t id);
    QString GetSymbolIDByID(std::int64_t id);
    QString GetSymbolCodeByID(std::int64_t id);
    bool LoadSymbolImage(std::int64_t id, QImage& image);
    bool SaveSymbolImage(std::int64_t id, const QImage& image);
    bool LoadSymbolDataByID(std::int64_t id, io::Stream& stream);
    bool SaveSymbolDataByID(std::int64_t id, io::Stream& stream);

    // Symbols by SYMBOL_ID.
    QString GetSymbolNameBySymbolID(const QString& symbolId);
    QString GetSymbolAddNameBySymbolID(const QString& symbolId);
    QString GetSymbolCodeBySymbolID(const QString& symbolId);
    std::int64_t GetIDBySymbolID(const QString& symbolId);
    std::int64_t FindSymbolID(const QString& symbolId);
    bool LoadSymbolImageBySymbolID(const QString& symbolId, io::Stream& stream);
    bool LoadSymbolDataBySymbolID(const QString& symbolId, io::Stream& stream);

    // Circuits and parts: items carry the record's rowid, read again by it.
    bool GetCircuitItems(std::int64_t classId, std::vector<TLibraryListItem>& items);
    bool GetPartsItems(const QString& classId, std::vector<TLibraryListItem>& items);
    bool LoadCircuitDataByRowID(std::int64_t rowId, io::Stream& stream);
    bool LoadPartsDataByRowID(std::int64_t rowId, io::Stream& stream);
    // Give list a model of the class's items with thumbnails drawn by control
    // at the list's icon size as they come into sight; an error leaves the
    // list empty.
    void LoadCircuitList(std::int64_t classId, QListView* list, vecdraft::IVecdraft* control);
    void LoadPartsList(QListView* list, vecdraft::IVecdraft* control, const QString& classId);

    // SYMBOL_DB as an editable table for the maintenance form; null when the
    // files are not open. Owned here; gone when the files close.
    QSqlTableModel* SymbolTableModel();
    // The connection of one file, for the editors' own queries; invalid when
    // the files are not open.
    QSqlDatabase Database(TLibraryFile file) const;

private:
    TLibraryConnection& Connection(TLibraryFile file);
    const TLibraryConnection& Connection(TLibraryFile file) const;
    void CloseDatabase(TLibraryFile file);
    // Finished when the answer goes out of scope, so no read lock outlives the read.
    TStatementRun Run(TLibraryConnection& connection, const QString& sql, const QVariantList& values);
    QVariant SymbolValue(const QString& column, const QString& key, const QVariant& value);
    bool ReadBlob(TLibraryConnection& connection, const QString& sql, const QVariant& key, io::Stream& stream);
    bool UpdateSymbolBlob(std::int64_t id, const QString& column, const QByteArray& bytes);
    std::vector<TClassNode> ThreeLevelNodes(TLibraryConnection& connection);
    bool ReadModelRows(const QString& sql, const QVariantList& values, std::vector<TModelRow>& rows);
    bool ListItems(TLibraryConnection& connection, const QString& sql, const QVariant& classId,
                   std::vector<TLibraryListItem>& items);
    void FillList(QListView* list, vecdraft::IVecdraft* control, TLibraryBlob kind, bool ok,
                  std::vector<TLibraryListItem> items, TLibraryListModel::TDataReader reader);
    TLibraryListModel::TDataReader RowReader(bool (TDMSymbol::*load)(std::int64_t, io::Stream&));
    QString QueryTextOrThrow(const QString& sql, const QString& value, const QString& column);

    std::filesystem::path dataFolder_;
    const TVersion* version_;
    TLibraryConnection symbol_;
    TLibraryConnection circuit_;
    TLibraryConnection parts_;
    TModelSearchIndex models_;
    std::unique_ptr<QSqlTableModel> symbolTable_;
    // Lists outlive no module: their readers hold this weakly.
    std::shared_ptr<TDMSymbol*> self_;
};

} // namespace zor::app
