#pragma once

#include "database/LibraryPicture.h"
#include "database/LibrarySchema.h"
#include "editor/LibraryGridModel.h"
#include "editor/MyElementDragDrop.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;

namespace zor::app {

class TDMSymbol;

// One tab of the editor: the library file, its table and the column that
// holds each record's element data.
struct TEditorTab {
    QString caption;
    TLibraryFile file;
    QString table;
    QString blobColumn;
    TLibraryBlob kind;
};

// Browses the symbol, circuit and parts libraries and replaces a record's
// element data by dropping elements from a drawing onto the preview. The
// main window docks it and sets the drawing control first; without one
// nothing is previewed and drops are refused.
class TFrmDatabaseEditor : public QWidget {
public:
    enum TTab { tabSymbol = 0, tabCircuit = 1, tabParts = 2 };
    static const std::array<TEditorTab, 3>& Tabs();

    explicit TFrmDatabaseEditor(TDMSymbol& module, QWidget* parent = nullptr);
    ~TFrmDatabaseEditor() override;

    // The drawing control for previews, drops and double clicks.
    void SetView(vecdraft::IVecdraft* control);

    void TabControl1Change();
    // Previews the current record.
    void ADOQuery1AfterScroll();
    void pnlImgResize();
    void imgDblClick();
    void Button2Click();

    // The rowid of the grid's current record; -1 when there is none.
    std::int64_t CurrentRowID() const;

    QLineEdit* Edit1() const { return edit1_; }
    QPushButton* Button2() const { return button2_; }
    QTableView* DBGrid1() const { return grid_; }
    QWidget* pnlImg() const { return pnlImg_; }
    QLabel* img() const { return img_; }
    QTabBar* TabControl1() const { return tabs_; }
    QCheckBox* chkUpdateNotice() const { return chkUpdateNotice_; }
    QPushButton* Button1() const { return button1_; }
    TMyElementDragDrop& DropTarget() { return *dropTarget_; }
    TLibraryGridModel& ADOQuery1() { return *models_[static_cast<std::size_t>(CurrentTab())]; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int CurrentTab() const;
    const TEditorTab& Tab() const { return Tabs()[static_cast<std::size_t>(CurrentTab())]; }
    void ShowPicture(const QImage& image);
    void SelectRow(int row);
    void QueryDrop(dragdrop::TDataObject& data, bool& accept);
    void ElementDrop();
    bool AskUpdate();
    bool Locate(const QString& column, const QString& text);

    TDMSymbol& module_;
    std::unique_ptr<TMyElementDragDrop> dropTarget_;
    std::array<std::unique_ptr<TLibraryGridModel>, 3> models_;
    QLineEdit* edit1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* pnlImg_ = nullptr;
    QLabel* img_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QCheckBox* chkUpdateNotice_ = nullptr;
    QPushButton* button1_ = nullptr;
};

} // namespace zor::app
