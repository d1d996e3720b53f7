/*
 * Builds the dialog that maps each of the nine line styles to a DXF line type name. Each style
 * gets a labelled combo from kRows. The caller fills the combos' items and points LineTypes at its
 * table. On OK, each combo's item index is turned into a DXF name and stored in the matching slot,
 * before the dialog is accepted.
 */
#include "dialogs/SetDxfLineKind.h"

#include "dialogs/DialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

namespace {

// Gives one style's combo object name, label object name and caption.
struct TLineStyleRow {
    const char* combo;
    const char* label;
    const char* caption;
};

constexpr std::array<TLineStyleRow, 9> kRows = {{{"CmbContinuous", "Label1", "Continuous:"},
                                                 {"CmbDot", "Label2", "Dot:"},
                                                 {"CmbHidden", "Label3", "Hidden:"},
                                                 {"CmbDashed", "Label4", "Dashed:"},
                                                 {"CmbDashDot", "Label5", "DashDot:"},
                                                 {"CmbCenter", "Label6", "Center:"},
                                                 {"CmbDivide", "Label7", "Divide:"},
                                                 {"CmbPhantom", "Label8", "Phantom:"},
                                                 {"CmbBorder", "Label9", "Border:"}}};

// A combo's item index selects the name by position, so index 2 gives "CONTINUOUS"; the combos'
// items must be filled in this same order.
constexpr std::array<const char*, 11> kDxfNames = {"BYBLOCK", "BYLAYER", "CONTINUOUS", "DOT",     "HIDDEN", "DASHED",
                                                   "DASHDOT", "CENTER",  "DIVIDE",     "PHANTOM", "BORDER"};

} // namespace

TFrmSetDxfLineKind::TFrmSetDxfLineKind(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmSetDxfLineKind");
    LblFormCaption()->setText("DXF Line Type");
    auto* column = new QVBoxLayout(panClient());
    auto* grid = new QGridLayout;
    // Combos[i] is built from kRows[i], so Combos keeps the nine styles in kRows order.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->addWidget(Named(new QLabel(kRows[i].caption, panClient()), kRows[i].label), row, 0);
        Combos[i] = Named(new QComboBox(panClient()), kRows[i].combo);
        grid->addWidget(Combos[i], row, 1);
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch();
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // The table is written before accept(), so it is complete by the time the caller sees the
        // dialog accepted.
        BtnOkClick();
        accept();
    });
    connect(BtnCancle, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 380);
}

QString TFrmSetDxfLineKind::DxfLineTypeName(int index) {
    // An index of -1, meaning no current item, or any index past the eleven names yields an empty
    // string.
    if (index < 0 || index >= static_cast<int>(kDxfNames.size()))
        return {};
    return QString::fromLatin1(kDxfNames[static_cast<std::size_t>(index)]);
}

void TFrmSetDxfLineKind::BtnOkClick() {
    // Without a table nothing is stored, but OK still accepts the dialog.
    if (!LineTypes)
        return;
    // Combos and LineTypes both have nine entries, so slot i receives combo i's choice.
    for (std::size_t i = 0; i < Combos.size(); ++i)
        (*LineTypes)[i] = DxfLineTypeName(Combos[i]->currentIndex());
}

} // namespace zor::app
