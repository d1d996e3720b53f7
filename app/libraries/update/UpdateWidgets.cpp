/*
 * Builds widgets shared by the update dialogs: a fixed-size skinned text button 26 pixels high,
 * and an F1 action that runs the help hook.
 */
#include "update/UpdateWidgets.h"

#include "skin/SkinButton.h"
#include "update/UrlInfo.h"

#include <QAction>

namespace zor::app {

TSkinButton* UpdateTextButton(QWidget* parent, const char* name, const QString& text, int width) {
    auto* button = Named(new TSkinButton(parent), name);
    button->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
    button->setText(text);
    button->setFixedSize(width, 26);
    return button;
}

void AddUpdateHelpAction(QWidget* dialog) {
    auto* help = Named(new QAction(dialog), "Action1");
    help->setShortcut(Qt::Key_F1);
    dialog->addAction(help);
    // The hook is looked up at each press, so one assigned later still runs; an empty hook does
    // nothing.
    QObject::connect(help, &QAction::triggered, dialog, [] {
        if (UpdateHelpHook())
            UpdateHelpHook()();
    });
}

} // namespace zor::app
