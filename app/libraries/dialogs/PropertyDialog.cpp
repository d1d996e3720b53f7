/*
 * Builds the shared frame of the property dialogs. Above the grid is a body layout that derived
 * dialogs fill. The grid itself has a title row, and a check-box painter draws column 2. Below the
 * grid sit the parts-list check box, the layer spin box, and OK and Cancel. Fields registered with
 * OnExit get their handler run when focus leaves them, through the event filter. Pressing OK runs
 * the handler of the field that has focus before it sets Accepted, so the last typed value is
 * committed before the dialog closes.
 */
#include "dialogs/PropertyDialog.h"

#include "dialogs/DialogParts.h"
#include "grid/CheckCell.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zor::app {

TPropertyDialog::TPropertyDialog(const char* name, const QString& caption, int columns, int maxLayer,
                                 QWidget* parent)
    : TfrmShell(parent) {
    setObjectName(QString::fromLatin1(name));
    LblFormCaption()->setText(caption);
    auto* column = new QVBoxLayout(panClient());
    body_ = new QVBoxLayout;
    column->addLayout(body_);
    SgValue = Named(new TStringGrid(panClient()), "SgValue");
    SgValue->SetColCount(columns);
    // Row 0 is fixed as the title row, which leaves at least one property row.
    SgValue->SetRowCount(2);
    SgValue->SetFixedRows(1);
    SgValue->SetDefaultRowHeight(16);
    SgValue->horizontalHeader()->setStretchLastSection(true);
    // The show flags the caller writes are check boxes to the user.
    SgValue->SetDrawCellHook([this](QPainter& painter, int col, int row, const QRect& rect) {
        const QString mark = SgValue->Cell(col, row);
        if (col != 2 || !IsCheckMark(mark))
            return false;
        PaintCheckCell(*SgValue, painter, rect, mark == QLatin1StringView(kCheckMark));
        return true;
    });
    column->addWidget(SgValue, 1);

    auto* bottom = new QHBoxLayout;
    ChxVisible = Named(new QCheckBox("In the detailed list show/did not show", panClient()), "ChxVisible");
    bottom->addWidget(ChxVisible);
    bottom->addStretch();
    bottom->addWidget(Named(new QLabel("Layer", panClient()), "LblLayer"));
    SpLayer = Named(new QSpinBox(panClient()), "SpLayer");
    SpLayer->setRange(0, maxLayer);
    bottom->addWidget(SpLayer);
    column->addLayout(bottom);

    AddOkCancelRow(column, panClient(), "BtnOK", BtnOK, "BtnCancle", BtnCancle);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // Finishing the pending edit first ensures that text still being typed in a focused field
        // reaches its handler before the caller reads the dialog.
        FinishPendingEdit();
        Accepted = true;
        accept();
    });
}

void TPropertyDialog::SetColumnTitles(int count) {
    const TLanguageFile file = TLanguageFile::Open(GLanguageName);
    const TLanguageKey keys[] = {LanguageKey::PropertyTitelName, LanguageKey::PropertyTitleContent,
                                 LanguageKey::PropertyTitleWhethershow};
    // There are only three title keys, so count is capped at 3 to keep keys[col] in range.
    for (int col = 0; col < std::min(count, 3); ++col) {
        SgValue->SetCell(col, 0, file.Read(keys[col]));
        // The last column takes the rest of the grid.
        if (col + 1 < SgValue->ColCount())
            SgValue->FitColWidth(col, SgValue->horizontalHeader()->defaultSectionSize());
    }
}

void TPropertyDialog::EditValuesAndRowsFrom(int firstFreeRow) {
    SgValue->SetSelectCellHook([this, firstFreeRow](int col, int row, bool&) {
        // Values in column 1 can be edited in any row, but names in column 0 only from
        // firstFreeRow on. This hook never makes column 2 editable.
        SgValue->SetEditing(col == 1 || (col == 0 && row >= firstFreeRow));
    });
}

void TPropertyDialog::OnExit(QWidget* field, std::function<void()> handler) {
    // Handlers are kept in registration order. A field registered twice has both of its handlers
    // run.
    exits_.emplace_back(field, std::move(handler));
    field->installEventFilter(this);
}

void TPropertyDialog::FinishPendingEdit() {
    QWidget* focused = QApplication::focusWidget();
    for (auto& [field, handler] : exits_)
        if (focused && (focused == field || field->isAncestorOf(focused))) {
            // interpretText moves typed but uncommitted text into the spin box's value before the
            // handler reads it.
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
                spin->interpretText();
            handler();
        }
}

bool TPropertyDialog::eventFilter(QObject* watched, QEvent* event) {
    // Switching windows or opening a menu is not leaving the field.
    const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
    // Focus lost by switching windows or opening a popup is not treated as leaving the field, so
    // the handler does not run early while the user is still editing.
    if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        for (auto& [field, handler] : exits_)
            if (field == watched) {
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
                    spin->interpretText();
                handler();
            }
    // The event is always passed on, so exit handling never consumes focus events.
    return TfrmShell::eventFilter(watched, event);
}

} // namespace zor::app
