#pragma once

#include <QString>
#include <QStringList>

namespace zor::app::walk {

// One user action of a walk and how every window it opened was answered, as
// one line a person can read and the walker can repeat:
//   verb word... | answer ; answer ...
// Words are percent-encoded where they hold a blank, '|', ';' or '%'.
struct TWalkStep {
    QString verb;
    QStringList words;
    // One per dialog, message box, file chooser or other window, in order;
    // each is a kind followed by its words, blank-separated.
    QStringList answers;

    QString Line() const;
    // The step of a line; an empty verb for an empty line or a comment (#).
    static TWalkStep Parse(const QString& line);

    QString Word(int index) const { return index < words.size() ? words[index] : QString(); }
};

// A word as a line holds it, and back.
QString EncodeWord(const QString& word);
QString DecodeWord(const QString& word);
// Blank-separated encoded words, and back.
QString JoinWords(const QStringList& words);
QStringList SplitWords(const QString& text);

} // namespace zor::app::walk
