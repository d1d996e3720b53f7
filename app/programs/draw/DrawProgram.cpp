/*
 * Gives the drawing program's answers to IProgram: the product title unchanged, the caption
 * "Main", cpDrawing as the command program and a TDrawWindow for the main window.
 */
#include "DrawProgram.h"
#include "DrawWindow.h"
#include "ProgramVariant.h"
#include "CommandTable.h"

namespace zor::app {

QString TDrawProgram::ApplicationTitle(const QString& productTitle) const {
    return productTitle;
}

QString TDrawProgram::MainCaption() const {
    return QStringLiteral("Main");
}

std::unique_ptr<IProgramWindow> TDrawProgram::MakeWindow(TFrmMain& main) const {
    return std::make_unique<TDrawWindow>(main);
}

std::uint8_t TDrawProgram::CommandProgram() const {
    return cpDrawing;
}

const IProgram& variant::LinkedProgram() {
    // One function-local TDrawProgram, made on first call and shared by every caller.
    static const TDrawProgram program;
    return program;
}

} // namespace zor::app
