/*
 * Runs an action, catches whatever it throws and shows the error's text in the program's error
 * box, and returns whether the action finished.
 */
#include "skin/EventGuard.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QString>

#include <cstdio>
#include <exception>

namespace zor::app {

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
    // The box may throw as well, and nothing may leave this function, so its failure only prints
    // the text to standard error.
    try {
        LangMessageDlg(text, GMainTitle, TMsgDlgType::mtError, {}, mbOK);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    return false;
}

} // namespace zor::app
