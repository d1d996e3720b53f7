/*
 * Builds and runs the proxy settings dialog. The constructor lays out the address, port and login
 * fields and wires the buttons and check boxes. FormShow copies the stored proxy settings from
 * urlInfo_ into the fields on every show, and btnOkClick reads them back, writes them to
 * System.ini in the settings folder and probes the web service. The two check-box handlers keep
 * the fields' enabled state consistent with the two boxes.
 */
#include "update/FrmSetProxy.h"

#include "com/CreateInstance.h"
#include "ini/IniFile.h"
#include "language/MessageDlg.h"
#include "skin/SkinButton.h"
#include "update/UpdateWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zor::app {

TFrmSetProxy::TFrmSetProxy(std::filesystem::path settingsFolder, QWidget* parent)
    : TfrmShell(parent), settingsFolder_(settingsFolder.empty() ? com::DataFolder() : std::move(settingsFolder)) {
    setObjectName(QStringLiteral("FrmSetProxy"));
    LblFormCaption()->setText(QStringLiteral("Proxy Settings"));
    resize(380, 260);
    auto* layout = new QGridLayout(panClient());
    cboxUseProxy_ = Named(new QCheckBox(QStringLiteral("Use a proxy server"), panClient()), "cboxUseProxy");
    layout->addWidget(cboxUseProxy_, 0, 0, 1, 4);
    layout->addWidget(Named(new QLabel(QStringLiteral("Address:"), panClient()), "lblProxyAddress"), 1, 0);
    edtProxyAddress_ = Named(new QLineEdit(panClient()), "edtProxyAddress");
    layout->addWidget(edtProxyAddress_, 1, 1);
    layout->addWidget(Named(new QLabel(QStringLiteral("Port:"), panClient()), "lblProxyPort"), 1, 2);
    edtProxyPort_ = Named(new QLineEdit(panClient()), "edtProxyPort");
    layout->addWidget(edtProxyPort_, 1, 3);
    cboxProxyLogin_ = Named(new QCheckBox(QStringLiteral("The proxy needs a login"), panClient()), "cboxProxyLogin");
    layout->addWidget(cboxProxyLogin_, 2, 0, 1, 4);
    layout->addWidget(Named(new QLabel(QStringLiteral("User name:"), panClient()), "lblUseName"), 3, 0);
    edtUseName_ = Named(new QLineEdit(panClient()), "edtUseName");
    layout->addWidget(edtUseName_, 3, 1, 1, 3);
    layout->addWidget(Named(new QLabel(QStringLiteral("Password:"), panClient()), "lblUsePassword"), 4, 0);
    edtUsePassword_ = Named(new QLineEdit(panClient()), "edtUsePassword");
    edtUsePassword_->setEchoMode(QLineEdit::Password);
    layout->addWidget(edtUsePassword_, 4, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto& [name, text] : {std::pair{"btnOk", "OK"}, std::pair{"btnCancel", "Cancel"}}) {
        auto* button = UpdateTextButton(panClient(), name, QString::fromLatin1(text), 90);
        buttons->addWidget(button);
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this, ok = std::string_view(name) == "btnOk"] { ok ? btnOkClick() : btnCancelClick(); });
    }
    layout->addLayout(buttons, 5, 0, 1, 4);
    // Stretching the empty row below the buttons keeps the rows packed at the top when the dialog
    // grows.
    layout->setRowStretch(6, 1);
    QObject::connect(cboxUseProxy_, &QCheckBox::toggled, this, [this] { cboxUseProxyClick(); });
    QObject::connect(cboxProxyLogin_, &QCheckBox::toggled, this, [this] { cboxProxyLoginClick(); });
    AddUpdateHelpAction(this);
}

void TFrmSetProxy::FormCreate() {
    TfrmShell::FormCreate();
    // Read as the dialog always has; nothing here depends on it.
    (void)ini::IniFile(settingsFolder_ / "System.ini").ReadString("System", "DefaultLanguage", "Japanese");
}

void TFrmSetProxy::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

void TFrmSetProxy::FormShow() {
    const TProxySettings& proxy = urlInfo_.proxy;
    edtProxyAddress_->setText(proxy.address);
    edtProxyPort_->setText(proxy.port);
    edtUseName_->setText(proxy.userName);
    edtUsePassword_->setText(proxy.password);
    cboxProxyLogin_->setChecked(proxy.login);
    cboxUseProxy_->setChecked(proxy.useProxy);
    // setChecked emits toggled only when the state changes, so the handler is called directly to
    // set the enabled state in every case.
    cboxUseProxyClick();
}

void TFrmSetProxy::cboxUseProxyClick() {
    const bool on = cboxUseProxy_->isChecked();
    edtProxyAddress_->setEnabled(on);
    edtProxyPort_->setEnabled(on);
    cboxProxyLogin_->setEnabled(on);
    // The login fields follow the login box only while the proxy is on; with the proxy off both
    // stay disabled whatever the login box says.
    if (on)
        cboxProxyLoginClick();
    else {
        edtUseName_->setEnabled(false);
        edtUsePassword_->setEnabled(false);
    }
}

void TFrmSetProxy::cboxProxyLoginClick() {
    // Both boxes must be checked, so a checked login box under an unchecked proxy box still
    // disables the fields.
    const bool on = cboxProxyLogin_->isChecked() && cboxUseProxy_->isChecked();
    edtUseName_->setEnabled(on);
    edtUsePassword_->setEnabled(on);
}

void TFrmSetProxy::btnOkClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Address and port are trimmed, but the user name and password are kept exactly as typed.
    urlInfo_.proxy = {.useProxy = cboxUseProxy_->isChecked(),
                      .address = edtProxyAddress_->text().trimmed(),
                      .port = edtProxyPort_->text().trimmed(),
                      .login = cboxProxyLogin_->isChecked(),
                      .userName = edtUseName_->text(),
                      .password = edtUsePassword_->text()};
    // Set before the write, so the session keeps the new password even when writing System.ini
    // fails.
    SessionProxyPassword() = urlInfo_.proxy.password;
    try {
        WriteSystemProxy(settingsFolder_ / "System.ini", urlInfo_.proxy);
    } catch (const std::exception& error) {
        // The override cursor is restored on each path before returning.
        QApplication::restoreOverrideCursor();
        LangMessageDlg(QString::fromUtf8(error.what()), QString(), TMsgDlgType::mtError, QString(), mbOK);
        return;
    }
    // The probe's only answer keeps the dialog open.
    if (ProbeWebService(urlInfo_) == 1)
        accepted_ = false;
    QApplication::restoreOverrideCursor();
}

void TFrmSetProxy::btnCancelClick() {
    accepted_ = false;
    close();
}

} // namespace zor::app
