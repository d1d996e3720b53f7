#pragma once

#include "LibraryTreeNodes.h"
#include "PressToDrag.h"
#include "SymbolProperties.h"

#include "database/LibraryPicture.h"
#include "dragdrop/DragRunner.h"
#include "dragdrop/FormatEtc.h"
#include "io/Stream.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zor::app {

class TDMSymbol;
class ILibraryWorkspace;
class IFrameParts;
class TStringGrid;
struct TLanguageKey;
struct TModelRow;

// A search page: what is searched, the results, the chosen symbol's picture
// and name, and the button that places it.
struct TSearchPane {
    TStringGrid* grid = nullptr;
    QLabel* picture = nullptr;
    QPlainTextEdit* memo = nullptr;
    QAbstractButton* ok = nullptr;
};

// The library panel's pages: the symbol classes with their symbols, the
// model, series and name searches, the circuit library, and in the symbol
// tool's work area the parts library. Symbols are placed at the view centre
// with a page's OK button, or dragged from the lists onto any drawing window.
class TLibraryPanes : public QObject {
public:
    TLibraryPanes(ILibraryWorkspace& main, IFrameParts& frame);
    ~TLibraryPanes() override;

    // Page 0.
    QTreeWidget* TreeView1 = nullptr;
    QListWidget* ListView1 = nullptr;
    // Pages 1 to 3.
    QLineEdit* EdtModelNo = nullptr;
    TSearchPane ModelPane;
    QComboBox* CmbSeries = nullptr;
    TSearchPane SeriesPane;
    QLineEdit* EdtName = nullptr;
    TSearchPane NamePane;
    // Page 4.
    QTreeWidget* tvCircuitClass = nullptr;
    QListView* lvCircuit = nullptr;
    // The symbol tool's parts page.
    QTreeWidget* tvPartClass = nullptr;
    QListView* lvParts = nullptr;

    TRememberedTreeNode& RememberedNode() { return remembered_; }
    // Registers another library tree (the user library's) with the remembered node.
    void WatchTree(QTreeWidget* tree) { remembered_.Watch(tree); }

    // The steps of the main window's show.
    void LoadSymbolClassTree();
    void SetClassTreeIcons();
    void FillSeriesList();
    void LoadCircuitClassTree();
    void LoadPartClassTree();
    void SetModelGridColWidths();
    void ArrangeLists();

    // Handlers.
    void TreeView1Change(QTreeWidgetItem* node);
    QString ListView1InfoTip(QListWidgetItem* item);
    void EdtModelNoChange();
    void CmbSeriesChange();
    void EdtNameChange();
    void ShowModelRow(TSearchPane& pane, int row);
    void ShowNameRow(int row);
    void OkClick(TSearchPane& pane);
    void tvCircuitClassChange(QTreeWidgetItem* node);
    void tvPartClassChange(QTreeWidgetItem* node);

    // Pictures: the symbol's stored picture, else its element data drawn by
    // the current control; false when neither gave one.
    bool DrawSymbolImage(const QString& symbolId, QImage& graphic);
    bool DrawTempletIntoGraphic(io::Stream& stream, QImage& graphic);
    void PlaceSymbolAtViewCentre(const QString& symbolId, vecdraft::IProperties* properties);

    // Drags from the lists, started once the pointer moved the drag distance
    // with the button held. False when nothing was dragged.
    bool ListView1Drag(QListWidgetItem* item);
    bool lvCircuitDrag(const QModelIndex& index);
    bool lvPartsDrag(const QModelIndex& index);
    // How drags run: the window system's by default.
    void SetDragRunner(std::shared_ptr<dragdrop::DragRunner> runner) { runner_ = std::move(runner); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDMSymbol* Database() const;
    template <class List>
    void BuildTreePage(QWidget* page, QTreeWidget*& tree, const char* treeName, List*& list, const char* listName,
                       int iconSize);
    void BuildSearchPage(QWidget* page, QWidget* input, TSearchPane& pane, int columns);
    void FillModelGrid(TSearchPane& pane, const std::vector<TModelRow>& rows);
    void ClearPicture(TSearchPane& pane);
    void ShowSymbol(TSearchPane& pane, const QString& symbolId, const QString& name);
    bool CanDrag() const;
    bool ListDrag(const QModelIndex& index, bool (TDMSymbol::*load)(std::int64_t, io::Stream&), TLibraryBlob kind,
                  const TLanguageKey& unreadable);
    bool Drag(std::vector<std::uint8_t> bytes, dragdrop::ClipFormat format);
    // A sheet frame just placed on control (selected alone) goes behind
    // everything drawn before it.
    void SendFrameBack(vecdraft::IVecdraft& control, const QString& symbolId);
    void Status(const QString& text);
    void WatchPress(QWidget* viewport);

    ILibraryWorkspace& main_;
    IFrameParts& frame_;
    TRememberedTreeNode remembered_;
    bool pictureFailed_ = false; // the last picture's data could not be drawn
    std::shared_ptr<dragdrop::DragRunner> runner_;
    TPressToDrag dragStart_;
};

} // namespace zor::app
