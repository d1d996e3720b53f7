#pragma once

// Element, element list, tree and document records built field by field from
// the layout tables, and a test kind with a tail of its own.

#include "RecordBytes.h"

#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/ElementFactory.h"
#include "model/records/StreamUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace zor::test {

// GUIDs in their stored byte order, written out independently of the code.
inline const ByteVec kElementGuid = {0x60, 0x44, 0xBB, 0x36, 0x66, 0xCD, 0x8D, 0x4E,
                                     0xA3, 0x50, 0xB1, 0xBD, 0xB8, 0x12, 0x0D, 0x72};
inline const ByteVec kListGuid = {0x8E, 0xB7, 0x2D, 0xAF, 0xFA, 0x9D, 0xDB, 0x42,
                                  0xBF, 0xCC, 0x41, 0xE7, 0xE2, 0x7C, 0x28, 0x1B};
inline const ByteVec kTempletGuid = {0x68, 0x2A, 0xC5, 0x7A, 0xBE, 0xCB, 0xD5, 0x47,
                                     0x8D, 0xCD, 0x20, 0xFD, 0x56, 0xB1, 0xD0, 0x92};
inline const ByteVec kDocumentGuid = {0xF9, 0xD5, 0x3B, 0x83, 0xD8, 0x38, 0x26, 0x41,
                                      0x93, 0x5F, 0xB6, 0x58, 0x6C, 0xA0, 0xB5, 0x45};
// The empty custom properties record: both GUIDs, version 2, count 0.
inline const ByteVec kEmptyProperties = {0xE8, 0x98, 0xC1, 0xA4, 0xBE, 0x93, 0x85, 0x47, 0x98, 0xCB,
                                         0x69, 0x71, 0xE5, 0xE5, 0xDA, 0x64, 0x5B, 0xBC, 0x08, 0x22,
                                         0x31, 0x86, 0xEF, 0x48, 0xBF, 0xD8, 0x2D, 0xA9, 0x6A, 0x9F,
                                         0xD1, 0x32, 2,    0,    0,    0,    0,    0,    0,    0};

// An element list record: count, GUID, version 1, the elements in factory form.
inline ByteVec ListRecord(const std::vector<ByteVec>& factoryForms) {
    RecordBytes r;
    r.I32(static_cast<std::int64_t>(factoryForms.size())).Append(kListGuid).I32(1);
    for (const auto& form : factoryForms)
        r.Append(form);
    return r;
}

inline const ByteVec kEmptyList = ListRecord({});

// The fields of an element record, each as the record stores it; defaults
// are those of a new plain element.
struct ElementFields {
    std::int32_t id = -1;
    std::uint8_t kind = 0;
    std::optional<ByteVec> geometry; // the geometry record, when present
    std::optional<ByteVec> style;    // the style record, when present
    ByteVec properties = kEmptyProperties;
    ByteVec labels = kEmptyList;
    std::uint8_t spare1 = 1;
    std::uint8_t showInDetailList = 0;
    TCADArrayPoint points;
    std::int32_t layerID = -1;
    std::uint8_t capture = 1;
    std::uint8_t visible = 1;
    std::uint8_t spare2 = 1;
    std::int32_t parentID = -1;
    std::uint8_t lockWidth = 0;
    std::uint8_t lockHeight = 0;
    double angle = 0;
    std::string name;
    ByteVec tail;
};

// The element record of a version as the layout table gives it; version 0
// has no GUID.
inline ByteVec ElementRecord(const ElementFields& f, std::int32_t version = 6) {
    RecordBytes r;
    if (version > 0)
        r.Append(kElementGuid).I32(version);
    if (version > 5)
        r.I32(f.id);
    r.U8(f.kind);
    r.U8(f.geometry ? 1 : 0);
    if (f.geometry)
        r.Append(*f.geometry);
    r.U8(f.style ? 1 : 0);
    if (f.style)
        r.Append(*f.style);
    r.Append(f.properties).Append(f.labels).U8(f.spare1);
    if (version > 0) {
        r.U8(f.showInDetailList).I32(static_cast<std::int64_t>(f.points.size()));
        for (const auto& p : f.points)
            r.F64(p.X).F64(p.Y).F64(p.Z);
    }
    r.I32(f.layerID).U8(f.capture).U8(f.visible).U8(f.spare2).I32(f.parentID);
    if (version >= 2)
        r.U8(f.lockWidth).U8(f.lockHeight);
    if (version >= 3)
        r.F64(f.angle);
    if (version >= 4)
        r.Str(f.name);
    r.Append(f.tail);
    return r;
}

inline ByteVec FactoryForm(const ElementFields& f, std::int32_t version = 6) {
    return RecordBytes().U8(f.kind).Append(ElementRecord(f, version));
}

inline ByteVec SavedElement(const TElement& element) {
    io::MemoryStream stream;
    element.SaveToStream(stream);
    return stream.Bytes();
}

inline ByteVec SavedDocument(const TCADViewData& document) {
    io::MemoryStream stream;
    document.SaveToStream(stream);
    return stream.Bytes();
}

// A kind with a tail: a record string. Loading can be made to refuse the tail
// once it was read, saving to fail halfway through it.
class TTailElement : public TElement {
public:
    static inline bool refuseOnLoad = false;
    static inline bool failOnSave = false;

    explicit TTailElement(IElementOwner* document) : TElement(document, etConnector) {}

    std::string text = "new";

    std::unique_ptr<TElement> NewOfSameKind() const override { return std::make_unique<TTailElement>(GetDocument()); }

protected:
    void SaveTail(io::Stream& stream) const override {
        stream.WriteInt32(static_cast<std::int32_t>(text.size()));
        if (failOnSave && text != "new")
            throw std::runtime_error("value cannot be stored");
        stream.Write(text.data(), text.size());
    }
    void LoadTail(io::Stream& stream) override {
        ReadStreamString(text, stream);
        if (refuseOnLoad && text == "refused")
            throw std::invalid_argument("tail refused");
    }
};

// Registers TTailElement as kind 4 for the life of the fixture.
class TailKindTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ElementFactory().Register(etConnector, [](IElementOwner* d) -> std::unique_ptr<TElement> {
            return std::make_unique<TTailElement>(d);
        });
        TTailElement::refuseOnLoad = false;
        TTailElement::failOnSave = false;
    }
    void TearDown() override { ElementFactory().Register(etConnector, previous_); }

private:
    TElementFactory::TCreator previous_ = nullptr;
};

inline ByteVec TailBytes(const std::string& text) {
    return RecordBytes().Str(text);
}

} // namespace zor::test
