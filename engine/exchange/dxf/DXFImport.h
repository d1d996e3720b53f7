#pragma once

#include "base/HugePageHeap.h"
#include "exchange/dxf/DXFLayers.h"
#include "exchange/dxf/DXFRead.h"
#include "exchange/dxf/DXFStyles.h"
#include "exchange/dxf/GroupTable.h"
#include "model/elements/GeometryTransform.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {

class ITextMeasurer;
class TCADViewData;
class TEditSession;
class TElement;
class TStyle;

// Reads an ASCII DXF file of a version up to AC1018 into one new group
// element for a document: each supported entity becomes an element, blocks
// are resolved with their nested inserts, and the file's first layers are
// mapped onto the document's layers.
//
// The group is built detached: the importer reads the document's layer count
// and text measurer but changes nothing of it until the whole file is read.
// Made for an edit session, the import then places the group at the point
// it was given as one undo step and gives the document's layers the file's names,
// colours and capture flags; made for a bare document, both are the caller's
// (TakeGroup, ApplyDXFLayers). A failure raises, frees whatever was built and
// leaves the document, its layers and the undo history as they were.
class TDXFImport {
public:
    // Inserts nested deeper than this, or an import making more elements
    // than the limit (before it makes them), raise "Invalid DXF file.":
    // block cycles and runaway nesting end there.
    static constexpr int kMaxInsertNesting = 16;
    static constexpr std::int64_t kMaxElements = 1'000'000;

    // Opens the file: a failure raises std::system_error. Without a document
    // the import reads nothing.
    TDXFImport(const std::string& fileName, TCADViewData* document);
    // Into the session's drawing, centred on point (the view's centre, for a
    // session shown in one). While its editing is disabled Import does nothing.
    TDXFImport(const std::string& fileName, TEditSession& session, const TCADPoint& point);
    ~TDXFImport();
    TDXFImport(const TDXFImport&) = delete;
    TDXFImport& operator=(const TDXFImport&) = delete;

    // Reads the whole file, and places it when made for an edit session. A
    // version above AC1018 raises TDXFError with the version message; damage
    // raises TDXFError "Invalid DXF file.".
    void Import();
    // The group read, named after the file; none when the file gave no
    // element or the group was placed.
    std::unique_ptr<TElement> TakeGroup();
    // The file's layers in file order that found a document layer.
    const std::vector<TDXFLayer>& GetLayers() const { return layers_; }
    // Every element made so far, clones of blocks included.
    std::int64_t ElementCount() const { return elementCount_; }
    void SetMaxElements(std::int64_t limit) { maxElements_ = limit; }

private:
    struct TBlockDefinition {
        std::string Name;
        std::unique_ptr<TElement> Element;
        std::int64_t Size = 0;
        // The definition with its nested inserts resolved; top-level inserts copy it.
        std::unique_ptr<TElement> Resolved;
        std::int64_t ResolvedSize = 0;
        // Levels of inserts nested in the resolved definition.
        int Nesting = 0;
        bool Resolving = false;
    };
    // An insert inside a block definition, kept until all blocks are read.
    struct TNestedInsert {
        std::unique_ptr<TGroupTable> Table;
        std::string RefName;
        // The base point of the block that holds the insert.
        TCADPoint BasePoint;
    };

    void Read();
    void Place();
    void ReadHeader();
    void ReadTables();
    void ReadBlocks();
    void ReadEntities();
    void ReadBlockDefinition(const TGroupTable& blockRecord);
    void ResolveBlocks();
    void Resolve(std::size_t definition, int depth);
    int FindDefinition(const std::string& name) const;
    const TDXFLayer* FindLayer(const std::string& name) const;
    // Colour and line type of a top-level entity.
    TDXFLook EntityLook(const TGroupTable& record) const;
    // The insert's style on the group, and its look on every element below.
    void StyleInsert(TElement& copy, std::size_t definition);
    const std::vector<std::shared_ptr<const TStyle>>& PushedStyles(std::size_t definition, const TStyle& group);

    // Entities, in DXFImportEntities.cpp.
    std::unique_ptr<TElement> ReadEntity(const TGroupTable& record, bool inBlock);
    std::unique_ptr<TElement> ReadLine(const TGroupTable& record);
    std::unique_ptr<TElement> ReadArc(const TGroupTable& record);
    std::unique_ptr<TElement> ReadTrace(const TGroupTable& record);
    std::unique_ptr<TElement> ReadSolid(const TGroupTable& record);
    std::unique_ptr<TElement> ReadCircle(const TGroupTable& record);
    std::unique_ptr<TElement> ReadEllipse(const TGroupTable& record);
    std::unique_ptr<TElement> ReadPolyline(const TGroupTable& record);
    std::unique_ptr<TElement> ReadLWPolyline(const TGroupTable& record);
    std::unique_ptr<TElement> ReadText(const TGroupTable& record);
    std::unique_ptr<TElement> ReadMText(const TGroupTable& record);
    std::unique_ptr<TElement> ReadHatch(const TGroupTable& record);
    std::unique_ptr<TElement> ReadInsert(const TGroupTable& record);
    ITextMeasurer& Measurer() const;

    // A new element of the document, counted against the limit.
    std::unique_ptr<TElement> NewElement();
    std::unique_ptr<TElement> CloneCounted(const TElement& element, std::int64_t size);
    void Count(std::int64_t elements);

    std::string fileName_;
    TEditSession* session_ = nullptr;
    TCADPoint point_{};
    TCADViewData* document_;
    TDXFRead reader_;
    std::vector<TDXFLayer> layers_;
    std::vector<TBlockDefinition> definitions_;
    // Upper-cased block name to the first definition of that name.
    std::unordered_map<std::string, std::size_t> definitionIndex_;
    std::vector<TNestedInsert> nestedInserts_;
    // Upper-cased name of the containing block to its nested inserts.
    std::unordered_map<std::string, std::vector<std::size_t>> insertsByBlock_;
    std::unique_ptr<TElement> group_;
    TDXFStyles styles_;
    // Reused by every insert, so that its operations keep their storage.
    TGeometryTransform placement_;
    // Reused by every polyline for its vertex records.
    TGroupTable vertex_;
    // The style of the entity being read: the kind's reader sets the base,
    // the entity's groups the look.
    TDXFStyleKey entityStyle_;
    // Per definition and group style whose look reaches below the group: the
    // styles the elements below take, in tree order.
    std::map<std::pair<std::size_t, const TStyle*>, std::vector<std::shared_ptr<const TStyle>>> pushedStyles_;
    std::int64_t elementCount_ = 0;
    std::int64_t maxElements_ = kMaxElements;
    // While reading: the elements made are nearly all the memory the import
    // takes, and they take it fresh.
    std::unique_ptr<THugePageHeap> heap_;
};

} // namespace zor
