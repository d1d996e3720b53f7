/*
 * Lays out an eight-layer grid with a title row, a colour combo per layer and four check columns,
 * plus an OK/Cancel row. The check columns (2, 3, 4 and 6) hold the texts kCheck or kNoCheck,
 * which DrawCheckCell paints as check boxes. ToggleCell flips them from a click or, through the
 * event filter, from Space. Each show refills the colour combos and rereads the column titles in
 * the current language. OK sets Accepted and closes; Cancel only closes.
 */
#include "dialogs/LayerAndBackground.h"

#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "skin/ChildrenOfType.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace zor::app {
namespace {

// Widths by column index, for the seven columns SetColCount makes: number, name, visible, print,
// edit, colour and use-colour, in the order of kTitleKeys.
constexpr std::array kColumnWidths = {65, 88, 63, 56, 55, 122, 68};
constexpr std::array kTitleKeys = {LanguageKey::LayerTitleNo,    LanguageKey::LayerTitleName,
                                   LanguageKey::LayerTitleVisible, LanguageKey::LayerTitlePrint,
                                   LanguageKey::LayerTitleEdit,  LanguageKey::LayerTitleColor,
                                   LanguageKey::LayerTitleUseColor};
constexpr int kColorColumn = 5;
// Row 0 is the fixed title row, so layer n sits in grid row n, from 1 to 8.
constexpr int kLayers = 8;

// The four columns whose cells hold kCheck or kNoCheck; each check-cell path (toggle, Space key,
// drawing) asks this first.
bool IsCheckColumn(int col) { return col == 2 || col == 3 || col == 4 || col == 6; }

} // namespace

TfrmLayerAndBackground::TfrmLayerAndBackground(QWidget* parent) : TfrmShell(parent) {
    setObjectName("frmLayerAndBackground");
    LblFormCaption()->setText("Layer");
    auto* column = new QVBoxLayout(panClient());
    SgLayer = Named(new TStringGrid(panClient()), "SgLayer");
    SgLayer->SetColCount(7);
    SgLayer->SetRowCount(kLayers + 1);
    SgLayer->SetFixedRows(1);
    SgLayer->SetDefaultRowHeight(24);
    SgLayer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int col = 0; col < 7; ++col)
        SgLayer->SetColWidth(col, kColumnWidths[col]);
    // Each combo is named ColorBox1 to ColorBox8 after its row, which is how FindColorBox and
    // FormShow find it again.
    for (int row = 1; row <= kLayers; ++row) {
        auto* box = new TColorCombo(SgLayer);
        box->setObjectName(QStringLiteral("ColorBox%1").arg(row));
        SgLayer->setCellWidget(row, kColorColumn, box);
    }
    // Only the name and colour columns enter editing; check cells change only through ToggleCell.
    SgLayer->SetSelectCellHook([this](int col, int, bool&) { SgLayer->SetEditing(col == 1 || col == kColorColumn); });
    SgLayer->SetDrawCellHook(
        [this](QPainter& painter, int col, int row, const QRect& rect) { return DrawCheckCell(painter, col, row, rect); });
    // A click toggles; moving onto a cell does not.
    connect(SgLayer, &QTableWidget::cellClicked, this, [this](int row, int col) { ToggleCell(col, row); });
    // The filter catches Space on the grid so it toggles the current check cell, as a click does.
    SgLayer->installEventFilter(this);
    column->addWidget(SgLayer);

    // Built and named but hidden, so the rest of the layout never shows it.
    CheckBox1 = Named(new QCheckBox(QString::fromUtf8("使用黑色背景"), panClient()), "CheckBox1");
    CheckBox1->hide();
    AddOkCancelRow(column, panClient(), "btnOk", btnOk, "BtnCancle", BtnCancle);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        Accepted = true;
        close();
    });
    connect(BtnCancle, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 370);
}

TColorCombo* TfrmLayerAndBackground::FindColorBox(int n) const {
    return ChildOfType<TColorCombo>(*this, QStringLiteral("ColorBox%1").arg(n));
}

// Dereferences every box without a null check; the constructor creates all eight. The titles are
// read on every show, so a language switched meanwhile shows up here.
void TfrmLayerAndBackground::FormShow() {
    for (int n = 1; n <= kLayers; ++n)
        RefillColorCombo(*FindColorBox(n));
    const TLanguageFile file = TLanguageFile::Open(GLanguageName);
    for (int col = 0; col < 7; ++col)
        SgLayer->SetCell(col, 0, file.Read(kTitleKeys[col]));
    btnOk->setFocus();
}

void TfrmLayerAndBackground::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

// Returning true keeps the grid's own Space handling from also running on a check cell.
bool TfrmLayerAndBackground::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SgLayer && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && IsCheckColumn(SgLayer->Col())) {
        ToggleCell(SgLayer->Col(), SgLayer->Row());
        return true;
    }
    return TfrmShell::eventFilter(watched, event);
}

// A title-row click is ignored. Any text other than kCheck, an empty cell included, becomes
// kCheck.
void TfrmLayerAndBackground::ToggleCell(int col, int row) {
    if (!IsCheckColumn(col) || row < SgLayer->FixedRows())
        return;
    SgLayer->SetCell(col, row, QString::fromLatin1(SgLayer->Cell(col, row) == kCheck ? kNoCheck : kCheck));
}

// Returns false for columns that are not check columns. A check cell is cleared to the base
// colour, then a style check box is drawn on it in the state of its text.
bool TfrmLayerAndBackground::DrawCheckCell(QPainter& painter, int col, int row, const QRect& rect) {
    if (!IsCheckColumn(col))
        return false;
    painter.fillRect(rect, palette().base());
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (SgLayer->Cell(col, row) == kCheck ? QStyle::State_On : QStyle::State_Off);
    const QSize size(style()->pixelMetric(QStyle::PM_IndicatorWidth), style()->pixelMetric(QStyle::PM_IndicatorHeight));
    // Centred, halves towards minus infinity.
    const auto half = [](int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); };
    // rect.right() is inclusive, hence the +1. For a cell from x 10 to 69 and an indicator 13
    // wide: 10+69+1-13 = 67, halved to 33, so the box covers 33 to 45.
    box.rect = QRect(QPoint(half(rect.left() + rect.right() + 1 - size.width()),
                            half(rect.top() + rect.bottom() + 1 - size.height())),
                     size);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, SgLayer);
    return true;
}

} // namespace zor::app
