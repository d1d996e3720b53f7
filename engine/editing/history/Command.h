#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zor {

// An undoable change to a drawing. Execute makes the change and is called
// again to redo it; Undo takes it back. A command refers to elements but
// never owns one.
class TCommand {
public:
    TCommand() = default;
    virtual ~TCommand() = default;
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    // The undo text; empty for commands that have none.
    virtual std::string GetCaption() const = 0;
    virtual void Execute() = 0;
    virtual void Undo() = 0;

    // The ID of the element this command moves, scales, rotates or mirrors;
    // none for commands that transform nothing. A group lists these IDs so
    // that connectors between two moved elements travel with them.
    virtual std::optional<std::int32_t> TransformedElementID() const { return std::nullopt; }

    // After Execute: true where the command found nothing to change, so that
    // a step of it would show nothing. A command that cannot tell says false.
    virtual bool ChangedNothing() const { return false; }
};

} // namespace zor
