/*
 * Tells a grid's check-mark text from other text and paints such a cell as a style check box,
 * centred.
 */
#include "grid/CheckCell.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace zor::app {

bool IsCheckMark(const QString& text) {
    return text == QLatin1StringView(kCheckMark) || text == QLatin1StringView(kNoCheckMark);
}

void PaintCheckCell(const QWidget& grid, QPainter& painter, const QRect& rect, bool checked) {
    painter.fillRect(rect, grid.palette().base());
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QStyle* style = grid.style();
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
    // Centred, halves towards minus infinity.
    const auto half = [](int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); };
    // left + right + 1 - width is twice the centred left edge; for a cell from 10 to 29 and a
    // 13-pixel box, 27 halves to 13.
    box.rect = QRect(QPoint(half(rect.left() + rect.right() + 1 - size.width()),
                            half(rect.top() + rect.bottom() + 1 - size.height())),
                     size);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &grid);
}

} // namespace zor::app
