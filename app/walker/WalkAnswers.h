#pragma once

#include "WalkRandom.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zor::app::walk {

// Where a step's answers come from: made by the seed as the windows open, or
// taken from a recorded step. Either way each answer is kept, so the step's
// line says how it was answered.
class TWalkAnswers {
public:
    explicit TWalkAnswers(TWalkRandom& random) : random_(random) {}

    // The next step answers as recorded; an answer the recording lacks is made.
    void Replay(const QStringList& answers);
    // The answer to a window of kind, as its words: the first recorded one of
    // that kind when replaying, else make's.
    QStringList Answer(const QString& kind, const std::function<QStringList()>& make);
    // The answers given since the last call, each as "kind words...".
    QStringList Take();

    TWalkRandom& Random() { return random_; }

private:
    TWalkRandom& random_;
    QStringList recorded_;
    QStringList given_;
};

} // namespace zor::app::walk
