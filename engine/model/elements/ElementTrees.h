#pragma once

#include "io/Stream.h"
#include "model/elements/Element.h"

#include <memory>
#include <vector>

namespace zor {

// Element trees travel in two records: the templet record (one tree) and the
// elements record (a list of trees, the clipboard and drag format). A tree is
// the element in factory form, an int32 child count, then each child's tree.

// The fewest bytes an element tree can have.
inline constexpr std::int64_t kMinElementTreeSize = 40 + 4;

// Labels and children nested deeper than kMaxElementNesting raise
// std::length_error before anything is written, as they could not be read back.
void SaveTempletToStream(io::Stream& stream, const TElement& element);
// One tree of root with the given elements as its children, whatever root's
// own children and the elements' parents are: several elements travel as one
// templet under a root made for the purpose.
void SaveTempletToStream(io::Stream& stream, const TElement& root, const std::vector<const TElement*>& children);
// A new tree; when list is given, every element of it is added there too
// (the tree first, in record order) once the whole record has been read.
// Without keepIDs every element gets ID -1. A wrong GUID raises "Invalid
// Templet file.", a version other than 1 "Cannot load older version of
// Templet. Ver:" and the number; damage raises io::DamagedRecordError. On any
// failure nothing is added and nothing is kept.
std::unique_ptr<TElement> LoadTempletFromStream(io::Stream& stream, IElementOwner* document, TElements* list,
                                                bool keepIDs);

// Every element of elements is written as the top of a tree.
void SaveElementsToStream(io::Stream& stream, const TElements& elements);
// Adds every element read, children included, to list once the whole record
// has been read; the elements without Parent then belong to the caller. A
// tree whose top element a kind refused is left out. Messages as for the
// templet record, with "Elements" in place of "Templet".
void LoadElementsFromStream(io::Stream& stream, IElementOwner* document, TElements& list, bool keepIDs);

} // namespace zor
