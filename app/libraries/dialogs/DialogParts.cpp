#include "dialogs/DialogParts.h"

#include <QPushButton>

namespace zor::app {

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, parent), name);
}

} // namespace zor::app
