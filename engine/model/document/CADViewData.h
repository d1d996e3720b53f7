#pragma once

#include "io/Stream.h"
#include "model/document/Layers.h"
#include "model/elements/Element.h"
#include "model/elements/Elements.h"
#include "model/math/CADTypes.h"

#include <cstdint>

namespace zor {

class IDocumentEditService;
class ITextMeasurer;

// The document: its layers, the flat list of all its elements in drawing
// order (group members included), the counter that hands out element IDs,
// the page size and the printer paper settings. The document record is the
// body of every drawing file.
//
// The document frees its layers and every element of its list that has no
// Parent (group members go with their groups).
class TCADViewData {
public:
    static constexpr std::int32_t CurrentVersion = 5;

    TCADViewData();
    ~TCADViewData();
    TCADViewData(const TCADViewData&) = delete;
    TCADViewData& operator=(const TCADViewData&) = delete;

    // Version of the last document record read; 0 until one was read.
    std::int32_t GetLoadedVersion() const { return loadedVersion_; }
    // Every element; adding and removing go through ElementsChanged.
    TElements& GetElements() { return elements_; }
    const TElements& GetElements() const { return elements_; }
    TLayers& GetLayers() { return layers_; }
    const TLayers& GetLayers() const { return layers_; }
    IDocumentEditService* GetEditService() const { return editService_; }
    void SetEditService(IDocumentEditService* service) { editService_ = service; }
    // What layouts measure texts with (the parts-list grids): a fixed
    // reference, not a view, so a table has the same size at every zoom and
    // while no view exists. The program sets the font measurer of its view
    // layer; none (the default) is the model's own reference measurer. Not owned.
    ITextMeasurer& GetTextMeasurer() const;
    void SetTextMeasurer(ITextMeasurer* measurer) { textMeasurer_ = measurer; }

    // The next free ID; advanced by 1 when advance is set.
    std::int32_t GetNextID(bool advance);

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
    // the version, or a damaged-record message.
    void LoadFromStream(io::Stream& stream);

    // Resolves the stored references of freshly read elements: layers (when
    // placeOnLayers is set; an unknown layer index leaves the element on no
    // layer), parents (a parent that would make a cycle or nest deeper than
    // kMaxElementNesting is not taken) and what the kinds stored. IDs are
    // looked up among the list's elements.
    void LinkElements(TElements& list, bool placeOnLayers);
    // The element list's change notice: an added element's OnChange becomes
    // UpdateGrids; an element of a kind that grids list coming or going
    // updates the grids, so that no grid keeps a row of a removed element.
    void ElementsChanged(TElement* element, bool removed);
    // Rebuilds the rows and the layout of every parts-list grid, measuring
    // with the edit service's view.
    void UpdateGrids();

private:
    void ReadRecord(io::Stream& stream);
    // Exchanges elements, layers and the stored fields; documents and notices stay.
    void SwapContents(TCADViewData& other);
    TElement::TChangeEvent GridUpdater();

    std::int32_t loadedVersion_ = 0;
    TElements elements_;
    TLayers layers_;
    IDocumentEditService* editService_ = nullptr;
    ITextMeasurer* textMeasurer_ = nullptr;
    std::int32_t nextID_ = 1;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    bool printLandscape_ = true;
    double printerPaperHeight_ = 297.0;
    double printerPaperWidth_ = 210.0;
    std::int32_t printPaperSize_ = 0;
    bool updatingGrids_ = false;
};

} // namespace zor
