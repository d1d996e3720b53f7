#pragma once

#include <QString>

namespace zor::app {

// How the library searches compare text without case: every script's
// letters, so that a model number or a name typed in the other case is found.
inline QString SearchFold(const QString& text) {
    return text.toLower();
}

} // namespace zor::app
