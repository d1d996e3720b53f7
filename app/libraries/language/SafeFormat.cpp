/*
 * Walks the text once, copying plain characters and expanding only the placeholders it recognises.
 * The cursor next moves past each argument used, so an explicit index also moves where the next
 * unnumbered placeholder reads. On any mismatch only the '%' is copied, and scanning resumes at
 * the character after it.
 */
#include "language/SafeFormat.h"

#include <QLocale>

namespace zor::app {

QString FormatLanguageText(const QString& text, const QStringList& arguments) {
    QString result;
    result.reserve(text.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // A '%' as the last character is copied as is, so "100%" stays "100%".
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
        // At most four digits are taken, and without a following ':' they are no index and j goes
        // back. So "%08d" stays as text.
        while (j < text.size() && text[j].isDigit() && j - i <= 4)
            ++j;
        if (j > i + 1 && j < text.size() && text[j] == u':') {
            index = text.mid(i + 1, j - i - 1).toLongLong();
            ++j;
        } else {
            j = i + 1;
        }
        // "%f" and "%.Nf" take a number, with two decimals unless N says otherwise.
        int decimals = -1;
        // For example, in "%.12f" digits is 2, decimals is 12, and j lands on the 'f'.
        if (j + 2 < text.size() && text[j] == u'.' && text[j + 1].isDigit()) {
            const qsizetype digits = text[j + 2].isDigit() ? 2 : 1;
            decimals = text.mid(j + 1, digits).toInt();
            j += 1 + digits;
        }
        const bool number = j < text.size() && text[j] == u'f';
        // A precision is allowed only before 'f', so "%.1s" is no placeholder and stays as
        // written.
        const bool placeholder = number || (decimals < 0 && j < text.size() && (text[j] == u's' || text[j] == u'd'));
        const qsizetype argument = index >= 0 ? index : next;
        bool isNumber = true;
        const double value = number && argument < arguments.size() ? QLocale::c().toDouble(arguments[argument], &isNumber) : 0;
        // For example, "%f %s" with {"abc"}: "abc" is no number, so "%f" stays and next is still
        // 0, letting %s take "abc".
        if (!placeholder || argument >= arguments.size() || !isNumber) {
            result.append(c);
            ++i;
            continue;
        }
        // The C locale always writes '.' as the decimal mark, whatever the user's locale.
        result.append(number ? QLocale::c().toString(value, 'f', decimals < 0 ? 2 : decimals) : arguments[argument]);
        next = argument + 1;
        i = j + 1;
    }
    return result;
}

} // namespace zor::app
