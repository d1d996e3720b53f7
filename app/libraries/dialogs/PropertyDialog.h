#pragma once

#include "skin/FormShell.h"

#include <functional>
#include <vector>

class QCheckBox;
class QFormLayout;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace zor::app {

class TStringGrid;

// What the four element property dialogs share: the property grid (row 0 the
// titles, then name, value and a show flag per property), the parts-list
// check box, the layer box and OK and Cancel. The property command fills a
// dialog, shows it and writes back only when Accepted.
class TPropertyDialog : public TfrmShell {
public:
    TStringGrid* SgValue = nullptr;
    QCheckBox* ChxVisible = nullptr;
    QSpinBox* SpLayer = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancle = nullptr;
    bool Accepted = false;

    // Runs the exit handling of the field that has the focus, as leaving it would.
    void FinishPendingEdit();

protected:
    // columns: how many grid columns there are (the shape dialog has no show flag).
    TPropertyDialog(const char* name, const QString& caption, int columns, int maxLayer, QWidget* parent);

    // Reads the column titles from the current language, first count columns.
    void SetColumnTitles(int count);
    // Values are edited in every row, names from firstFreeRow on; the show flags are the caller's.
    void EditValuesAndRowsFrom(int firstFreeRow);
    // The area above the grid that a derived dialog fills.
    QVBoxLayout* Body() const { return body_; }
    // Gives a field exit handling: run when the focus leaves it.
    void OnExit(QWidget* field, std::function<void()> handler);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* body_ = nullptr;
    std::vector<std::pair<QWidget*, std::function<void()>>> exits_;
};

} // namespace zor::app
