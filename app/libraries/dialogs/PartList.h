#pragma once

#include "skin/FormShell.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zor::app {

class TColorCombo;

// The column lists a drawing window keeps for its parts lists. The window
// owns them; the dialog borrows them for one showing.
struct TPartListNames {
    QStringList* added = nullptr;
    QStringList* deleted = nullptr;
    QStringList* renamed = nullptr; // pairs: old name, new name
    QStringList* readOnly = nullptr;
};

// The parts-list table's display, font, columns and sorting. The caller
// lends it the window's column lists, shows it, and applies the renames, the
// deletions and the additions in that order when Accepted; the lists are
// kept so that applying them again at every confirmation changes nothing more.
class TFrmPartList : public TfrmShell {
public:
    explicit TFrmPartList(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormShow();

    // Lends the window's lists; all four must be set and outlive the showing.
    void SetNames(const TPartListNames& names) { names_ = names; }
    QStringList* AddedNames() const { return names_.added; }
    QStringList* DeletedNames() const { return names_.deleted; }
    QStringList* RenamedNames() const { return names_.renamed; }
    QStringList* ReadOnlyNames() const { return names_.readOnly; }

    void CheckListBox1Click();
    void btnUpClick();
    void btnDownClick();
    void btnAddClick();
    void CheckListBox1DblClick();
    void Edit1Exit();
    void btnDeleteClick();
    void rbUnsortedClick();
    void cbbSortKeyEnter();
    void BtnOkClick();

    QRadioButton* rbDisplayAccumulated = nullptr;
    QRadioButton* rbDisplayAll = nullptr;
    QComboBox* CmbHorizontalAlign = nullptr;
    QComboBox* CmbFontName = nullptr;
    QSpinBox* EdtFontSize = nullptr;
    TColorCombo* CbFontColor = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* cbbSortKey = nullptr;
    QRadioButton* rbUnsorted = nullptr;
    QRadioButton* rbAscendingSort = nullptr;
    QRadioButton* rbDescendingSort = nullptr;
    QSpinBox* SpLayer = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
    bool Accepted = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(int step);
    // Whether name may become the name of the selected column, which was old.
    bool NameAllowed(const QString& old, const QString& name) const;
    void RecordName(const QString& old, const QString& name);

    TPartListNames names_;
    bool editing_ = false;
};

} // namespace zor::app
