#pragma once

#include "skin/FormShell.h"
#include "update/UrlInfo.h"

#include <filesystem>

class QCheckBox;
class QLineEdit;

namespace zor::app {

class TSkinButton;

// The proxy settings dialog: address, port, and a user when the proxy wants
// a login. OK saves to System.ini (never the password) and runs the
// web-service probe; on its answer 1 the dialog stays open.
class TFrmSetProxy : public TfrmShell {
public:
    explicit TFrmSetProxy(std::filesystem::path settingsFolder = {}, QWidget* parent = nullptr);

    void FormCreate() override;

    TUrlInfo& UrlInfo() { return urlInfo_; }
    bool Accepted() const { return accepted_; }

    void FormShow();
    void cboxUseProxyClick();
    void cboxProxyLoginClick();
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::filesystem::path settingsFolder_;
    TUrlInfo urlInfo_;
    bool accepted_ = false;
    QLineEdit* edtProxyAddress_ = nullptr;
    QLineEdit* edtProxyPort_ = nullptr;
    QLineEdit* edtUseName_ = nullptr;
    QLineEdit* edtUsePassword_ = nullptr;
    QCheckBox* cboxUseProxy_ = nullptr;
    QCheckBox* cboxProxyLogin_ = nullptr;
};

} // namespace zor::app
