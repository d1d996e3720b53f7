/*
 * Loads the skin's button background and filters every tool button of the frame's bars. In
 * eventFilter it answers tooltip events with ButtonTip and paints the hover face.
 */
#include "ToolButtonFace.h"

#include "ButtonTip.h"
#include "MainFrame.h"
#include "MainMenuTable.h"

#include "skin/SkinButton.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace zor::app {

TToolButtonFaces::TToolButtonFaces(TMainFrame& frame) : QObject(&frame) {
    InitSkinPictures();
    back_ = QPixmap(QStringLiteral(":/skin/btnMove"));
    // Only the buttons already on the bars at construction are watched.
    for (const TToolBarEntry& entry : ToolBarEntries())
        if (QToolBar* bar = frame.ToolBar(QString::fromLatin1(entry.name)))
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                button->installEventFilter(this);
}

bool TToolButtonFaces::eventFilter(QObject* watched, QEvent* event) {
    auto* button = static_cast<QToolButton*>(watched);
    if (event->type() == QEvent::ToolTip && button->defaultAction()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ButtonTip(*button->defaultAction()), button);
        return true;
    }
    if (event->type() != QEvent::Paint)
        return false;
    // Returning false lets the style paint as usual, also when the background failed to load.
    if (!button->underMouse() || button->isDown() || button->isChecked() || !button->isEnabled() || back_.isNull())
        return false;
    QPainter painter(button);
    painter.drawPixmap(button->rect(), back_);
    // Drawn at the screen's pixel ratio, so a high-density screen gets the picture's own detail.
    const QPixmap image = button->icon().pixmap(button->iconSize(), button->devicePixelRatioF());
    // The offset (3, 2) is where CommandPicturesTest looks for the picture's lines.
    painter.drawPixmap(3, 2, image);
    return true;
}

} // namespace zor::app
