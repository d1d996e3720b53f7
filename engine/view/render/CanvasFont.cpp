/*
 * Converts the model's font into a canvas font: ToCanvasFont sets the face and height, then leaves
 * the device-independent fields to SetCanvasFontStyle.
 */
#include "view/render/CanvasFont.h"

#include "model/styles/CADFont.h"

#include <QString>

namespace zor {

namespace {

std::uint8_t ToPitch(std::uint8_t pitch) {
    switch (pitch) {
    case fpFixed: return gdi::Pitch::Fixed;
    case fpVariable: return gdi::Pitch::Variable;
    // Any other pitch value falls back to the default pitch.
    default: return gdi::Pitch::Default;
    }
}

} // namespace

void SetCanvasFontStyle(const TCADFont& font, gdi::Font& target) {
    const std::uint8_t style = font.GetStyle();
    // Bold maps to weight 700 and everything else to 400; each remaining style bit is tested on
    // its own.
    target.weight = style & fsBold ? 700 : 400;
    target.italic = style & fsItalic;
    target.underline = style & fsUnderline;
    target.strikeOut = style & fsStrikeOut;
    target.charset = font.GetCharset();
    target.pitch = ToPitch(font.GetPitch());
}

gdi::Font ToCanvasFont(const TCADFont& font) {
    gdi::Font result;
    result.faceName = QString::fromUtf8(font.GetName());
    result.height = font.GetHeight();
    SetCanvasFontStyle(font, result);
    return result;
}

} // namespace zor
