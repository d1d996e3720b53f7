#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zor {

// Style bits of a font, stored as one byte.
enum TFontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8
};

enum TFontPitch : std::uint8_t {
    fpDefault = 0,
    fpVariable = 1,
    fpFixed = 2
};

// A font description as the model stores it; painting maps it to an installed
// font. Height and Size are one value: Height is kept, Size is derived at a
// fixed 96 pixels per inch so a loaded record saves to the same bytes on any
// screen.
class TCADFont {
public:
    using TChangeEvent = std::function<void(TCADFont* sender)>;

    static constexpr int PixelsPerInch = 96;
    // The system window-text colour.
    static constexpr std::int32_t DefaultColor = static_cast<std::int32_t>(0xFF000008u);
    static constexpr const char* DefaultName = "Microsoft Sans Serif";
    static constexpr std::int32_t DefaultSize = 9;
    static constexpr std::uint8_t DefaultCharset = 1;

    TCADFont();
    TCADFont(const TCADFont&) = delete;
    TCADFont& operator=(const TCADFont&) = delete;

    // Called after any member took a different value.
    TChangeEvent OnChange;

    // Copies every member (not OnChange); one notice when anything differed.
    void Assign(const TCADFont& source);

    const std::string& GetName() const { return name_; }
    std::uint8_t GetCharset() const { return charset_; }
    std::int32_t GetColor() const { return color_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetSize() const;
    std::uint8_t GetPitch() const { return pitch_; }
    std::uint8_t GetStyle() const { return style_; }

    // Names are kept byte for byte, the empty name included.
    void SetName(const std::string& name);
    void SetCharset(std::uint8_t charset);
    void SetColor(std::int32_t color);
    // Pixels; negative for the character height.
    void SetHeight(std::int32_t height);
    // Points; sets Height = -MulDiv(Size, 96, 72).
    void SetSize(std::int32_t size);
    void SetPitch(std::uint8_t pitch);
    void SetStyle(std::uint8_t style);

private:
    template <class T>
    void Set(T& member, const T& value);
    void Changed();

    std::string name_;
    std::uint8_t charset_;
    std::int32_t color_;
    std::int32_t height_;
    std::uint8_t pitch_;
    std::uint8_t style_;
};

} // namespace zor
