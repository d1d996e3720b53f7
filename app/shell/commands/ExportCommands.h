#pragma once

#include "typelib/VecdraftControl.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QComboBox;

namespace zor::app {

class ICommandWorkspace;
class TFrmSetDxfLineKind;

// The DXF line-type name written for each of the engine's nine line types.
using TDxfLineKind = std::array<QString, 9>;

// The commands that write the current drawing to pictures, DXF and parts-list
// tables, read DXF files into it and insert a parts list.
class TExportCommands : public QObject {
public:
    explicit TExportCommands(ICommandWorkspace& main);

    // Resets the line-type table and lets the user choose; false when cancelled.
    bool PrepareDxfLineTypes();
    // The eleven line-type names; line type n selects item n + 2.
    static void FillDxfLineTypeCombo(QComboBox& combo, int lineType);
    bool ResetDxfLineTypes();
    const TDxfLineKind& DxfLineTypes() const { return dxfLineTypes_; }
    // False, after the message, for a file over the import's size limit; a
    // file that cannot be opened passes, and the import reports it.
    static bool CheckDxfFileSize(const QString& fileName);
    // The name with "." + word appended unless it ends so, in any case.
    static QString WithExtension(const QString& name, const QString& word);

    static constexpr qint64 kMaxDxfFileSize = 1536000;

private:
    void ExportPicture(const QString& word, vecdraft::TxSaveType type);
    void ExportDxf();
    void ExportPartsList(const QString& word, vecdraft::TxGridSaveType type);
    void ImportDxf();
    void InsertPartsList();
    // The chosen name with its extension; empty when cancelled.
    QString AskSaveName(const QString& word);

    ICommandWorkspace& main_;
    TDxfLineKind dxfLineTypes_;
    // Kept between runs, made at first use.
    QPointer<TFrmSetDxfLineKind> lineKinds_;
};

} // namespace zor::app
