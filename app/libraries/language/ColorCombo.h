#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace zor::app {

// The height of one colour item.
inline constexpr int kColorItemHeight = 20;
// The face of the selected item, 0x00BBGGRR.
inline constexpr std::uint32_t kColorItemSelection = 0xFFB2B5;

// Draws one item of a colour combo into rect: white, the selection face when
// selected (with the focus frame when focused), the swatch of the table
// colour at index, then the text in black.
void DrawColorItem(QPainter& painter, const QRect& rect, int index, const QString& text, bool selected, bool focused);

// A combo of the seven table colours, every item and the closed face drawn by DrawColorItem.
class TColorCombo : public QComboBox {
public:
    explicit TColorCombo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Fills combo with the seven colour names, or seven times the layer-colour
// text when layerColour is set (the swatches still show the seven colours),
// and selects the first.
void FillColorCombo(TColorCombo& combo, bool layerColour);

} // namespace zor::app
