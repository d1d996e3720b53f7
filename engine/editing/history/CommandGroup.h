#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/TransformedElements.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

// A command made of commands. While it executes or undoes, the IDs of the
// elements its transform children act on are the drawing's current list of
// transformed elements.
class TCommandGroup : public TCommand {
public:
    // transformed: the list stack of the drawing the group edits; it must
    // outlive the group.
    TCommandGroup(TTransformedElements& transformed, std::string caption);
    // A group of the edit service's drawing: while it runs, the view, the
    // selection and the document's follow-up work are held; after Execute the
    // connectors whose two ends it moved are put back on their points.
    TCommandGroup(IEditContext& context, std::string caption);
    ~TCommandGroup() override;

    // Appends a child; the group owns it from now on.
    void Add(std::unique_ptr<TCommand> command);
    int Count() const { return static_cast<int>(commands_.size()); }

    std::string GetCaption() const override { return caption_; }
    // Children first to last. When one fails, those done before it are
    // undone, last to first, and the error goes on.
    void Execute() override;
    // Children last to first.
    void Undo() override;
    // None of the children changed anything.
    bool ChangedNothing() const override;

private:
    TMovedElementIDs CollectTransformedIDs() const;
    template <class Run>
    void RunChildren(Run run, bool realign);

    IEditContext* context_ = nullptr;
    TTransformedElements& transformed_;
    std::string caption_;
    std::vector<std::unique_ptr<TCommand>> commands_;
};

} // namespace zor
