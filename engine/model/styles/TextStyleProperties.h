#pragma once

#include "model/styles/CADFont.h"
#include "model/styles/StyleProperties.h"

#include <cstdint>
#include <memory>

namespace zor {

// Any byte may be stored; these are the values with a meaning.
enum TTextHorizontalAlign : std::uint8_t {
    thaLeft = 0,
    thaCenter = 1,
    thaRight = 2
};
enum TTextVerticalAlign : std::uint8_t {
    tvaTop = 0,
    tvaMiddle = 1,
    tvaBottom = 2
};

// Font and alignment of text. Any change of the font is a change of these
// properties.
class TTextStyleProperties : public TStyleProperties {
public:
    TTextStyleProperties();

    TCADFont& GetFont() { return font_; }
    const TCADFont& GetFont() const { return font_; }
    // Only records from before the text record had a version carry it.
    std::int32_t GetOldField() const { return oldField_; }
    TTextHorizontalAlign GetHorizontalAlign() const { return horizontalAlign_; }
    TTextVerticalAlign GetVerticalAlign() const { return verticalAlign_; }

    // No change notice, no range test.
    void SetHorizontalAlign(TTextHorizontalAlign align) { horizontalAlign_ = align; }
    void SetVerticalAlign(TTextVerticalAlign align) { verticalAlign_ = align; }

    // Copies every field, then notifies.
    void Assign(const TTextStyleProperties& source);
    std::unique_ptr<TTextStyleProperties> Clone() const;

    void SaveToStream(io::Stream& stream) const override;
    // Takes a record without GUID, and any version other than 1, as the older
    // form: a trailing int32 in place of the alignments.
    void LoadFromStream(io::Stream& stream) override;

private:
    TCADFont font_;
    std::int32_t oldField_ = 0;
    TTextHorizontalAlign horizontalAlign_ = thaCenter;
    TTextVerticalAlign verticalAlign_ = tvaMiddle;
};

} // namespace zor
