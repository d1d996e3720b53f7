/*
 * Turns failed COM results into THostError exceptions, and runs actions under a guard that shows
 * any exception in an error dialog instead of letting it escape.
 */
#include "DrawingHost.h"

#include "language/MessageDlg.h"
#include "language/LanguageStrings.h"

#include "com/ErrorInfo.h"
#include "com/WideString.h"

#include <QString>

#include <cstdio>

namespace zor::app {

void Check(com::HRESULT result) {
    if (!com::Failed(result))
        return;
    std::string text = com::Utf16ToUtf8(com::TakeErrorDescription());
    // With no error description, the text becomes "error 0x" followed by the result as eight hex
    // digits.
    if (text.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, "error 0x%08X", static_cast<unsigned>(result));
        text = code;
    }
    throw THostError(text);
}

bool Guarded(const std::function<void()>& action) {
    QString text;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    // If the dialog itself throws, the message still reaches stderr; either way the caller gets
    // false.
    try {
        LangMessageDlg(text, GMainTitle, TMsgDlgType::mtError, {}, mbOK);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    return false;
}

void TDrawingHost::Create(QWidget* container, const com::UserRegistry* registry) {
    Check(host_.Create(container, registry));
}

vecdraft::IVecdraft& TDrawingHost::Checked() const {
    if (!host_.Control())
        throw THostError("The drawing control is not there.");
    return *host_.Control();
}

} // namespace zor::app
