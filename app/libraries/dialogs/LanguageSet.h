#pragma once

#include "skin/FormShell.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zor::app {

class ILanguageSwitchHost;
class TDMSymbol;
class TVersion;

// The program's language, whether it is the default for later starts, the
// sales area and whether the settings window shows at the next start. OK
// switches the running program: the global texts, every open form and,
// with a main window, the current drawing and the library trees.
class TFrmLanguageSet : public TfrmShell {
public:
    // host and library are null from the splash, before the main window exists.
    TFrmLanguageSet(TVersion& version, TDMSymbol* library, ILanguageSwitchHost* host, QWidget* parent = nullptr);

    void FormShow();
    void lvLanguageSelectItem();
    // True when the row's language is not installed; rows outside 0..9 count as installed.
    bool SetUnuseLanguageState(int row) const;
    void btnOkClick();
    void btnCancelClick();

    // The drawing's property names and parts-list titles from the previous
    // language's names to the current ones.
    void TranslateDrawingProperties();
    // Connectors and the windows' element-name lists take the connector name.
    void TranslateConnectorNames();
    // Expands every ancestor of node, nearest first.
    static void ExpandNodeParents(QTreeWidgetItem* node);
    // Puts Qt's own texts into language, translates every top-level form
    // into it, and repaints it.
    static void TranslateOpenForms(const QString& language);

    // The row of the selected language; -1 when none is.
    int SelectedRow() const;
    // The language of a row (0 to 9) as files, settings and database columns name it.
    static QString LanguageOfRow(int row);

    QTreeWidget* lvLanguage = nullptr;
    QCheckBox* cbDefault = nullptr;
    QCheckBox* CbSet = nullptr;
    QComboBox* cbbArea = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    bool Accepted = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MarkUninstalledRows();
    void TranslateSymbolNames();
    void ReloadClassTrees();

    TVersion& version_;
    TDMSymbol* library_;
    ILanguageSwitchHost* host_;
    int defaultRow_ = -1;
};

} // namespace zor::app
