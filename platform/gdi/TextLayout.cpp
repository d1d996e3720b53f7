/*
 * Lays out text the way DrawText does. LayoutText first splits the text into lines according to
 * the flags: as one whole line, at line breaks, or also between words through BreakWords. It then
 * places each line in the box by the alignment flags. Every width comes from FontWidths, which
 * keeps each text it has measured so that later layouts of the same texts skip shaping. That cache
 * is the only state that lasts beyond a call.
 */
#include "gdi/TextLayout.h"

#include "gdi/TextFlags.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace zor::gdi {

namespace {

// CR, LF and CR LF each end a line, so "a\r\nb" gives "a" and "b", and "a\n\nb" keeps an empty
// middle line. The text after the last break is added only when it is not empty, so "a\n" gives
// one line and empty text gives none.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            // Skipping the LF of a CR LF pair keeps it from ending a second, empty line.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// Breaks one paragraph between words so that each line fits the width where a
// word allows; a word wider than the box keeps a line of its own.
void BreakWords(FontWidths& widths, const QString& paragraph, int width, QStringList& out) {
    QString line;
    qsizetype pos = 0;
    while (pos < paragraph.size()) {
        // Words end at each single space. Two spaces in a row give an empty word, and a space at
        // the very end ends the loop without adding a word.
        qsizetype end = paragraph.indexOf(u' ', pos);
        if (end < 0)
            end = paragraph.size();
        const QString word = paragraph.mid(pos, end - pos);
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // A line that is still empty takes the word whatever its width. Otherwise, in a box 50
        // wide, with "aa" 20 wide and "aa bbb" 55 wide, "aa" goes out and "bbb" starts the next
        // line.
        if (!line.isEmpty() && widths.Width(candidate) > width) {
            out.append(line);
            line = word;
        } else {
            line = candidate;
        }
        pos = end + 1;
    }
    // The last line is always added, so an empty paragraph still keeps one empty line.
    out.append(line);
}

// Enough for the texts of a large drawing; past it the widths start again.
constexpr qsizetype kMaxWidths = 1 << 18;

} // namespace

int FontWidths::Width(const QString& text) {
    if (const auto found = widths_.constFind(text); found != widths_.constEnd())
        return *found;
    // Clearing every entry at the limit keeps the cache to at most 2^18 texts; cleared texts are
    // measured again when next asked for.
    if (widths_.size() >= kMaxWidths)
        widths_.clear();
    const int width = metrics_.horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

TextBlock LayoutText(FontWidths& widths, const Rect& box, const QString& text, unsigned flags) {
    QStringList lines;
    if (flags & DrawTextFlag::SingleLine) {
        if (!text.isEmpty())
            lines.append(text);
    } else if (flags & DrawTextFlag::WordBreak) {
        for (const QString& paragraph : SplitLines(text))
            BreakWords(widths, paragraph, box.Width(), lines);
    } else {
        lines = SplitLines(text);
    }

    // Places in 64 bits, each clamped: the box may lie at the ints' limits.
    TextBlock block;
    const int lineHeight = widths.Metrics().height();
    block.height = ClampToInt(static_cast<std::int64_t>(lines.size()) * lineHeight);
    std::int64_t top = box.top;
    if (flags & DrawTextFlag::SingleLine) {
        if (flags & DrawTextFlag::Bottom)
            top = std::int64_t{box.bottom} - block.height;
        else if (flags & DrawTextFlag::VCenter)
            top = box.top + (std::int64_t{box.bottom} - box.top - block.height) / 2;
    }
    for (const QString& line : lines) {
        const int width = widths.Width(line);
        std::int64_t left = box.left;
        // Center is tested before Right, so flags that hold both centre the line.
        if (flags & DrawTextFlag::Center)
            left = box.left + (std::int64_t{box.right} - box.left - width) / 2;
        else if (flags & DrawTextFlag::Right)
            left = std::int64_t{box.right} - width;
        block.lines.push_back({line, ClampToInt(left), ClampToInt(top), width});
        block.width = std::max(block.width, width);
        // The top advances in 64 bits and is clamped only when stored, so a box near the int limit
        // cannot wrap around.
        top += lineHeight;
    }
    return block;
}

} // namespace zor::gdi
