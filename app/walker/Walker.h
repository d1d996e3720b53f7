#pragma once

#include "WalkStep.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace zor::app::walk {

struct TWalkOptions {
    // Which program this is, for the messages.
    QString program;
    std::uint64_t seed = 1;
    int steps = 100;
    // The walk ends early, passed, once it took this long; 0: no limit.
    int seconds = 0;
    // Recorded steps to repeat instead of the seed's; steps is then their number.
    std::vector<TWalkStep> script;
    // The whole-drawing checks (undo to the start, save and reopen, the parts
    // list) run this often, and after the last step.
    int checkEvery = 40;
    // Where the walk keeps its data folder and files.
    std::filesystem::path folder;
};

struct TWalkReport {
    bool passed = true;
    QString failure;
    // Every step run, as its line.
    QStringList steps;
    // The menu table's items run, and how many dialogs opened.
    QSet<QString> menuItems;
    // The menu table's items the program showed at some step: what it could reach.
    QSet<QString> shownItems;
    int dialogs = 0;
    double seconds = 0;

    // The failure, how to repeat it and the last steps.
    QString Text(const QString& program, std::uint64_t seed, int lastSteps = 25) const;
};

// Walks one program from its start through the steps, checking after each
// that nothing went wrong, and the whole drawings now and then and at the end.
TWalkReport Walk(const TWalkOptions& options);

// The steps of a script's lines.
std::vector<TWalkStep> ParseScript(const QStringList& lines);

} // namespace zor::app::walk
