#pragma once

#include "model/elements/ElementIDIndex.h"

#include <cstdint>

namespace zor {

class IElementOwner;
class TElement;
class TElements;

// What linking freshly read elements offers them: their document and their
// list's elements by ID, looked up in constant time.
class TElementLinker {
public:
    // Indexes the IDs of the list as it is now; the list must outlive the linker.
    TElementLinker(IElementOwner* document, const TElements& list);
    // Looks IDs up in an index kept elsewhere, which must outlive the linker.
    TElementLinker(IElementOwner* document, const TElementIDIndex& index);
    TElementLinker(const TElementLinker&) = delete;
    TElementLinker& operator=(const TElementLinker&) = delete;

    IElementOwner* GetDocument() const { return document_; }
    // The first element of the list with that ID; none for -1 and for an ID
    // the list does not hold.
    TElement* FindByID(std::int32_t id) const { return id == -1 ? nullptr : byID_->Get(id); }

private:
    IElementOwner* document_;
    TElementIDIndex own_;
    const TElementIDIndex* byID_;
};

} // namespace zor
