#pragma once

#include "io/Stream.h"
#include "model/document/DocumentNotices.h"
#include "model/document/Layers.h"
#include "model/elements/Element.h"
#include "model/elements/ElementIDIndex.h"
#include "model/elements/ElementOwner.h"
#include "model/elements/Elements.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

class IDocumentEditService;
class ITextMeasurer;
class TConnectorCrossings;
class TElementIndex;
class TPartsListUpdater;
class TStylePool;

// Where an element enters a document.
struct TElementPlace {
    // The layer it lies on; none leaves it on no layer.
    TLayer* layer = nullptr;
    // The layer it is given where that is another than the layer listing it
    // (a member of a group moved to another layer since); none: the same.
    TLayer* ownLayer = nullptr;
    // A group of the document the element joins as a member (owned there).
    TElement* parent = nullptr;
    // An element the element joins as a label (owned there); a label is not
    // listed in the document's elements.
    TElement* labelOwner = nullptr;
    // Place in the document's list (the first place of the element's members
    // when they come too); -1 appends.
    int index = -1;
    // Its neighbours in the document's list when the index was taken. A paint
    // re-sorts the list by layer outside the history, which leaves the index
    // stale: then the neighbour on its layer shows the place. Compared, never
    // followed, unless the document still lists them.
    const TElement* previous = nullptr;
    const TElement* next = nullptr;
    // Place among the parent's children or the owner's labels; -1 appends.
    int memberIndex = -1;
    // Place in the layer's list (the first place of the members when they
    // come too); -1 appends.
    int layerIndex = -1;
    // Keeps the element's ID (an element coming back); else the next IDs.
    bool keepID = false;
    // The members of a group come too: listed before it, as adding them one
    // by one does, on the same layer.
    bool withMembers = true;
    // An add: once everything is in place, each element listed (members
    // first) is announced to the notices' listeners.
    bool announce = false;
};

// The document: its layers, the flat list of all its elements in drawing
// order (group members included), the counter that hands out element IDs,
// the page size and the printer paper settings. The document record is the
// body of every drawing file.
//
// The document frees its layers and every element of its list that has no
// Parent (group members go with their groups).
//
// Elements come and go through one door: InsertElement, DetachElement and
// EraseElement keep the document's list, the layers' lists, groups, labels
// and the ID index in step, and send the notices. The list operations of the
// element lists stay as the inside of that door.
class TCADViewData : public IElementOwner {
public:
    static constexpr std::int32_t CurrentVersion = 5;
    static constexpr double DefaultPrinterPaperWidth = 210.0;
    static constexpr double DefaultPrinterPaperHeight = 297.0;
    // The largest sides a drawing holds: a page's in millimetres, a printer
    // paper's in tenths, as the page set-up writes it. A file's larger size
    // reads as these.
    static constexpr double LargestPageSide = 1e6;
    static constexpr double LargestPrinterPaperSide = 1e7;

    TCADViewData();
    ~TCADViewData() override;
    TCADViewData(const TCADViewData&) = delete;
    TCADViewData& operator=(const TCADViewData&) = delete;

    // Version of the last document record read; 0 until one was read.
    std::int32_t GetLoadedVersion() const { return loadedVersion_; }

    // Changes that leave no undo step (a property or style put from a host)
    // still need saving; whoever saves, loads or starts a drawing clears it.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // Every element; adding and removing go through ElementsChanged. Above
    // the model, elements come and go through the door below.
    TElements& GetElements() { return elements_; }
    const TElements& GetElements() const override { return elements_; }
    // The listed parts-list grids, counted as elements come and go: menus ask
    // for it on every idle turn.
    int GetGridCount() const { return gridCount_; }
    TLayers& GetLayers() { return layers_; }
    const TLayers& GetLayers() const { return layers_; }
    IDocumentEditService* GetEditService() const override { return editService_; }
    void SetEditService(IDocumentEditService* service) { editService_ = service; }
    // What layouts measure texts with (the parts-list grids): a fixed
    // reference, not a view, so a table has the same size at every zoom and
    // while no view exists. The program sets the font measurer of its view
    // layer; none (the default) is the model's own reference measurer. Not owned.
    ITextMeasurer& GetTextMeasurer() const override;
    void SetTextMeasurer(ITextMeasurer* measurer) { textMeasurer_ = measurer; }

    // The next free ID; advanced by 1 when advance is set.
    std::int32_t GetNextID(bool advance);

    // The door. Takes the element (with its members and labels) and places
    // it; std::invalid_argument, and nothing changed, when a layer, parent or
    // owner is not this document's or a parent would nest too deep. The
    // element's notices go out once it is in place.
    TElement* InsertElement(std::unique_ptr<TElement> element, const TElementPlace& place = {});
    // The checks of InsertElement alone, so that a caller may keep the
    // element when the place is refused: a refused element is freed.
    void CheckPlace(const TElement& element, const TElementPlace& place) const;
    // Takes the element out of the document's list, the layers' lists and its
    // group or owner, with its members when withMembers is set (they stay
    // owned by it), and hands it over. Connectors keep their ends, so that an
    // element brought back is connected as before; whatever frees it cuts
    // them. None when the document does not hold the element.
    std::unique_ptr<TElement> DetachElement(TElement* element, bool withMembers = true);
    // Detaches the element and frees it.
    void EraseElement(TElement* element);
    // The listed element with that ID; none for an ID no listed element has.
    TElement* FindElement(std::int32_t id) const;
    // Listed in the document, or a label of a listed element: a reference to
    // it is still good.
    bool HoldsElement(const TElement* element) const;
    // While a drawing is read: the styles its elements share; none otherwise.
    TStylePool* GetStylePool() const override { return stylePool_; }
    // Who hears of elements added, removed and changed.
    TDocumentNotices& Notices() { return notices_; }
    // Where the listed elements lie, for painting, capture and snapping; made
    // when first asked and kept current by the notices.
    TElementIndex& GetElementIndex();
    // The crossings of the listed connectors, made when first asked and
    // afterwards only where notices say connectors changed.
    TConnectorCrossings& GetConnectorCrossings();
    // From TElement::Changed: a notice when the document holds the element.
    void ElementChanged(TElement& element) override;
    // From TElement::Changing, the same way.
    void ElementChanging(TElement& element) override;
    // From TElement::SetID: keeps the ID index exact.
    void ElementIDChanged(TElement& element, std::int32_t oldID) override;
    int GetLayerIndex(const TLayer* layer) const override { return layer ? layers_.IndexOf(layer) : -1; }

    double GetPageWidth() const { return pageWidth_; }
    void SetPageWidth(double width) { pageWidth_ = width; }
    double GetPageHeight() const { return pageHeight_; }
    void SetPageHeight(double height) { pageHeight_ = height; }
    bool GetPrintLandscape() const { return printLandscape_; }
    void SetPrintLandscape(bool landscape) { printLandscape_ = landscape; }
    double GetPrinterPaperWidth() const { return printerPaperWidth_; }
    void SetPrinterPaperWidth(double width) { printerPaperWidth_ = width; }
    double GetPrinterPaperHeight() const { return printerPaperHeight_; }
    void SetPrinterPaperHeight(double height) { printerPaperHeight_ = height; }
    // A Windows paper size code; 0 is a custom size.
    std::int32_t GetPrintPaperSize() const { return printPaperSize_; }
    void SetPrintPaperSize(std::int32_t size) { printPaperSize_ = size; }

    // The extents of the elements of every visible layer united, starting
    // from the empty rectangle, so the origin is always inside.
    TCADRect GetRect() const;
    // Frees the elements and the layers and empties both lists.
    void Clear();

    // Document record, version 5.
    void SaveToStream(io::Stream& stream) const;
    // Reads a document record of version 1..5 into a new drawing and, only
    // when all of it was read and linked, replaces this drawing by it (the
    // old elements and layers are freed). Fields an older version lacks keep
    // their values. On failure this drawing stays as it was and the error is
    // an io::DamagedRecordError: "Invalid ZOR CAD file.", "Cannot load older
    // version of ZOR CAD file. Ver:" or "Cannot load ZOR CAD file. Ver:" with
    // the version, or a damaged-record message. beforeReplace runs once the
    // record is read, with its version, before anything of this drawing
    // changes: what follows the record in a file can still refuse the load.
    void LoadFromStream(io::Stream& stream, const std::function<void(std::int32_t version)>& beforeReplace = {});

    // Resolves the stored references of freshly read elements: layers (when
    // placeOnLayers is set; an unknown layer index leaves the element on no
    // layer), parents (a parent that would make a cycle or nest deeper than
    // kMaxElementNesting is not taken) and what the kinds stored. IDs are
    // looked up among the list's elements.
    void LinkElements(TElements& list, bool placeOnLayers);
    // The element list's change notice: keeps the ID index and sends the
    // added and removed notices (the parts-list updater is one listener).
    void ElementsChanged(TElement* element, bool removed);
    // Rebuilds the rows and the layout of every parts-list grid, measuring
    // with the edit service's view.
    void UpdateGrids();
    // The same, only where a change during a hold asked for it.
    void UpdatePendingGrids();

private:
    // ids: the ID of each top-level element read, in the list's order.
    void ReadRecord(io::Stream& stream, std::vector<std::int32_t>& ids);
    // LinkElements; gives the grids of the list.
    std::vector<TElement*> LinkAndFindGrids(TElements& list, bool placeOnLayers);
    // Exchanges elements, layers and the stored fields; documents and notices stay.
    void SwapContents(TCADViewData& other);
    void ListInDocument(TElement& element, const TElementPlace& place, int& index, int& layerIndex);
    void Announce(TElement& element, bool withMembers);
    void UnlistFromDocument(TElement& element, bool withMembers);
    void IndexID(TElement& element);
    void IndexID(TElement& element, std::int32_t id);
    void UnindexID(const TElement& element, std::int32_t id);
    // From the IDs of the listed elements in their order, taken as they were
    // read: no element is visited again. Returns the highest (-1 for none).
    std::int32_t RebuildIDIndex(const std::vector<std::int32_t>& ids);
    void MakeIDsUnique(std::int32_t highest);

    std::int32_t loadedVersion_ = 0;
    TElements elements_;
    int gridCount_ = 0;
    TLayers layers_;
    IDocumentEditService* editService_ = nullptr;
    ITextMeasurer* textMeasurer_ = nullptr;
    std::int32_t nextID_ = 1;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    bool printLandscape_ = true;
    bool modified_ = false;
    double printerPaperHeight_ = DefaultPrinterPaperHeight;
    double printerPaperWidth_ = DefaultPrinterPaperWidth;
    std::int32_t printPaperSize_ = 0;
    // Bytes of the record last read or written: a save makes room for about
    // as many at once.
    mutable std::int64_t recordSize_ = 0;
    TElementIDIndex byID_;
    // Some listed element shares its ID with another (made so by a caller):
    // a removal then looks for the other one.
    bool sharedIDs_ = false;
    TStylePool* stylePool_ = nullptr;
    TDocumentNotices notices_;
    std::unique_ptr<TPartsListUpdater> partsListUpdater_;
    // After the notices: it leaves them when it goes.
    std::unique_ptr<TElementIndex> elementIndex_;
    std::unique_ptr<TConnectorCrossings> connectorCrossings_;
};

// The document that holds the element, for the layers above the model that
// need more of it than the element's owner interface; none without one.
inline TCADViewData* DocumentOf(const TElement& element) {
    return dynamic_cast<TCADViewData*>(element.GetDocument());
}

} // namespace zor
