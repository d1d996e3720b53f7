#include "ToolButtonFace.h"

#include "MainFrame.h"
#include "MainMenuTable.h"

#include "skin/SkinButton.h"

#include <QEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace zor::app {

TToolButtonFaces::TToolButtonFaces(TMainFrame& frame) : QObject(&frame) {
    InitSkinPictures();
    back_ = QPixmap(QStringLiteral(":/skin/btnMove"));
    for (const TToolBarEntry& entry : ToolBarEntries())
        if (QToolBar* bar = frame.ToolBar(QString::fromLatin1(entry.name)))
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                button->installEventFilter(this);
}

bool TToolButtonFaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint)
        return false;
    auto* button = static_cast<QToolButton*>(watched);
    if (!button->underMouse() || button->isDown() || button->isChecked() || !button->isEnabled() || back_.isNull())
        return false;
    QPainter painter(button);
    painter.drawPixmap(button->rect(), back_);
    const QPixmap image = button->icon().pixmap(button->iconSize());
    painter.drawPixmap(3, 2, image);
    return true;
}

} // namespace zor::app
