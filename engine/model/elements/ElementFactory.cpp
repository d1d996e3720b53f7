/*
 * Keeps one creator function per element kind byte and uses that table to build blank elements and
 * to read and write the factory form. The constructor fills the plain kinds before
 * RegisterElementKinds runs, so registrations there may replace them. CreateElement stamps the
 * kind after construction, so one creator can serve several kinds. ReadElement reads the kind
 * byte, creates the element, then lets it load its own record.
 */
#include "model/elements/ElementFactory.h"

#include <new>
#include <stdexcept>
#include <string>

namespace zor {

namespace {

std::unique_ptr<TElement> MakePlain(IElementOwner* document) {
    return std::make_unique<TElement>(document);
}

} // namespace

TElementFactory::TElementFactory() {
    creators_[etGeometry] = &MakePlain;
    creators_[etElement] = &MakePlain;
    creators_[etKey] = &MakePlain;
    RegisterElementKinds(*this);
}

TElementFactory::TCreator TElementFactory::Register(std::uint8_t kind, TCreator creator) {
    // Checked before indexing, so creators_ is never reached out of bounds.
    if (kind > kLastElementKind)
        throw std::out_of_range("Element kind " + std::to_string(kind) + " out of range");
    TCreator previous = creators_[kind];
    creators_[kind] = creator;
    return previous;
}

bool TElementFactory::IsRegistered(std::uint8_t kind) const {
    return kind <= kLastElementKind && creators_[kind] != nullptr;
}

std::unique_ptr<TElement> TElementFactory::CreateElement(std::uint8_t kind, IElementOwner* document) const {
    if (!IsRegistered(kind))
        return nullptr;
    std::unique_ptr<TElement> element = creators_[kind](document);
    // MakePlain serves kinds 0, 1 and 3, so only this line tells them apart: kind 3 yields a
    // TElement whose GetKind is 3.
    element->SetKind(kind);
    return element;
}

void TElementFactory::WriteElement(const TElement& element, io::Stream& stream, int depth) const {
    stream.WriteUInt8(element.GetKind());
    element.SaveToStream(stream, depth);
}

std::unique_ptr<TElement> TElementFactory::ReadElement(io::Stream& stream, IElementOwner* document, int depth) const {
    const std::uint8_t kind = stream.ReadUInt8();
    std::unique_ptr<TElement> element = CreateElement(kind, document);
    if (!element)
        throw io::DamagedRecordError("Damaged element record: unknown element kind " + std::to_string(kind));
    try {
        element->LoadFromStream(stream, depth);
    } catch (const io::StreamError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The kind's tail refused what it read; the stream is in step.
        return nullptr;
    }
    return element;
}

TElementFactory& ElementFactory() {
    static TElementFactory factory;
    return factory;
}

} // namespace zor
