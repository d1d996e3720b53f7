#include "MdiTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace zor::app {

void TileDrawingWindows(QMdiArea& area, Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder))
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int count = static_cast<int>(windows.size());
    const bool stacked = orientation == Qt::Horizontal;
    const int total = stacked ? client.height() : client.width();
    // The active window last in stacking order comes first, as the user expects its place at the top left.
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[count - 1 - i];
        if (window->isMaximized())
            window->showNormal();
        const int from = total * i / count, to = total * (i + 1) / count;
        window->setGeometry(stacked ? QRect(0, from, client.width(), to - from)
                                    : QRect(from, 0, to - from, client.height()));
    }
}

} // namespace zor::app
