/*
 * Turns failed control calls and a missing control into THostError, so callers use exceptions in
 * place of result codes.
 */
#include "DrawingHost.h"

#include "com/ErrorInfo.h"
#include "com/WideString.h"

#include <cstdio>

namespace zor::app {

void Check(com::HRESULT result) {
    if (!com::Failed(result))
        return;
    std::string text = com::Utf16ToUtf8(com::TakeErrorDescription());
    // When the call left no description, the code is the text: a result of 0x8000FFFF gives "error
    // 0x8000FFFF".
    if (text.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, "error 0x%08X", static_cast<unsigned>(result));
        text = code;
    }
    throw THostError(text);
}

void TDrawingHost::Create(QWidget* container, const com::UserRegistry* registry) {
    Check(host_.Create(container, registry));
}

vecdraft::IVecdraft& TDrawingHost::Checked() const {
    // Unlike Control, an absent control raises rather than answering null.
    if (!host_.Control())
        throw THostError("The drawing control is not there.");
    return *host_.Control();
}

} // namespace zor::app
