#pragma once

#include "model/elements/Element.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zor {

// Makes, reads and writes elements by their kind byte. Factory form: the kind
// byte, then the element record of that kind. Kinds 0, 1 and 3 make a plain
// TElement; the classes of the other kinds register themselves in
// RegisterElementKinds.
class TElementFactory {
public:
    using TCreator = std::unique_ptr<TElement> (*)(IElementOwner* document);

    // The plain kinds, then RegisterElementKinds.
    TElementFactory();

    // Sets the class of a kind 0..7 and returns the one it replaces (none when
    // the kind had none); a null creator unregisters. Other kinds raise
    // std::out_of_range.
    TCreator Register(std::uint8_t kind, TCreator creator);
    bool IsRegistered(std::uint8_t kind) const;

    // A new element of the kind's class, its kind byte set; none for a kind
    // without a class.
    std::unique_ptr<TElement> CreateElement(std::uint8_t kind, IElementOwner* document) const;
    void WriteElement(const TElement& element, io::Stream& stream, int depth = 0) const;
    // A kind byte without a class, and any damage, raise the io::StreamError
    // family. None when the kind's tail refused what it read: that element is
    // left out, and the stream stands after its record.
    std::unique_ptr<TElement> ReadElement(io::Stream& stream, IElementOwner* document, int depth = 0) const;

private:
    std::array<TCreator, kLastElementKind + 1> creators_{};
};

// The engine's one factory.
TElementFactory& ElementFactory();

// Registers the classes of kinds 2, 4, 5, 6 and 7 (one place, so that the
// linker keeps them with the factory).
void RegisterElementKinds(TElementFactory& factory);

// The fewest bytes an element record (version 0) can have, and the factory form.
inline constexpr std::int64_t kMinElementRecordSize = 39;
inline constexpr std::int64_t kMinFactoryFormSize = 1 + kMinElementRecordSize;

} // namespace zor
