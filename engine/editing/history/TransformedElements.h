#pragma once

#include "model/connectors/ConnectorFollow.h"

#include <cstdint>
#include <vector>

namespace zor {

// The lists of transformed elements of one drawing, as a stack: a group
// running inside another covers the outer list only while it runs. One per
// undo history, so drawings open side by side never see each other's lists.
// The lists are changed only through the scope objects below.
class TTransformedElements {
public:
    TTransformedElements() = default;
    TTransformedElements(const TTransformedElements&) = delete;
    TTransformedElements& operator=(const TTransformedElements&) = delete;

    // The innermost list, or null when no group (and no lone transform
    // command) is running. This is what commands pass to the connector
    // follow-up; null there means no connector is re-routed.
    const TMovedElementIDs* Current() const;
    std::size_t Depth() const { return stack_.size(); }

private:
    friend class TTransformedElementsScope;
    friend class TOwnTransformScope;

    void Push(TMovedElementIDs ids);
    void Pop();

    std::vector<TMovedElementIDs> stack_;
};

// Makes a list current for its lifetime; the list that was current before is
// current again afterwards, also when the scope ends by an exception.
class TTransformedElementsScope {
public:
    TTransformedElementsScope(TTransformedElements& elements, TMovedElementIDs ids);
    ~TTransformedElementsScope();
    TTransformedElementsScope(const TTransformedElementsScope&) = delete;
    TTransformedElementsScope& operator=(const TTransformedElementsScope&) = delete;

private:
    TTransformedElements& elements_;
};

// For a transform command's Execute and Undo: when the command runs on its own
// (no list current), makes a list of its own element current for its
// lifetime, so that connectors still follow; inside a group it does nothing.
class TOwnTransformScope {
public:
    TOwnTransformScope(TTransformedElements& elements, std::int32_t elementID);
    ~TOwnTransformScope();
    TOwnTransformScope(const TOwnTransformScope&) = delete;
    TOwnTransformScope& operator=(const TOwnTransformScope&) = delete;

private:
    TTransformedElements& elements_;
    bool pushed_ = false;
};

} // namespace zor
