#pragma once

#include "model/document/DocumentNotices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace zor {

class TCADViewData;

// The codes the drawing's top-level elements hold in a property, by first
// character, so that the next free code is found without reading every
// element. Built for a property when first asked, then kept current by the
// document's notices: an element added, removed or changed (a property set
// is a change) is read again; a load or clear forgets everything.
class TElementCodeIndex final : public IDocumentListener {
public:
    explicit TElementCodeIndex(TCADViewData& document);
    ~TElementCodeIndex() override;
    TElementCodeIndex(const TElementCodeIndex&) = delete;
    TElementCodeIndex& operator=(const TElementCodeIndex&) = delete;

    // The highest number in use after letter among the codes in property;
    // none when no code of that letter counts.
    std::optional<std::int64_t> Highest(const std::string& property, const std::u16string& letter);

    void ElementAdded(TElement& element) override;
    void ElementRemoved(TElement& element) override;
    void ElementChanged(TElement& element) override;
    void DocumentReplaced() override;

private:
    struct TCode {
        std::u16string letter;
        std::int64_t number;
    };
    // The codes of one property: each element's, and how many hold each
    // number after each letter.
    struct TProperty {
        std::unordered_map<const TElement*, TCode> byElement;
        std::unordered_map<std::u16string, std::map<std::int64_t, int>> numbers;
    };

    void Read(TProperty& codes, const std::string& property, const TElement& element);
    static void Forget(TProperty& codes, const TElement& element);

    TCADViewData& document_;
    std::unordered_map<std::string, TProperty> properties_;
};

} // namespace zor
