#pragma once

#include "model/elements/Element.h"
#include "model/geometry/CollectionGeometry.h"

#include <cstdint>
#include <memory>

namespace zor {

// An orthogonal polyline (its geometry) joining a connection point of a begin
// element to one of an end element. The ends are references: the connected
// elements list the connector among their Connectors, and neither side owns
// the other. The setters keep the ends' Connectors lists in step, so that
// whichever of the two is freed first, the other is left with no reference.
class TConnectorElement : public TElement {
public:
    explicit TConnectorElement(IElementOwner* document = nullptr);
    ~TConnectorElement() override;

    TElement* GetBeginElement() const { return begin_.element; }
    void SetBeginElement(TElement* element) { SetEnd(begin_, element); }
    // Index of the begin element's connection point.
    std::int32_t GetBeginIndex() const { return begin_.index; }
    void SetBeginIndex(std::int32_t index) { begin_.index = index; }
    // The begin element's ID as stored: refreshed when written, resolved by
    // linking; -1 for none.
    std::int32_t GetBeginID() const { return begin_.id; }

    TElement* GetEndElement() const { return end_.element; }
    void SetEndElement(TElement* element) { SetEnd(end_, element); }
    std::int32_t GetEndIndex() const { return end_.index; }
    void SetEndIndex(std::int32_t index) { end_.index = index; }
    std::int32_t GetEndID() const { return end_.id; }

    // Marks drawn where the connector crosses others; never stored or copied.
    TGeometries& GetCrossings() { return crossings_; }
    const TGeometries& GetCrossings() const { return crossings_; }

    // Copies are those of the base element: without ends and crossings.
    std::unique_ptr<TElement> NewOfSameKind() const override;
    // Each end takes the list's element with its stored ID, provided that the
    // element has the connection point of its stored index; the connector then
    // joins that element's Connectors. An end that fails either check is
    // attached to nothing.
    void LinkReferences(const TElementLinker& linker) override;
    void ForgetReference(const TElement& gone) override;

protected:
    // For each end: present byte; when 1, ID and index. An end is present
    // only when its element lies on a layer.
    void SaveTail(io::Stream& stream) const override;
    void LoadTail(io::Stream& stream) override;

private:
    struct TEnd {
        TElement* element = nullptr;
        mutable std::int32_t id = -1;
        std::int32_t index = 0;

        void Save(io::Stream& stream) const;
        void Load(io::Stream& stream);
        TElement* Find(const TElementLinker& linker) const;
    };

    void SetEnd(TEnd& end, TElement* element);
    // Leaves the element's Connectors unless the other end still joins it.
    void Unlist(TElement* element);

    TEnd begin_;
    TEnd end_;
    TGeometries crossings_;
};

} // namespace zor
