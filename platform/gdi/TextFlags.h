#pragma once

namespace zor::gdi {

// Where TextOut's point lies on the text (GDI's TA_ values).
struct TextAlign {
    enum : unsigned {
        Left = 0,
        Right = 2,
        Center = 6,
        HorizontalMask = 6,
        Top = 0,
        Bottom = 8,
        Baseline = 24,
        VerticalMask = 24,
    };
};

// DrawText and MeasureText flags (GDI's DT_ values). Text is always taken
// literally: an ampersand is drawn, never a mnemonic prefix.
struct DrawTextFlag {
    enum : unsigned {
        Left = 0,
        Center = 1,
        Right = 2,
        Top = 0,
        VCenter = 4,
        Bottom = 8, // vertical placement applies to single lines
        WordBreak = 0x10,
        SingleLine = 0x20,
        NoClip = 0x100,
        EditControl = 0x2000, // accepted for the callers' sake; lines break the same way without it
    };
};

} // namespace zor::gdi
