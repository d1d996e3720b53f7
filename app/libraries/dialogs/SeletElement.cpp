/*
 * Builds a chooser that lets the user pick one of several drawing elements. A grid lists the
 * candidates below a title row, with a preview picture and OK and Cancel beside it. Choosing a row
 * deselects everything in the drawing, selects that row's candidate and draws its picture. OK or a
 * double-click sets Accepted and closes the window, and Cancel clears Accepted and closes it. Each
 * time the window is shown, Accepted is reset and the first candidate is previewed.
 */
#include "dialogs/SeletElement.h"

#include "dialogs/DialogParts.h"
#include "dialogs/ElementPicture.h"
#include "grid/StringGrid.h"

#include "typelib/VecdraftControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmSeletElement::TFrmSeletElement(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmSeletElement");
    LblFormCaption()->setText("SelectElement");
    auto* row = new QHBoxLayout(panClient());
    sgElementList = Named(new TStringGrid(panClient()), "sgElementList");
    sgElementList->SetColCount(4);
    sgElementList->SetRowCount(2);
    sgElementList->SetFixedRows(1);
    sgElementList->SetRowSelect(true);
    row->addWidget(sgElementList, 1);
    auto* side = new QVBoxLayout;
    imgSymbol = Named(new QLabel(panClient()), "imgSymbol");
    imgSymbol->setFixedSize(120, 120);
    imgSymbol->setFrameShape(QFrame::Box);
    imgSymbol->setAlignment(Qt::AlignCenter);
    side->addWidget(imgSymbol);
    side->addStretch();
    btn1 = NamedButton(panClient(), "btn1", QString::fromUtf8("确 定"));
    Button1 = NamedButton(panClient(), "Button1", QString::fromUtf8("取 消"));
    side->addWidget(btn1);
    side->addWidget(Button1);
    row->addLayout(side);

    sgElementList->SetSelectCellHook([this](int, int r, bool&) {
        // Row 0 is the title row. While Filling is set, selecting a row does not touch the
        // drawing.
        if (!Filling && r != 0)
            Preview(r);
    });
    // The window is closed rather than accepted or rejected, so callers must read Accepted, not a
    // modal result.
    const auto choose = [this](bool accepted) {
        Accepted = accepted;
        close();
    };
    connect(btn1, &QPushButton::clicked, this, [choose] { choose(true); });
    connect(sgElementList, &QTableWidget::cellDoubleClicked, this, [choose] { choose(true); });
    connect(Button1, &QPushButton::clicked, this, [choose] { choose(false); });
    resize(560, 300);
}

void TFrmSeletElement::FormShow() {
    // Accepted is reset on every show, so a result left over from an earlier showing cannot leak
    // through.
    Accepted = false;
    // With nothing listed the selection stays as it is, for OK to go on with.
    if (Elements && !Elements->empty())
        Preview(1);
}

void TFrmSeletElement::Preview(int row) {
    if (!Control)
        return;
    vecdraft::IElement* element =
        Elements && row >= 1 && row - 1 < static_cast<int>(Elements->size()) ? (*Elements)[row - 1].Get() : nullptr;
    // Everything is deselected first, so at most one candidate is ever selected. A null element
    // therefore leaves nothing selected and keeps the old picture.
    Control->Select(nullptr, vecdraft::saDeselectAll);
    if (!element)
        return;
    Control->Select(element, vecdraft::saSelect);
    imgSymbol->setPixmap(QPixmap::fromImage(ElementPicture(Control, element, imgSymbol->size())));
}

void TFrmSeletElement::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

} // namespace zor::app
