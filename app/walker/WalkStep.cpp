/*
 * Turns a walk step into one readable line and back. Each word is percent-encoded so that blanks,
 * bars, semicolons and percent signs inside it survive. The verb and words are joined by blanks,
 * and the answers follow a bar, split by semicolons. Parse undoes Line.
 */
#include "WalkStep.h"

#include <QUrl>

namespace zor::app::walk {

QString EncodeWord(const QString& word) {
    // An empty word still needs a place between blanks, so it is written as %00, which DecodeWord
    // turns back into an empty word.
    if (word.isEmpty())
        return QStringLiteral("%00");
    return QString::fromLatin1(QUrl::toPercentEncoding(word, "=+-_.,:/()[]*<>!?@#$&'\"{}~^`\\"));
}

QString DecodeWord(const QString& word) {
    if (word == QLatin1StringView("%00"))
        return {};
    return QUrl::fromPercentEncoding(word.toLatin1());
}

QString JoinWords(const QStringList& words) {
    QStringList encoded;
    for (const QString& word : words)
        encoded << EncodeWord(word);
    return encoded.join(u' ');
}

QStringList SplitWords(const QString& text) {
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        words << DecodeWord(word);
    return words;
}

QString TWalkStep::Line() const {
    QString line = JoinWords(QStringList{verb} + words);
    if (!answers.isEmpty())
        line += QStringLiteral(" | ") + answers.join(QStringLiteral(" ; "));
    return line;
}

TWalkStep TWalkStep::Parse(const QString& line) {
    TWalkStep step;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return step;
    const qsizetype bar = trimmed.indexOf(u'|');
    QStringList words = SplitWords(bar < 0 ? trimmed : trimmed.left(bar));
    if (words.isEmpty())
        return step;
    step.verb = words.takeFirst();
    step.words = words;
    if (bar >= 0)
        for (const QString& answer : trimmed.mid(bar + 1).split(u';', Qt::SkipEmptyParts))
            if (!answer.trimmed().isEmpty())
                step.answers << answer.trimmed();
    return step;
}

} // namespace zor::app::walk
