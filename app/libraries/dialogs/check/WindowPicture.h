#pragma once

#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace zor::app::check {

// Shows widget, saves a picture of its window to file, and hides it again.
inline void Save(QWidget& widget, const QString& file) {
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        std::fprintf(stderr, "%s was not shown\n", qPrintable(widget.objectName()));
    QTest::qWait(300);
    const QRect area = widget.frameGeometry();
    widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().save(file);
    widget.hide();
}

} // namespace zor::app::check
