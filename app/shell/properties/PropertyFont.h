#pragma once

#include "DrawingHost.h"

#include <QString>

class QComboBox;
class QListWidget;
class QSpinBox;

namespace zor::app {

// The alignment, font name, size and styles a text or parts-list dialog
// shows, written back only where the user changed them: a size shown rounded
// stays as stored, a name that is not installed is kept.
class TFontFields {
public:
    struct TControls {
        QComboBox* horizontal = nullptr;
        QComboBox* vertical = nullptr; // null: not shown
        QComboBox* name = nullptr;
        QSpinBox* size = nullptr;
        QListWidget* styles = nullptr; // null: not shown
    };
    void Fill(vecdraft::IStyle& style, const TControls& controls);
    // False, after telling the user, when the size cannot be written.
    bool Acceptable() const;
    void Write(vecdraft::IStyle& style) const;

private:
    TControls controls_;
    int horizontal_ = 0, vertical_ = 0, nameIndex_ = -1, size_ = 0;
    bool styles_[4] = {};
};

} // namespace zor::app
