#pragma once

#include "model/elements/Element.h"
#include "model/ole/OleContainer.h"

#include <memory>

namespace zor {

class IDocumentEditService;
class TImageGeometry;

// An embedded OLE object. The element shows the picture stored in its record
// (its image geometry's bitmap); the container keeps the object's stored bytes.
class TOLEElement : public TElement {
public:
    // An image geometry, an area style without outline and fill, both sizes
    // locked, and an empty container.
    explicit TOLEElement(IElementOwner* document = nullptr);
    ~TOLEElement() override;

    TCADOleContainer& GetContainer() { return *container_; }
    const TCADOleContainer& GetContainer() const { return *container_; }

    // The edit service that shows the element. The object's notices reach the
    // element only while one is set, and only one that is an IOleEditService
    // can act on them; such a service also gives the container its desktop.
    IDocumentEditService* GetEditService() const { return editService_; }
    void SetEditService(IDocumentEditService* service);

    std::unique_ptr<TElement> NewOfSameKind() const override;
    // The base copy; from another OLE element also the object, through its
    // object stream.
    void Assign(const TElement& other) override;
    // With a copy of the object.
    std::unique_ptr<TElement> Clone() const override;
    // Takes the document's edit service.
    void LinkReferences(const TElementLinker& linker) override;

protected:
    // The container's object stream; its header alone without an object.
    void SaveTail(io::Stream& stream) const override;
    // A damaged object stream is damage of the record: its size cannot be
    // trusted to say where the record goes on.
    void LoadTail(io::Stream& stream) override;

private:
    void CopyObjectFrom(const TOLEElement& source);
    void ObjectChanged();
    void DrawPicture(TImageGeometry& image, double width, double height);
    void ResizeRequested();

    std::unique_ptr<TCADOleContainer> container_;
    IDocumentEditService* editService_ = nullptr;
    // Set while the object comes from a record or from another element: the
    // geometry and its picture came along and stay as they are.
    bool quiet_ = false;
};

} // namespace zor
