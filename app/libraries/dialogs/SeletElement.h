#pragma once

#include "skin/FormShell.h"

#include "com/ComPtr.h"

#include <vector>

class QLabel;
class QPushButton;

namespace zor::vecdraft {
class IElement;
class IVecdraft;
} // namespace zor::vecdraft

namespace zor::app {

class TStringGrid;

// Chooses one element among several: row r of the list stands for candidate
// r - 1, which is selected in the drawing and previewed as its row is chosen.
class TFrmSeletElement : public TfrmShell {
public:
    using TElements = std::vector<com::ComPtr<vecdraft::IElement>>;

    explicit TFrmSeletElement(QWidget* parent = nullptr);
    void FormShow();

    TStringGrid* sgElementList = nullptr; // code, name, model, comment
    QLabel* imgSymbol = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* Button1 = nullptr;
    bool Accepted = false;
    // Set by the caller while it fills the list: choosing rows then does nothing.
    bool Filling = false;
    // The drawing and its candidates, set by the caller; both must outlive the showing.
    vecdraft::IVecdraft* Control = nullptr;
    const TElements* Elements = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Preview(int row);
};

} // namespace zor::app
