/*
 * Turns each canvas state change and output call into one line of text kept in calls_, so tests
 * can compare what was drawn. Small helpers format colours, numbers, points, boxes, quoted text
 * and the names of styles and flags. StateChanged reads the new value back through the canvas
 * getters, and each Do method writes its own verb and arguments. Device capabilities are the ones
 * given to the constructor.
 */
#include "gdi/RecordingCanvas.h"

#include <charconv>
#include <cstdio>

namespace zor::gdi {

namespace {

// Colours up to 0xFFFFFF print as six hex digits and larger ones as eight: 255 gives "0x0000FF"
// and 0x1000000 gives "0x01000000".
std::string Hex(Color color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, color > 0xFFFFFFu ? "0x%08X" : "0x%06X", static_cast<unsigned>(color));
    return buffer;
}

std::string Number(double value) {
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // so 1.0 prints as "1" and 0.25 as "0.25".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Pt(Point p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Box(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Each point gets a leading space, so the result goes straight after the verb; an empty span gives
// an empty string.
std::string Points(std::span<const Point> points) {
    std::string text;
    for (const Point& p : points)
        text += " " + Pt(p);
    return text;
}

std::string Quoted(const QString& text) {
    std::string result = "\"";
    // Escaping works on the UTF-8 bytes: only quote, backslash, CR and LF are escaped, and all
    // other bytes pass through unchanged.
    for (char c : text.toStdString()) {
        switch (c) {
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        case '\r': result += "\\r"; break;
        case '\n': result += "\\n"; break;
        default: result += c;
        }
    }
    return result + "\"";
}

const char* PenStyleName(PenStyle style) {
    switch (style) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::DashDot: return "dashdot";
    case PenStyle::DashDotDot: return "dashdotdot";
    case PenStyle::Null: return "null";
    case PenStyle::User: return "user";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

const char* BrushStyleName(BrushStyle style) {
    switch (style) {
    case BrushStyle::Solid: return "solid";
    case BrushStyle::Clear: return "clear";
    case BrushStyle::Horizontal: return "horizontal";
    case BrushStyle::Vertical: return "vertical";
    case BrushStyle::FDiagonal: return "fdiagonal";
    case BrushStyle::BDiagonal: return "bdiagonal";
    case BrushStyle::Cross: return "cross";
    case BrushStyle::DiagCross: return "diagcross";
    }
    return "?";
}

std::string PenLine(const Pen& pen) {
    std::string line =
        "Pen color=" + Hex(pen.color) + " width=" + std::to_string(pen.width) + " style=" + PenStyleName(pen.style);
    // A round cap is the default and is left out; a user style adds its dashes comma-separated,
    // e.g. pattern=4,2, and an empty pattern leaves just "pattern=".
    if (pen.cap != PenCap::Round)
        line += pen.cap == PenCap::Flat ? " cap=flat" : " cap=square";
    if (pen.style == PenStyle::User) {
        line += " pattern=";
        for (std::size_t i = 0; i < pen.pattern.size(); ++i)
            line += (i ? "," : "") + std::to_string(pen.pattern[i]);
    }
    return line;
}

std::string FontLine(const Font& font) {
    std::string line = "Font face=" + Quoted(font.faceName) + " height=" + std::to_string(font.height);
    // Face, height and weight are always written; width, escapement and charset appear only when
    // not default, and italic, underline and strikeout only when set.
    if (font.width != 0)
        line += " width=" + std::to_string(font.width);
    line += " weight=" + std::to_string(font.weight);
    if (font.italic)
        line += " italic";
    if (font.underline)
        line += " underline";
    if (font.strikeOut)
        line += " strikeout";
    if (font.escapement != 0)
        line += " escapement=" + std::to_string(font.escapement);
    if (font.charset != Charset::Default)
        line += " charset=" + std::to_string(font.charset);
    // A pitch other than fixed or variable adds nothing.
    if (font.pitch == Pitch::Fixed)
        line += " pitch=fixed";
    else if (font.pitch == Pitch::Variable)
        line += " pitch=variable";
    return line;
}

std::string AlignLine(unsigned align) {
    // The horizontal and vertical parts are masked apart; anything not center or right reads as
    // left and anything not baseline or bottom as top, e.g. Center|Baseline gives "TextAlign
    // center|baseline".
    const unsigned h = align & TextAlign::HorizontalMask;
    const unsigned v = align & TextAlign::VerticalMask;
    std::string line = "TextAlign ";
    line += h == TextAlign::Center ? "center" : h == TextAlign::Right ? "right" : "left";
    line += v == TextAlign::Baseline ? "|baseline" : v == TextAlign::Bottom ? "|bottom" : "|top";
    return line;
}

std::string TextFlagNames(unsigned flags) {
    static const struct {
        unsigned flag;
        const char* name;
    } names[] = {
        {DrawTextFlag::Center, "center"},       {DrawTextFlag::Right, "right"},
        {DrawTextFlag::VCenter, "vcenter"},     {DrawTextFlag::Bottom, "bottom"},
        {DrawTextFlag::WordBreak, "wordbreak"}, {DrawTextFlag::SingleLine, "singleline"},
        {DrawTextFlag::NoClip, "noclip"},       {DrawTextFlag::EditControl, "editcontrol"},
    };
    std::string text;
    // Names are joined with | in table order; bits not in the table are dropped, and when no named
    // bit is set the result is "none".
    for (const auto& n : names) {
        if (flags & n.flag)
            text += (text.empty() ? "" : "|") + std::string(n.name);
    }
    return text.empty() ? "none" : text;
}

} // namespace

RecordingCanvas::RecordingCanvas(const DeviceCaps& caps) : caps_(caps) {}

// Each line shows the value read back after the change; a new current position is written as
// MoveTo.
void RecordingCanvas::StateChanged(StateItem item) {
    switch (item) {
    case StateItem::Pen: calls_.push_back(PenLine(GetPen())); break;
    case StateItem::Brush:
        calls_.push_back("Brush color=" + Hex(GetBrush().color) + " style=" + BrushStyleName(GetBrush().style));
        break;
    case StateItem::Font: calls_.push_back(FontLine(GetFont())); break;
    case StateItem::TextColor: calls_.push_back("TextColor " + Hex(GetTextColor())); break;
    case StateItem::BackgroundColor: calls_.push_back("BkColor " + Hex(GetBackgroundColor())); break;
    case StateItem::BackgroundMode:
        calls_.push_back(GetBackgroundMode() == BackgroundMode::Opaque ? "BkMode opaque" : "BkMode transparent");
        break;
    case StateItem::TextAlign: calls_.push_back(AlignLine(GetTextAlign())); break;
    case StateItem::RasterMode:
        calls_.push_back(GetRasterMode() == RasterMode::Xor ? "RasterMode xor" : "RasterMode copy");
        break;
    // The six matrix entries, in the order m11 m12 m21 m22 dx dy.
    case StateItem::WorldTransform: {
        const Transform& t = GetWorldTransform();
        calls_.push_back("WorldTransform " + Number(t.m11) + " " + Number(t.m12) + " " + Number(t.m21) + " " +
                         Number(t.m22) + " " + Number(t.dx) + " " + Number(t.dy));
        break;
    }
    case StateItem::ViewportOrigin: calls_.push_back("ViewportOrigin " + Pt(GetViewportOrigin())); break;
    case StateItem::Position: calls_.push_back("MoveTo " + Pt(GetCurrentPosition())); break;
    }
}

void RecordingCanvas::DoSetPixel(Point point, Color color) {
    calls_.push_back("SetPixel " + Pt(point) + " " + Hex(color));
}

// Only the end point is written, so the line reads LineTo (x,y) without its start.
void RecordingCanvas::DoLine(Point /*from*/, Point to) {
    calls_.push_back("LineTo " + Pt(to));
}
void RecordingCanvas::DoPolyline(std::span<const Point> points) {
    calls_.push_back("Polyline" + Points(points));
}
void RecordingCanvas::DoPolygon(std::span<const Point> points) {
    calls_.push_back("Polygon" + Points(points));
}
void RecordingCanvas::DoRectangle(const Rect& box) {
    calls_.push_back("Rectangle " + Box(box));
}
void RecordingCanvas::DoFillRect(const Rect& box) {
    calls_.push_back("FillRect " + Box(box));
}
void RecordingCanvas::DoEllipse(const Rect& box) {
    calls_.push_back("Ellipse " + Box(box));
}

void RecordingCanvas::DoArc(ArcKind kind, const Rect& box, Point start, Point end) {
    // Any kind other than Pie or Chord is written as Arc.
    const char* name = kind == ArcKind::Pie ? "Pie " : kind == ArcKind::Chord ? "Chord " : "Arc ";
    calls_.push_back(name + Box(box) + " " + Pt(start) + " " + Pt(end));
}

void RecordingCanvas::DoTextOut(Point point, const QString& text) {
    calls_.push_back("TextOut " + Pt(point) + " " + Quoted(text));
}

// The text block is not logged, only the box, text and flag names.
void RecordingCanvas::DoDrawText(const Rect& box, const QString& text, unsigned flags, const TextBlock& /*block*/) {
    calls_.push_back("DrawText " + Box(box) + " " + Quoted(text) + " flags=" + TextFlagNames(flags));
}

// Only the image's size is written, not its pixels.
void RecordingCanvas::DoDrawImage(const QImage& image, const Rect& box, int alpha) {
    calls_.push_back("DrawImage " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + " " +
                     Box(box) + " alpha=" + std::to_string(alpha));
}

} // namespace zor::gdi
