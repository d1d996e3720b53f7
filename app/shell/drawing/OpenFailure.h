#pragma once

#include "com/HResult.h"

#include <QString>

namespace zor::app {

// Why a file that the drawing control could not read stays unopened, in the
// program's language and naming the file: the system's reason when the file
// cannot be read at all, else its damage. The control's own text is not
// shown: it is in the engine's words, whatever the program's language.
QString OpenFailureText(const QString& path);

// Raises THostError with OpenFailureText(path) when loaded is a failure.
void CheckOpened(com::HRESULT loaded, const QString& path);

} // namespace zor::app
