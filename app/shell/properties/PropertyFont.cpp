/*
 * Loads a text style's alignment and font into the dialog controls, then writes back only the
 * fields the user changed. Fill keeps the controls and records each shown value in the object: the
 * alignment indexes, the font-name index, the spin-box size and the four style bits. Acceptable
 * checks the size before the dialog closes, and Write compares each control against those records.
 * Fill must run first, with horizontal, name and size set, because Acceptable and Write read the
 * stored controls, and only vertical and styles are tested for null.
 */
#include "PropertyFont.h"

#include "dialogs/DialogNumbers.h"
#include "language/MessageDlg.h"

#include "com/StdOle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QSpinBox>

namespace zor::app {

using namespace vecdraft;

namespace {

// The four style switches by index: bold, italic, underline, strike-out.
bool StyleBit(com::IFont& font, int index) {
    // Index 3, and any index outside 0 to 2, reads strike-out.
    com::BOOL on = 0;
    switch (index) {
    case 0:
        Check(font.get_Bold(&on));
        break;
    case 1:
        Check(font.get_Italic(&on));
        break;
    case 2:
        Check(font.get_Underline(&on));
        break;
    default:
        Check(font.get_Strikethrough(&on));
        break;
    }
    return on != 0;
}

// Uses the same index mapping as StyleBit, so a loop over 0 to 3 reads and writes the same switch.
void SetStyleBit(com::IFont& font, int index, bool on) {
    const com::BOOL value = on ? 1 : 0;
    switch (index) {
    case 0:
        return Check(font.put_Bold(value));
    case 1:
        return Check(font.put_Italic(value));
    case 2:
        return Check(font.put_Underline(value));
    default:
        return Check(font.put_Strikethrough(value));
    }
}

// The result may be an empty pointer; Fill and Write test it before any use.
com::ComPtr<com::IFont> FontOf(IStyle& style) {
    com::ComPtr<com::IFont> font;
    Check(style.get_Font(font.Put()));
    return font;
}

// A row the list lacks reads as unchecked.
bool Checked(const QListWidget& list, int row) {
    const QListWidgetItem* item = list.item(row);
    return item && item->checkState() == Qt::Checked;
}

} // namespace

void TFontFields::Fill(IStyle& style, const TControls& controls) {
    controls_ = controls;
    TxTextHorizontalAlignType horizontal{};
    Check(style.get_TextHorizontalAlign(&horizontal));
    horizontal_ = horizontal;
    controls.horizontal->setCurrentIndex(horizontal_);
    if (controls.vertical) {
        TxTextVerticalAlign vertical{};
        Check(style.get_TextVerticalAlign(&vertical));
        vertical_ = vertical;
        controls.vertical->setCurrentIndex(vertical_);
    }
    const auto font = FontOf(style);
    // A style without text properties (a damaged file's text) has no font:
    // its fields stay empty, and nothing is written to it.
    if (!font)
        return;
    com::BString name;
    Check(font->get_Name(&name));
    const QString fontName = QString::fromStdU16String(name);
    nameIndex_ = controls.name->findText(fontName);
    // A font this machine lacks is still the text's font: show it rather than nothing.
    if (nameIndex_ < 0 && !fontName.isEmpty()) {
        controls.name->addItem(fontName);
        nameIndex_ = controls.name->count() - 1;
    }
    // An empty name that is not in the list leaves the index at -1, so the combo shows nothing,
    // and Write, which skips a negative index, leaves the name alone.
    controls.name->setCurrentIndex(nameIndex_);
    com::CY size{};
    Check(font->get_Size(&size));
    // The size is an OLE currency value scaled by 10000, so a stored 120000 shows as 12. size_
    // records the spin box's value, not the stored one, so an untouched spin box writes nothing
    // back even when the stored size had a fraction.
    controls.size->setValue(RoundHalfEven(static_cast<double>(size.int64) / 10000.0));
    size_ = controls.size->value();
    if (controls.styles)
        for (int i = 0; i < 4; ++i) {
            styles_[i] = StyleBit(*font.Get(), i);
            if (QListWidgetItem* item = controls.styles->item(i))
                item->setCheckState(styles_[i] ? Qt::Checked : Qt::Unchecked);
        }
}

bool TFontFields::Acceptable() const {
    // Passes when there is no size control, when it is disabled, when its value is unchanged, or
    // when the value is at least 1. Only a size the user changed to below 1 is refused.
    if (!controls_.size || !controls_.size->isEnabled() || controls_.size->value() == size_ || controls_.size->value() >= 1)
        return true;
    LangMessageDlg(QStringLiteral("'%1' is not a valid font size").arg(controls_.size->value()),
                   QCoreApplication::applicationName(), TMsgDlgType::mtError, {}, mbOK);
    return false;
}

void TFontFields::Write(IStyle& style) const {
    // Each field is written only when it is enabled, differs from the index Fill recorded and is
    // not -1, so a dialog confirmed unchanged makes no call.
    if (controls_.horizontal->isEnabled() && controls_.horizontal->currentIndex() != horizontal_ &&
        controls_.horizontal->currentIndex() >= 0)
        Check(style.put_TextHorizontalAlign(static_cast<TxTextHorizontalAlignType>(controls_.horizontal->currentIndex())));
    if (controls_.vertical && controls_.vertical->isEnabled() && controls_.vertical->currentIndex() != vertical_ &&
        controls_.vertical->currentIndex() >= 0)
        Check(style.put_TextVerticalAlign(static_cast<TxTextVerticalAlign>(controls_.vertical->currentIndex())));
    const auto font = FontOf(style);
    if (!font)
        return;
    if (controls_.name->isEnabled() && controls_.name->currentIndex() != nameIndex_ && controls_.name->currentIndex() >= 0)
        Check(font->put_Name(controls_.name->currentText().toStdU16String()));
    if (controls_.size->isEnabled() && controls_.size->value() != size_)
        Check(font->put_Size(com::CY{static_cast<std::int64_t>(controls_.size->value()) * 10000}));
    // Each of the four switches is compared on its own, so toggling only italic writes only
    // italic.
    if (controls_.styles && controls_.styles->isEnabled())
        for (int i = 0; i < 4; ++i)
            if (Checked(*controls_.styles, i) != styles_[i])
                SetStyleBit(*font.Get(), i, Checked(*controls_.styles, i));
}

} // namespace zor::app
