/*
 * Builds the about dialog in code as a fixed 420 x 260 frameless window. A column holds the
 * product name, a right-aligned version label, a wide caption and an OK button that accepts the
 * dialog. The version text is set on every show rather than at construction, and the window is
 * then centred on the primary screen's available area. The background is a vertical gradient
 * painted over the whole dialog, and the captions go through LoadFormLanguage once all widgets
 * exist.
 */
#include "dialogs/AboutBox.h"

#include "dialogs/DialogParts.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zor::app {

TAboutBox::TAboutBox(const TVersion& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), version_(version) {
    setObjectName("AboutBox");
    setFixedSize(420, 260);
    auto* column = new QVBoxLayout(this);
    auto* title = Named(new QLabel("ZORDraw", this), "ProductName");
    QFont big = title->font();
    big.setPointSize(20);
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    column->addStretch();
    // The version lines up with the right end of the wide label below it.
    Version = Named(new QLabel(this), "Version");
    Version->setAlignment(Qt::AlignRight);
    column->addWidget(Version);
    Label1 = Named(new QLabel("Pneumatic circuit drawing", this), "Label1");
    column->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = NamedButton(this, "OKButton", "OK");
    buttons->addWidget(OKButton);
    column->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Called last, so the language load can reach every widget created above.
    LoadFormLanguage(this, GLanguageName);
}

void TAboutBox::FormShow() {
    // The version is formatted through the language message each time the dialog is shown.
    Version->setText(LanguageMessage(LanguageKey::VersionLabel, {version_.GetAboutVersion()}));
    // With no primary screen the dialog stays where it is. Otherwise an available area centred at
    // (960, 540), less the fixed rect's centre of (209, 129), puts the top-left at (751, 411).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base handler, so each showing refreshes the version and centres the dialog
    // again.
    FormShow();
}

void TAboutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(0x2F, 0x5F, 0x9F));
    face.setColorAt(1, QColor(0xE8, 0xEE, 0xF6));
    painter.fillRect(rect(), face);
}

} // namespace zor::app
