#pragma once

#include "gdi/Geometry.h"

#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <vector>

namespace zor::gdi {

struct TextLine {
    QString text;
    int left = 0; // top-left of the line's cell
    int top = 0;
    int width = 0;
};

// DrawText's arrangement of a text in a box.
struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0;  // widest line
    int height = 0; // all lines
};

// A font's metrics that keep the width of every text measured: shaping is the
// costly part of laying out a text, and a drawing shows the same texts on
// every paint.
class FontWidths {
public:
    explicit FontWidths(const QFont& font) : metrics_(font) {}
    const QFontMetrics& Metrics() const { return metrics_; }
    int Width(const QString& text);

private:
    QFontMetrics metrics_;
    QHash<QString, int> widths_;
};

// Lines break at CR, LF and CR LF (a break at the very end adds no line) unless
// DrawTextFlag::SingleLine; with WordBreak also between words that would pass
// the box's right edge. Each line is placed by the alignment flags.
TextBlock LayoutText(FontWidths& widths, const Rect& box, const QString& text, unsigned flags);

} // namespace zor::gdi
