/*
 * Hands out a step's answers, each taken once from the recording or else made, and logs every
 * answer given until Take collects it.
 */
#include "WalkAnswers.h"

#include "WalkStep.h"

namespace zor::app::walk {

void TWalkAnswers::Replay(const QStringList& answers) {
    recorded_ = answers;
}

QStringList TWalkAnswers::Answer(const QString& kind, const std::function<QStringList()>& make) {
    QStringList words;
    for (qsizetype i = 0; i < recorded_.size(); ++i) {
        QStringList recorded = SplitWords(recorded_[i]);
        if (!recorded.isEmpty() && recorded.front() == kind) {
            // Removed once used, so a second window of the same kind takes the next recorded
            // answer.
            recorded_.removeAt(i);
            recorded.removeFirst();
            words = recorded;
            break;
        }
    }
    // A recorded entry with only its kind gives no words, so make answers it too.
    if (words.isEmpty())
        words = make();
    given_ << JoinWords(QStringList{kind} + words);
    return words;
}

QStringList TWalkAnswers::Take() {
    // Unused recorded answers are dropped so they cannot answer the next step.
    recorded_.clear();
    return std::exchange(given_, {});
}

} // namespace zor::app::walk
