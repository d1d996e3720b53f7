/*
 * Parses recorded canvas calls, written as text lines such as "MoveTo (x,y)", into segments and
 * labels; lines of other forms are skipped.
 */
#pragma once

// Reading a recording canvas's call list back as lines and texts.

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace zor::test {

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

inline void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Every MoveTo followed by LineTo, as drawn.
inline std::vector<Segment> Segments(const std::vector<std::string>& calls) {
    std::vector<Segment> segments;
    // The pen starts at (0,0), so a LineTo before any MoveTo draws from there. Each LineTo moves
    // the pen, so MoveTo (1,2), LineTo (3,4), LineTo (5,6) gives (1,2)-(3,4) and (3,4)-(5,6).
    int x = 0, y = 0;
    for (const std::string& call : calls) {
        int a = 0, b = 0;
        if (std::sscanf(call.c_str(), "MoveTo (%d,%d)", &a, &b) == 2) {
            x = a;
            y = b;
        } else if (std::sscanf(call.c_str(), "LineTo (%d,%d)", &a, &b) == 2) {
            segments.push_back({x, y, a, b});
            x = a;
            y = b;
        }
    }
    return segments;
}

struct Label {
    int x, y;
    std::string text;
    bool operator==(const Label&) const = default;
};

inline std::vector<Label> Labels(const std::vector<std::string>& calls) {
    std::vector<Label> labels;
    for (const std::string& call : calls) {
        int x = 0, y = 0, used = 0;
        // %n does not count toward sscanf's result, and used stays 0 unless the opening quote
        // matched. For TextOut (5,7) "Hi", used is 15 and the last character is dropped as the
        // closing quote, leaving Hi.
        if (std::sscanf(call.c_str(), "TextOut (%d,%d) \"%n", &x, &y, &used) == 2 && used > 0)
            labels.push_back({x, y, call.substr(used, call.size() - used - 1)});
    }
    return labels;
}

inline std::vector<std::string> StartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        // rfind from position 0 tests for a prefix, so an empty prefix keeps every call.
        if (call.rfind(prefix, 0) == 0)
            kept.push_back(call);
    }
    return kept;
}

} // namespace zor::test
