#pragma once

#include "DrawingHost.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QDialog;
class QSpinBox;

namespace zor::app {

// The series property a symbol carries beside the standard ones.
inline const QString kSeriesId = QStringLiteral("Series_Id");

class TColorCombo;
class TStringGrid;

// The property grid of a dialog as the command filled it: each data row
// remembers the name and value it showed, so that write-back touches only
// the rows the user changed.
class TPropertyRows {
public:
    enum class TMode {
        SetOrAdd, // a changed or new row sets or adds its property
        Replace,  // the grid is the whole list: a blanked, removed or renamed row removes or renames
    };
    explicit TPropertyRows(TStringGrid& grid) : grid_(grid) {}

    // Clears every cell, then lists the properties from start on, leaving out skip.
    void Fill(vecdraft::IProperties& properties, int start, const QStringList& skip = {});
    // The row count after the fill: the next free row when it is at least
    // minimum, else a header and two empty rows.
    void SetRowCount(int minimum = 2);
    // Writes the show marks of column 2: "check" when the property shows its value.
    void FillShowMarks(vecdraft::IProperties& properties, int start);
    // Whether two rows carry the same name (names compare without case).
    QString DuplicateName() const;
    // False, after telling the user, when a name is listed twice.
    bool Acceptable() const;
    // Brings properties in line with the rows the user changed.
    void WriteBack(vecdraft::IProperties& properties, TMode mode) const;
    // Whether any row differs from what was shown.
    bool Changed() const;

    int NextRow() const { return next_; }

private:
    TStringGrid& grid_;
    int next_ = 1;
    QStringList shownNames_;
};

// A colour combo under the layer's colour rule, remembering its first choice.
class TColorChoice {
public:
    // Fills combo for the element: the layer's colour, disabled, while the
    // layer uses its default style, else own, enabled.
    void Fill(vecdraft::IVecdraft& control, vecdraft::IElement& element, TColorCombo& combo, std::uint32_t own);
    // The colour to write, when the user chose another one in an enabled combo.
    bool Changed() const;
    std::uint32_t Colour() const;
    bool LayerColour() const { return layer_; }

private:
    TColorCombo* combo_ = nullptr;
    int shown_ = 0;
    bool layer_ = false;
};

// An integer a dialog shows, written back only when the user changed it.
struct TShownInt {
    int shown = 0;
    bool Changed(int now) const { return now != shown; }
};

// The parts-list flag and the layer of the element that fills a dialog.
class TCommonFields {
public:
    void Fill(vecdraft::IElement& element, QCheckBox* visible, QSpinBox& layer);
    // Writes the flag and the layer the user changed into element.
    void Write(vecdraft::IElement& element) const;

private:
    QCheckBox* visible_ = nullptr;
    QSpinBox* layer_ = nullptr;
    bool shownVisible_ = false;
    int shownLayer_ = 0;
};

// Shows form until it is cancelled or confirmed with input that acceptable
// takes; answers whether it was confirmed. Nothing is written before.
template <class Form, class Acceptable>
bool RunUntilAcceptable(Form& form, Acceptable acceptable) {
    for (;;) {
        form.Accepted = false;
        RunModal(form);
        if (!form.Accepted)
            return false;
        if (acceptable())
            return true;
    }
}
void RunModal(QDialog& dialog);

bool IsTrue(com::VARIANT_BOOL value);
com::VARIANT_BOOL ToVariantBool(bool value);
com::ComPtr<vecdraft::IStyle> StyleOf(vecdraft::IElement& element);
vecdraft::TxGeometryType GeometryOf(vecdraft::IElement& element);

} // namespace zor::app
