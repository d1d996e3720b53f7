/*
 * Paints colour items, each a swatch from GColorTable at the item's row plus its text, both in the
 * drop-down list through the delegate and on the closed combo's face.
 */
#include "language/ColorCombo.h"

#include "gdi/Color.h"
#include "language/LanguageStrings.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace zor::app {

namespace {

class TColorItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The swatch follows the row, not the text, so items with the same text still show their
        // own colours.
        DrawColorItem(*painter, option.rect, index.row(), index.data().toString(),
                      option.state.testFlag(QStyle::State_Selected), option.state.testFlag(QStyle::State_HasFocus));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // 20 more pixels for the swatch beside the text.
        return {QStyledItemDelegate::sizeHint(option, index).width() + 20, kColorItemHeight};
    }
};

} // namespace

void DrawColorItem(QPainter& painter, const QRect& rect, int index, const QString& text, bool selected, bool focused) {
    painter.save();
    painter.fillRect(rect, Qt::white);
    if (selected) {
        if (focused) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // Shrunk by one so the one-pixel outline stays inside rect.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.setPen(Qt::black);
        painter.setBrush(gdi::ToQColor(kColorItemSelection));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // An index outside the table draws a swatch of colour 0.
    const std::uint32_t colour = index >= 0 && index < static_cast<int>(GColorTable.size()) ? GColorTable[index] : 0;
    painter.setPen(Qt::black);
    painter.setBrush(gdi::ToQColor(colour));
    painter.drawRect(QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + 17, rect.top() + 17)));
    painter.setBrush(Qt::NoBrush);
    // The text starts 20 pixels in, past the 16-pixel swatch drawn from left + 2 to left + 17.
    const QRect textRect(rect.left() + 20, rect.top() + 4, rect.width() - 20, rect.height() - 4);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TColorItemDelegate(this));
}

void TColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only frame and button; the item is painted into the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        DrawColorItem(painter, field, currentIndex(), currentText(), hasFocus(), hasFocus());
}

void FillColorCombo(TColorCombo& combo, bool layerColour) {
    combo.clear();
    for (const QString& name : GColorNames)
        combo.addItem(layerColour ? GLayerColorFirst : name);
    combo.setCurrentIndex(0);
}

} // namespace zor::app
