/*
 * Keeps, for each property name, a count of how many top-level elements hold each number after
 * each letter, so Highest answers from a sorted map instead of scanning the drawing. A property's
 * table is filled by one full scan the first time Highest asks for it. After that, the document's
 * notices Read or Forget single elements, and DocumentReplaced drops every table so the next ask
 * scans again. byElement holds at most one code per element, and Forget uses it to undo that
 * element's earlier count.
 */
#include "control/vecdraft/ElementCodeIndex.h"

#include "base/CodeNumber.h"
#include "com/VariantConvert.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

namespace zor {

// The document is held by reference and the destructor unsubscribes, so the document must outlive
// the index.
TElementCodeIndex::TElementCodeIndex(TCADViewData& document) : document_(document) {
    document_.Notices().Subscribe(*this);
}

TElementCodeIndex::~TElementCodeIndex() {
    document_.Notices().Unsubscribe(*this);
}

std::optional<std::int64_t> TElementCodeIndex::Highest(const std::string& property, const std::u16string& letter) {
    // Only a newly inserted property is scanned. For example, if elements hold 3, 7 and 7 after
    // the same letter, the map for that letter is {3:1, 7:2} and rbegin gives 7.
    auto [place, added] = properties_.try_emplace(property);
    TProperty& codes = place->second;
    if (added)
        for (const TElement* element : document_.GetElements().Items())
            Read(codes, property, *element);
    const auto found = codes.numbers.find(letter);
    // A letter's map can stay present but empty once Forget erases its last number, hence the
    // empty check.
    if (found == codes.numbers.end() || found->second.empty())
        return std::nullopt;
    return found->second.rbegin()->first;
}

void TElementCodeIndex::Read(TProperty& codes, const std::string& property, const TElement& element) {
    // Dropping the old code first means a changed element replaces its count instead of adding a
    // second one. ElementChanged relies on this.
    Forget(codes, element);
    // Members and labels carry their group's or owner's code, not one of their own.
    if (element.GetParent() || !document_.GetElements().Contains(&element))
        return;
    const std::u16string text = com::VariantToString(element.GetProperties().GetValue(property));
    const TCodeNumber parts = SplitCode(text);
    const std::optional<std::int64_t> number = CountedNumber(parts);
    // A value with no countable number leaves the element unrecorded, so a later Forget finds
    // nothing to undo.
    if (!number)
        return;
    TCode code{std::u16string(parts.letter), *number};
    ++codes.numbers[code.letter][code.number];
    codes.byElement.emplace(&element, std::move(code));
}

void TElementCodeIndex::Forget(TProperty& codes, const TElement& element) {
    const auto found = codes.byElement.find(&element);
    if (found == codes.byElement.end())
        return;
    std::map<std::int64_t, int>& numbers = codes.numbers[found->second.letter];
    if (const auto held = numbers.find(found->second.number); held != numbers.end() && --held->second == 0)
        numbers.erase(held);
    codes.byElement.erase(found);
}

void TElementCodeIndex::ElementAdded(TElement& element) {
    for (auto& [property, codes] : properties_)
        Read(codes, property, element);
}

void TElementCodeIndex::ElementRemoved(TElement& element) {
    for (auto& entry : properties_)
        Forget(entry.second, element);
}

void TElementCodeIndex::ElementChanged(TElement& element) {
    ElementAdded(element);
}

void TElementCodeIndex::DocumentReplaced() {
    properties_.clear();
}

} // namespace zor
