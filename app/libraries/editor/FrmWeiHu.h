#pragma once

#include "editor/EditorSeams.h"
#include "editor/LibraryGridModel.h"

#include "com/ComPtr.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

class TDMSymbol;

// The maintenance form of the people who build the libraries: it rewrites
// the symbols' pictures and the element data of symbols, circuits and parts
// from files. Element data is stored only when the drawing control set by
// SetView reads it as a record of its library.
class TFrmWeiHu : public QWidget {
public:
    explicit TFrmWeiHu(TDMSymbol& module, QWidget* parent = nullptr);
    ~TFrmWeiHu() override;

    void SetView(vecdraft::IVecdraft* control);
    TEditorFileChooser& FileChooser() { return chooser_; }

    void FormShow();
    void DBGrid1CellClick();
    void Button1Click();
    void Button2Click();
    // Stops at the first record that fails and says which and why; the
    // records before it keep their new data.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    QTabWidget* PageControl1() const { return pages_; }
    QTableView* DBGrid1() const { return grid1_; }
    QTableView* DBGrid2() const { return grid2_; }
    QTableView* DBGrid3() const { return grid3_; }
    QLabel* Image1() const { return image1_; }
    const QImage& Picture() const { return picture_; }
    QLineEdit* Edit1() const { return edit1_; }
    QLabel* Label2() const { return label2_; }
    TLibraryGridModel& ADOQuery1() { return query1_; }
    TLibraryGridModel& ADOQuery2() { return query2_; }
    QPushButton* Button(int number) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::int64_t CurrentSymbolID() const;
    void SetPicture(const QImage& image);
    QByteArray ChooseElementFile();
    void StoreQueryBlob(TLibraryGridModel& query, QTableView* grid, const QString& table, const QString& column);

    TDMSymbol& module_;
    com::ComPtr<vecdraft::IVecdraft> view_;
    TEditorFileChooser chooser_ = TEditorFileChooser::Desktop();
    TLibraryGridModel query1_;
    TLibraryGridModel query2_;
    QImage picture_;
    bool importing_ = false;
    QTabWidget* pages_ = nullptr;
    QTableView* grid1_ = nullptr;
    QTableView* grid2_ = nullptr;
    QTableView* grid3_ = nullptr;
    QLabel* image1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLabel* label2_ = nullptr;
    QPushButton* buttons_[7] = {};
};

} // namespace zor::app
