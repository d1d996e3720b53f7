#pragma once

#include "ScopedEnv.h"

#include <filesystem>
#include <memory>

namespace zor::app {
class TFrmMain;
class TStartSequence;
} // namespace zor::app

namespace zor::app::walk {

// The program under walk: a data folder laid out from the build's pristine
// program folder, a registry and a message channel of its own, and the
// program started the way its main does, agreement and all.
class TWalkProgram {
public:
    // Everything goes below root.
    explicit TWalkProgram(const std::filesystem::path& root);
    ~TWalkProgram();
    TWalkProgram(const TWalkProgram&) = delete;
    TWalkProgram& operator=(const TWalkProgram&) = delete;

    // Starts the program; false when it ended at the start (the agreement
    // declined, or a start that cannot go on).
    bool Start();
    // The program's end after its main window closed, or before a new start.
    void Stop();
    // The main window while the program runs; null otherwise.
    TFrmMain* Main() const;
    bool Running() const;
    const std::filesystem::path& Home() const { return home_; }

private:
    std::filesystem::path home_;
    zor::test::ScopedEnv registry_;
    zor::test::ScopedEnv channel_;
    std::unique_ptr<TStartSequence> start_;
};

// The files a user has lying about to open and insert: drawings of other
// formats, pictures, a damaged drawing.
void PlaceDocuments(const std::filesystem::path& folder);

} // namespace zor::app::walk
