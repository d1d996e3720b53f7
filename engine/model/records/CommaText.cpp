/*
 * Splits a comma-separated line into items. Blanks around items are skipped, items in double
 * quotes may hold commas and blanks, and a doubled quote inside them stands for one quote.
 */
#include "model/records/CommaText.h"

namespace zor {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Blanks are codes 1 to 32, that is, the control characters and space.
    return code >= 1 && code <= 32;
}

class TCommaTextReader {
public:
    // The text ends at the first NUL character.
    explicit TCommaTextReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    std::vector<std::string> Items() {
        std::vector<std::string> items;
        SkipBlanks();
        while (!AtEnd()) {
            items.push_back(Peek() == kQuote ? QuotedItem() : PlainItem());
            SkipBlanks();
            if (!AtEnd() && Peek() == kDelimiter) {
                // Only a comma that is the very last character adds an empty final item: "a,"
                // gives two items, but "a, " gives one.
                if (pos_ + 1 == text_.size())
                    items.emplace_back();
                ++pos_;
                SkipBlanks();
            }
        }
        return items;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek()))
            ++pos_;
    }

    std::string PlainItem() {
        const std::size_t start = pos_;
        // A plain item also stops at a blank, so "a b" gives two items.
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != kDelimiter)
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string QuotedItem() {
        std::string item;
        ++pos_;
        while (!AtEnd()) {
            const char c = text_[pos_++];
            if (c != kQuote) {
                item += c;
            } else if (!AtEnd() && Peek() == kQuote) {
                item += kQuote;
                ++pos_;
            } else {
                // An unterminated quote takes the rest of the text.
                break;
            }
        }
        return item;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<std::string> ParseCommaText(std::string_view text) {
    return TCommaTextReader(text).Items();
}

} // namespace zor
