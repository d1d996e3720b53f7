#pragma once

#include <QString>

#include <cstdint>

namespace zor::gdi {

namespace Charset {
enum : std::uint8_t {
    Ansi = 0,
    Default = 1,
    Symbol = 2,
    ShiftJis = 128,
    Hangul = 129,
    Gb2312 = 134,
    ChineseBig5 = 136,
};
} // namespace Charset

namespace Pitch {
enum : std::uint8_t {
    Default = 0,
    Fixed = 1,
    Variable = 2
};
} // namespace Pitch

// A logical font as the painting code describes it. The face name is kept as
// given; a face that is not installed is mapped to one that is only when painting.
struct Font {
    QString faceName = QStringLiteral("MS Sans Serif");
    // Pixels: negative is the character (em) height, positive the cell height
    // (ascent + descent). 0 draws nothing and measures as empty.
    int height = -11;
    // Average character width in pixels; 0 keeps the face's own proportions.
    int width = 0;
    // Tenths of a degree, counter-clockwise; the glyphs turn with the text line.
    int escapement = 0;
    int weight = 400; // 0 counts as 400; 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = Charset::Default;
    std::uint8_t pitch = Pitch::Default;

    bool operator==(const Font&) const = default;
};

} // namespace zor::gdi
