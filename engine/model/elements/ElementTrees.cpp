/*
 * Saves and loads element trees as records with a GUID and version header, then depth first each
 * element in factory form, its child count and its children. Writers check nesting before writing
 * any byte, so a tree refused for depth leaves the stream untouched. Readers cap depth as they go.
 * Loaded trees are flattened into a list, parent first, and read IDs are set to -1 unless the
 * caller keeps them.
 */
#include "model/elements/ElementTrees.h"

#include "com/Guid.h"
#include "model/elements/ElementFactory.h"
#include "model/records/RecordGuids.h"
#include "model/records/RecordReading.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zor {

namespace {

constexpr std::int32_t kTreeRecordVersion = 1;

// The deepest nesting of labels and children below element, up to limit + 1.
int NestingDepth(const TElement& element, int limit) {
    // Once the budget is spent, any element counts one more level. With limit 0 a leaf gives 0,
    // but an element with any child or label gives 1 + 1 = 2, already past the limit.
    if (limit < 0)
        return 1;
    int deepest = 0;
    for (const TElements* list : {&element.GetChildren(), &element.GetLabels()})
        for (const TElement* inner : list->Items()) {
            deepest = std::max(deepest, 1 + NestingDepth(*inner, limit - 1));
            // Returning as soon as the limit is passed spares the rest of a deep or wide tree.
            if (deepest > limit)
                return deepest;
        }
    return deepest;
}

// limit: how deep below element the record may still nest.
void CheckNesting(const TElement& element, int limit = kMaxElementNesting) {
    if (NestingDepth(element, limit) > limit)
        throw std::length_error("Elements nested deeper than " + std::to_string(kMaxElementNesting) +
                                " cannot be stored");
}

void WriteTree(io::Stream& stream, const TElement& element, int depth) {
    ElementFactory().WriteElement(element, stream, depth);
    const TElements& children = element.GetChildren();
    // The child count follows the element's record and precedes the children, the order
    // TreeReader::Read expects.
    stream.WriteInt32(children.Count());
    for (const TElement* child : children.Items())
        WriteTree(stream, *child, depth + 1);
}

struct TreeReader {
    io::Stream& stream;
    IElementOwner* document;
    bool keepIDs;

    // None when a kind refused the top element: its subtree is read and dropped.
    std::unique_ptr<TElement> Read(int depth) {
        // Checked before reading, so a record claiming endless nesting fails at kMaxElementNesting
        // + 1 levels instead of recursing on.
        if (depth > kMaxElementNesting)
            throw io::DamagedRecordError("Damaged element tree: nested deeper than " +
                                         std::to_string(kMaxElementNesting));
        std::unique_ptr<TElement> element = ElementFactory().ReadElement(stream, document, depth);
        // -1 is the ID that the linker skips and never finds.
        if (element && !keepIDs)
            element->SetID(-1);
        const std::int32_t count = stream.ReadInt32();
        // Bounds the count by the bytes left in the stream, so a damaged huge count fails before
        // the loop starts.
        stream.RequireAvailable(count, kMinElementTreeSize, "child count");
        for (std::int32_t i = 0; i < count; ++i) {
            std::unique_ptr<TElement> child = Read(depth + 1);
            // Children of a refused element are still read to keep the stream in step, then freed
            // with their unique_ptr. A refused child is simply left out.
            if (element && child) {
                child->SetParent(element.get());
                element->GetChildren().Add(child.release());
            }
        }
        return element;
    }
};

// The tree in record order: the element, then each child's tree.
void AddTree(TElement* element, TElements& list) {
    // A root with children A and B, where A has child C, lists root, A, C, B.
    list.Add(element);
    for (TElement* child : std::as_const(*element).GetChildren().Items())
        AddTree(child, list);
}

// The record's GUID and version, or the record's messages.
void ReadHeader(io::Stream& stream, const com::GUID& guid, const char* name) {
    // A wrong GUID, or any version but kTreeRecordVersion, raises a damaged-record error naming
    // the record.
    if (!com::ReadOptionalGuid(stream, guid))
        throw io::DamagedRecordError(std::string("Invalid ") + name + " file.");
    const std::int32_t version = stream.ReadInt32();
    if (version != kTreeRecordVersion)
        throw io::DamagedRecordError(std::string("Cannot load older version of ") + name +
                                     ". Ver:" + std::to_string(version));
}

} // namespace

void SaveTempletToStream(io::Stream& stream, const TElement& element) {
    CheckNesting(element);
    com::WriteGuid(TempletGuid, stream);
    stream.WriteInt32(kTreeRecordVersion);
    WriteTree(stream, element, 0);
}

// The root's own children are not written, only the given list. That list is checked one level
// shallower because it is written at depth 1.
void SaveTempletToStream(io::Stream& stream, const TElement& root, const std::vector<const TElement*>& children) {
    // The children sit one level below the root.
    for (const TElement* child : children)
        CheckNesting(*child, kMaxElementNesting - 1);
    com::WriteGuid(TempletGuid, stream);
    stream.WriteInt32(kTreeRecordVersion);
    ElementFactory().WriteElement(root, stream, 0);
    stream.WriteInt32(static_cast<std::int32_t>(children.size()));
    for (const TElement* child : children)
        WriteTree(stream, *child, 1);
}

std::unique_ptr<TElement> LoadTempletFromStream(io::Stream& stream, IElementOwner* document, TElements* list,
                                                bool keepIDs) {
    std::unique_ptr<TElement> element = ReadOrDamaged("templet", [&] {
        ReadHeader(stream, TempletGuid, "Templet");
        return TreeReader{stream, document, keepIDs}.Read(0);
    });
    // Read returns null only when the root was refused, after its subtree was consumed; a templet
    // without its root is damaged.
    if (!element)
        throw io::DamagedRecordError("Damaged templet: its element could not be read");
    // The list is optional; when given, it receives the root and every descendant in record order.
    if (list)
        AddTree(element.get(), *list);
    return element;
}

void SaveElementsToStream(io::Stream& stream, const TElements& elements) {
    for (const TElement* element : elements.Items())
        CheckNesting(*element);
    com::WriteGuid(ElementListGuid, stream);
    stream.WriteInt32(kTreeRecordVersion);
    stream.WriteInt32(elements.Count());
    for (const TElement* element : elements.Items())
        WriteTree(stream, *element, 0);
}

void LoadElementsFromStream(io::Stream& stream, IElementOwner* document, TElements& list, bool keepIDs) {
    // The list receives nothing until every tree is read; trees held here are freed by their
    // unique_ptr if an exception abandons the read.
    std::vector<std::unique_ptr<TElement>> trees;
    ReadOrDamaged("elements", [&] {
        ReadHeader(stream, ElementListGuid, "Elements");
        const std::int32_t count = stream.ReadInt32();
        stream.RequireAvailable(count, kMinElementTreeSize, "tree count");
        TreeReader reader{stream, document, keepIDs};
        for (std::int32_t i = 0; i < count; ++i)
            if (auto tree = reader.Read(0))
                trees.push_back(std::move(tree));
    });
    for (auto& tree : trees)
        AddTree(tree.release(), list);
}

} // namespace zor
