#pragma once

#include "model/styles/TextStyleProperties.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zor {

class TStyle;

// The colour and line type an entity of the drawing gives itself; a block's
// entities give none.
struct TDXFLook {
    std::optional<std::int32_t> Color;
    std::optional<std::uint8_t> LineType;

    bool operator==(const TDXFLook&) const = default;
    // Whether applying it to a new style changes the style: an insert's look
    // then reaches the elements below its group too.
    bool ChangesNewStyle() const { return Color.value_or(0) != 0 || LineType.value_or(0) != 0; }
};

// What the import sets in an element's style.
struct TDXFStyleKey {
    enum TBase : std::uint8_t {
        Plain,
        // A filled area.
        Solid,
        // A text without a frame.
        Text
    };
    TBase Base = Plain;
    // Texts only: the alignment, and the font's height in pixels of a world
    // height at display scale 1, that of a whole point size.
    TTextHorizontalAlign HorizontalAlign = thaLeft;
    TTextVerticalAlign VerticalAlign = tvaTop;
    std::int32_t FontPixels = 0;
    TDXFLook Look;

    bool operator==(const TDXFStyleKey&) const = default;
    void SetTextHeight(double height);
};

// The styles of one import. Most entities of a file differ in a few
// settings only: equal settings give one style, which their elements share
// (an element copies it before it changes it).
class TDXFStyles {
public:
    // Always a complex style.
    const std::shared_ptr<const TStyle>& Get(const TDXFStyleKey& key);

private:
    struct THash {
        std::size_t operator()(const TDXFStyleKey& key) const;
    };

    std::unordered_map<TDXFStyleKey, std::shared_ptr<const TStyle>, THash> styles_;
};

} // namespace zor
