/*
 * Small builders the dialogs share: named buttons, the OK and Cancel row, and refills of the
 * colour and line-type combos that keep the current choice.
 */
#include "dialogs/DialogParts.h"

#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zor::app {

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, parent), name);
}

void AddOkCancelRow(QBoxLayout* column, QWidget* parent, const char* okName, QPushButton*& ok,
                    const char* cancelName, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    buttons->addStretch();
    ok = NamedButton(parent, okName, "OK");
    cancel = NamedButton(parent, cancelName, "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

void RefillColorCombo(TColorCombo& combo) {
    // The combo counts as layer-coloured only when its last text is GLayerColorFirst and that text
    // differs from the last plain colour name, because otherwise a plain fill would end the same
    // way.
    const bool layerColour = combo.count() > 0 && combo.itemText(combo.count() - 1) == GLayerColorFirst &&
                             GLayerColorFirst != GColorNames.back();
    const int chosen = combo.currentIndex();
    FillColorCombo(combo, layerColour);
    // The old index is clamped into the new list: -1 becomes 0, and an index past the end falls to
    // the last item.
    combo.setCurrentIndex(std::clamp(chosen, 0, combo.count() - 1));
}

void FillLineTypes(QComboBox& combo) {
    const int chosen = combo.currentIndex();
    combo.clear();
    for (const QString& name : GLineTypeNames)
        combo.addItem(name);
    // A combo with nothing chosen ends on the first line type.
    combo.setCurrentIndex(std::max(chosen, 0));
}

} // namespace zor::app
