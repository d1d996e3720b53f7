/*
 * Builds a small frameless, stay-on-top palette that shows an element's position, size and angle.
 * It has its own title bar, a close button, and a stack of three pages. Only the first page has
 * fields: X, Y, height, width and angle. Because there is no system frame, the palette masks
 * itself to a rounded rectangle and moves itself when dragged by the bar or its caption, through
 * the event filter.
 */
#include "dialogs/ShapInfo.h"

#include "dialogs/DialogParts.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "skin/SkinButton.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zor::app {

TFrmShapInfo::TFrmShapInfo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FrmShapInfo");
    setFixedSize(156, 158);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    panTop = Named(new QWidget(this), "panTop");
    panTop->setFixedHeight(18);
    panTop->setAutoFillBackground(true);
    QPalette bar = panTop->palette();
    bar.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x8C));
    bar.setColor(QPalette::WindowText, Qt::white);
    panTop->setPalette(bar);
    LblFormCaption = Named(new QLabel("Size information", panTop), "LblFormCaption");
    LblFormCaption->move(6, 2);
    column->addWidget(panTop);
    CloseButton = Named(new TSkinButton(panTop), "SkinButtonClose");
    CloseButton->SetSkinButtonStyle(TSkinButtonStyle::sbsClose);
    // The close button is placed against the fixed width of 156, at x = 136.
    CloseButton->move(width() - 20, 5);
    connect(CloseButton, &QAbstractButton::clicked, this, &QWidget::close);

    Notebook1 = Named(new QStackedWidget(this), "Notebook1");
    auto* symbol = Named(new QWidget(Notebook1), "Symbol");
    auto* fields = new QFormLayout(symbol);
    fields->setContentsMargins(6, 4, 6, 4);
    const auto edit = [&](const char* name, const char* labelName, const char* caption) {
        auto* field = Named(new QLineEdit(symbol), name);
        fields->addRow(Named(new QLabel(caption, symbol), labelName), field);
        return field;
    };
    EdtX = edit("EdtX", "LblX", "X");
    EdtY = edit("EdtY", "LblY", "Y");
    EdtHeigth = edit("EdtHeigth", "LblHeigth", "Heigth");
    EdtWidth = edit("EdtWidth", "LblWidth", "Width");
    EdtAngle = edit("EdtAngle", "LblAngle", "Angle");
    Notebook1->addWidget(symbol);
    // The Piping and Arc pages are added empty.
    Notebook1->addWidget(Named(new QWidget(Notebook1), "Piping"));
    Notebook1->addWidget(Named(new QWidget(Notebook1), "Arc"));
    column->addWidget(Notebook1, 1);

    QPainterPath outline;
    // The size is fixed at 156 by 158, so a mask with 5.5-pixel rounded corners is computed once
    // here and never needs updating.
    outline.addRoundedRect(QRectF(0, 0, width(), height()), 5.5, 5.5);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    panTop->installEventFilter(this);
    // The caption label covers part of the bar, so it is filtered too; otherwise a press on the
    // caption would not start a drag.
    LblFormCaption->installEventFilter(this);
}

void TFrmShapInfo::FormCreate() {
    LoadFormLanguage(this, GLanguageName);
}

bool TFrmShapInfo::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events may be read as such: the filter also sees polish and paint events.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse && (watched == panTop || watched == LblFormCaption)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = true;
                // The offset is the cursor's global position minus the window's position. For a
                // window at (100, 50) and a press at (110, 55) the offset is (10, 5). A later move
                // to (200, 80) then places the window at (190, 75), keeping the grabbed point
                // under the cursor.
                dragOffset_ = mouse->globalPosition().toPoint() - pos();
            }
            break;
        case QEvent::MouseMove:
            if (dragging_)
                move(mouse->globalPosition().toPoint() - dragOffset_);
            break;
        case QEvent::MouseButtonRelease:
            // A release of any button ends the drag.
            dragging_ = false;
            break;
        default:
            break;
        }
    }
    // Events are always passed on, so dragging never swallows clicks on the bar or the caption.
    return QWidget::eventFilter(watched, event);
}

} // namespace zor::app
