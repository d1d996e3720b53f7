#include "language/SafeFormat.h"

namespace zor::app {

QString FormatLanguageText(const QString& text, const QStringList& arguments) {
    QString result;
    result.reserve(text.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'%' || i + 1 >= text.size()) {
            result.append(c);
            ++i;
            continue;
        }
        if (text[i + 1] == u'%') {
            result.append(u'%');
            i += 2;
            continue;
        }
        // An optional index "N:" before the type letter.
        qsizetype j = i + 1;
        qsizetype index = -1;
        while (j < text.size() && text[j].isDigit() && j - i <= 4)
            ++j;
        if (j > i + 1 && j < text.size() && text[j] == u':') {
            index = text.mid(i + 1, j - i - 1).toLongLong();
            ++j;
        } else {
            j = i + 1;
        }
        const bool placeholder = j < text.size() && (text[j] == u's' || text[j] == u'd');
        const qsizetype argument = index >= 0 ? index : next;
        if (!placeholder || argument >= arguments.size()) {
            result.append(c);
            ++i;
            continue;
        }
        result.append(arguments[argument]);
        next = argument + 1;
        i = j + 1;
    }
    return result;
}

} // namespace zor::app
