#pragma once

#include "editing/history/Command.h"
#include "editing/history/TransformedElements.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::test {

// What the fake commands did, shared by all fakes of one test.
struct TProbe {
    std::vector<std::string> calls; // "+a" for Execute of a, "-a" for Undo of a
    std::vector<std::string> freed; // names in the order their commands were freed
    // The current transformed-element list (none when absent) seen by each call.
    std::vector<std::optional<TMovedElementIDs>> seen;
};

struct TFakeOptions {
    TTransformedElements* watch = nullptr;                 // stack whose current list is recorded
    std::optional<std::int32_t> transforms = std::nullopt; // element ID the command transforms
    bool failExecute = false;
    bool failUndo = false;
    std::function<void()> during = nullptr; // runs inside Execute and Undo, as a host handler would
};

// A command that logs its calls and its destruction. With a list stack to
// watch it records the current list on each call; with a transformed element
// it answers that ID and, like a transform command, installs its own list
// when run alone.
class TFakeCommand : public TCommand {
public:
    TFakeCommand(TProbe& probe, std::string name, TFakeOptions options = {})
        : probe_(probe), name_(std::move(name)), options_(options) {}
    ~TFakeCommand() override { probe_.freed.push_back(name_); }

    std::string GetCaption() const override { return name_; }
    void Execute() override { Run("+", options_.failExecute); }
    void Undo() override { Run("-", options_.failUndo); }
    std::optional<std::int32_t> TransformedElementID() const override { return options_.transforms; }

private:
    void Run(const char* sign, bool fail) {
        probe_.calls.push_back(sign + name_);
        if (options_.watch) {
            std::optional<TOwnTransformScope> own;
            if (options_.transforms)
                own.emplace(*options_.watch, *options_.transforms);
            const TMovedElementIDs* current = options_.watch->Current();
            probe_.seen.push_back(current ? std::optional(*current) : std::nullopt);
        }
        if (options_.during)
            options_.during();
        if (fail)
            throw std::runtime_error(name_ + " failed");
    }

    TProbe& probe_;
    std::string name_;
    TFakeOptions options_;
};

inline std::unique_ptr<TFakeCommand> Fake(TProbe& probe, std::string name, TFakeOptions options = {}) {
    return std::make_unique<TFakeCommand>(probe, std::move(name), options);
}

} // namespace zor::test
