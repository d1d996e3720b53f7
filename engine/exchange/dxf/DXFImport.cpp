#include "exchange/dxf/DXFImport.h"

#include "com/WideString.h"
#include "editing/history/EditContext.h"
#include "editing/session/EditSession.h"
#include "exchange/dxf/DXFColors.h"
#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFOutlineFiller.h"
#include "exchange/dxf/DXFRecordPoints.h"
#include "exchange/dxf/DXFText.h"
#include "exchange/dxf/GroupTable.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/GeometryTransform.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace zor {

namespace {

constexpr std::int32_t kLastAcceptedVersion = 1018;
constexpr int kByLayer = 256;

std::int64_t TreeSize(const TElement& element) {
    std::int64_t size = 1;
    for (const TElement* child : element.GetChildren().Items())
        size += TreeSize(*child);
    return size;
}

// Appended without the membership test, which would build an index of a
// group of many thousands of new children.
void AdoptChild(TElement& parent, std::unique_ptr<TElement> child) {
    child->SetParent(&parent);
    parent.GetChildren().Insert(-1, child.release());
}

} // namespace

TDXFImport::TDXFImport(const std::string& fileName, TCADViewData* document)
    : fileName_(fileName), document_(document), reader_(fileName) {}

TDXFImport::TDXFImport(const std::string& fileName, TEditSession& session, const TCADPoint& point)
    : fileName_(fileName), session_(&session), point_(point), document_(&session.Document()), reader_(fileName) {}

TDXFImport::~TDXFImport() = default;

std::unique_ptr<TElement> TDXFImport::TakeGroup() {
    return std::move(group_);
}

void TDXFImport::Count(std::int64_t elements) {
    if (elements > maxElements_ - elementCount_)
        throw TDXFError();
    elementCount_ += elements;
}

std::unique_ptr<TElement> TDXFImport::NewElement() {
    Count(1);
    return std::make_unique<TElement>(document_);
}

std::unique_ptr<TElement> TDXFImport::CloneCounted(const TElement& element, std::int64_t size) {
    Count(size);
    return element.Clone();
}

void TDXFImport::Import() {
    if (session_ && !session_->GetEnabledEdit())
        return;
    Read();
    if (session_)
        Place();
}

// Only a file read to its end changes the drawing. The layers change outside
// the undo step, after the group went in, so a failed add leaves them too.
void TDXFImport::Place() {
    TEditSession& session = *session_;
    const TEditHold hold(session);
    if (std::unique_ptr<TElement> group = TakeGroup())
        session.PlaceElement(std::move(group), point_, true);
    ApplyDXFLayers(*document_, layers_);
}

void TDXFImport::Read() {
    if (!document_)
        return;
    heap_ = std::make_unique<THugePageHeap>();
    reader_.Restart();
    while (reader_.GetSectionKind() != TDXFRead::skNone) {
        switch (reader_.GetSectionKind()) {
        case TDXFRead::skHeader: ReadHeader(); break;
        case TDXFRead::skTables: ReadTables(); break;
        case TDXFRead::skBlocks: ReadBlocks(); break;
        case TDXFRead::skEntities: ReadEntities(); break;
        default: break;
        }
        reader_.ReadSection();
    }
    // A file cut short, in a section or in a pair, is damaged: what was read
    // of it is not placed. The sections after the last one read are passed over.
    if (!reader_.ReadToEndMarker())
        throw TDXFError();
    heap_.reset();
}

void TDXFImport::ReadHeader() {
    TGroupTable record;
    while (reader_.NextRecord(9, record)) {
        if (record.ValueOf(9) != "$ACADVER")
            continue;
        const std::string version = record.ValueOf(1);
        const std::string_view digits = std::string_view(version).substr(version.size() < 4 ? 0 : version.size() - 4);
        const std::optional<std::int32_t> number = ParseDXFInteger(digits);
        if (!number || *number > kLastAcceptedVersion)
            throw TDXFError("Cannot load \"" + version +
                            "\" version of DXF file,the version of Dxf that can do import is from R14 to the "
                            "version before. ");
    }
}

// Layers only; the document's layers take the file's first ones in file order.
void TDXFImport::ReadTables() {
    const int documentLayers = document_->GetLayers().Count();
    TGroupTable record;
    while (!reader_.IsValue("ENDSEC") && reader_.NextRecord(0, record)) {
        if (record.ValueOf(0) != "LAYER" || static_cast<int>(layers_.size()) >= documentLayers)
            continue;
        const double number = record.RealOr(62, 7);
        TDXFLayer layer;
        layer.Name = record.ValueOf(2);
        layer.Color = DXFColor(std::llabs(ClampToInt32(number)));
        layer.Capture = number >= 0;
        layer.DocumentLayer = static_cast<int>(layers_.size());
        layers_.push_back(layer);
    }
}

const TDXFLayer* TDXFImport::FindLayer(const std::string& name) const {
    for (const TDXFLayer& layer : layers_)
        if (com::EqualsIgnoringAsciiCase(layer.Name, name))
            return &layer;
    return nullptr;
}

void TDXFImport::ReadBlocks() {
    TGroupTable record;
    while (!reader_.IsValue("ENDSEC") && reader_.NextRecord(0, record))
        if (record.ValueOf(0) == "BLOCK")
            ReadBlockDefinition(record);
    ResolveBlocks();
}

void TDXFImport::ReadBlockDefinition(const TGroupTable& blockRecord) {
    const TCADPoint base = RecordPoint(blockRecord, 10);
    std::string name = blockRecord.ValueOf(2);
    if (name.empty())
        name = "BLOCK" + std::to_string(definitions_.size());
    std::unique_ptr<TElement> block = NewElement();
    block->SetName(blockRecord.ValueOf(2) + " handle:" + blockRecord.ValueOf(5));
    TGeometryTransform toBase;
    toBase.Translate(-base.X, -base.Y);

    // A block that misses its ENDBLK ends with its section.
    TGroupTable record;
    while (!reader_.IsValue("ENDBLK") && !reader_.IsValue("ENDSEC") && reader_.NextRecord(0, record)) {
        if (std::unique_ptr<TElement> element = ReadEntity(record, true)) {
            toBase.TransformElement(*element, false, true, true);
            AdoptChild(*block, std::move(element));
        } else if (record.ValueOf(0) == "INSERT") {
            const std::string refName = record.ValueOf(2);
            insertsByBlock_[UpperASCII(name)].push_back(nestedInserts_.size());
            nestedInserts_.push_back({record.Clone(), refName, base});
        }
    }
    block = FillOutline(std::move(block), document_);

    TBlockDefinition definition;
    definition.Name = name;
    definition.Size = TreeSize(*block);
    definition.Element = std::move(block);
    definitionIndex_.emplace(UpperASCII(name), definitions_.size());
    definitions_.push_back(std::move(definition));
}

int TDXFImport::FindDefinition(const std::string& name) const {
    const auto found = definitionIndex_.find(UpperASCII(name));
    return found == definitionIndex_.end() ? -1 : static_cast<int>(found->second);
}

void TDXFImport::ResolveBlocks() {
    for (std::size_t i = 0; i < definitions_.size(); ++i)
        Resolve(i, 0);
}

// Each definition is resolved once; its nested inserts copy the resolved
// blocks they name. A block met again while it is being resolved inserts
// itself.
void TDXFImport::Resolve(std::size_t index, int depth) {
    TBlockDefinition& definition = definitions_[index];
    if (definition.Resolved)
        return;
    if (definition.Resolving || depth > kMaxInsertNesting)
        throw TDXFError();
    definition.Resolving = true;
    std::unique_ptr<TElement> resolved = CloneCounted(*definition.Element, definition.Size);
    int nesting = 0;
    const auto inserts = insertsByBlock_.find(UpperASCII(definition.Name));
    if (inserts != insertsByBlock_.end()) {
        for (const std::size_t insertIndex : inserts->second) {
            const TNestedInsert& insert = nestedInserts_[insertIndex];
            const int ref = FindDefinition(insert.RefName);
            if (ref < 0)
                continue;
            Resolve(static_cast<std::size_t>(ref), depth + 1);
            const TBlockDefinition& inserted = definitions_[static_cast<std::size_t>(ref)];
            nesting = std::max(nesting, inserted.Nesting + 1);
            if (nesting > kMaxInsertNesting)
                throw TDXFError();
            std::unique_ptr<TElement> copy = CloneCounted(*inserted.Resolved, inserted.ResolvedSize);
            TGeometryTransform transform;
            RecordInsertPlacement(transform, *insert.Table);
            transform.Translate(-insert.BasePoint.X, -insert.BasePoint.Y);
            transform.TransformElement(*copy, false, true, true);
            AdoptChild(*resolved, std::move(copy));
        }
    }
    definition.ResolvedSize = TreeSize(*resolved);
    definition.Resolved = std::move(resolved);
    definition.Nesting = nesting;
    definition.Resolving = false;
}

void TDXFImport::ReadEntities() {
    // A second entities section joins the first one's group.
    std::unique_ptr<TElement> group = group_ ? std::move(group_) : NewElement();
    bool lastGaveElement = false;
    TGroupTable record;
    while (!reader_.IsValue("ENDSEC") && reader_.NextRecord(0, record)) {
        std::unique_ptr<TElement> element = ReadEntity(record, false);
        lastGaveElement = element != nullptr;
        if (element)
            AdoptChild(*group, std::move(element));
    }
    const TElements& children = group->GetChildren();
    if (children.Count() == 0)
        return;
    const TElement& first = *children.GetItem(0);
    if (children.Count() == 1 && lastGaveElement && first.GetStyle())
        group->SetStyle(first.GetStyle()->Clone());
    else
        group->SetStyle(std::make_unique<TComplexStyle>());
    group->SetName(fileName_);
    group_ = std::move(group);
}

// Colour and line type of a top-level entity; its layer only decides the
// colour by layer, as placing the group puts every element on one layer.
TDXFLook TDXFImport::EntityLook(const TGroupTable& record) const {
    TDXFLook look;
    if (const std::optional<double> number = record.RealOf(62)) {
        const std::int32_t color = ClampToInt32(*number);
        if (color == 0)
            look.Color = 0;
        else if (color != kByLayer && color > 0)
            look.Color = DXFColor(color);
        else if (color == kByLayer)
            if (const TDXFLayer* layer = FindLayer(record.ValueOf(8)))
                look.Color = layer->Color;
    }
    if (record.Has(6))
        look.LineType = LineTypeOfDXFName(record.ValueOf(6));
    return look;
}

namespace {

// Every element below top, in tree order.
template <class Element, class Visit>
void ForEachBelow(Element& top, Visit&& visit) {
    for (Element* child : std::as_const(top).GetChildren().Items()) {
        visit(*child);
        ForEachBelow(*child, visit);
    }
}

} // namespace

// The group of an insert takes a new style with the insert's look; a look
// that changes it is set in every element below the group too. Only the
// colour and line type it names change there: a solid keeps its fill, a
// text its font. Block definitions carry no style of their own.
void TDXFImport::StyleInsert(TElement& copy, std::size_t definition) {
    const std::shared_ptr<const TStyle>& group = styles_.Get({.Look = entityStyle_.Look});
    if (entityStyle_.Look.ChangesNewStyle()) {
        const std::vector<std::shared_ptr<const TStyle>>& pushed = PushedStyles(definition, *group);
        std::size_t next = 0;
        ForEachBelow(copy, [&](TElement& element) {
            if (const std::shared_ptr<const TStyle>& style = pushed[next++])
                element.SetSharedStyle(style);
        });
    }
    copy.SetSharedStyle(group);
}

// The styles of the elements below the definition's top, in tree order, with
// the insert's look set in them; none for an element without a style.
const std::vector<std::shared_ptr<const TStyle>>& TDXFImport::PushedStyles(std::size_t definition,
                                                                           const TStyle& group) {
    std::vector<std::shared_ptr<const TStyle>>& pushed = pushedStyles_[{definition, &group}];
    const TBlockDefinition& block = definitions_[definition];
    if (pushed.size() == static_cast<std::size_t>(block.ResolvedSize - 1))
        return pushed;
    pushed.clear();
    const TDXFLook& look = entityStyle_.Look;
    ForEachBelow(std::as_const(*block.Resolved), [&](const TElement& element) {
        const TStyle* style = element.GetStyle();
        if (!style) {
            pushed.emplace_back();
            return;
        }
        std::unique_ptr<TStyle> own = style->Clone();
        if (look.Color)
            own->GetLineProperties().SetColor(*look.Color);
        if (look.LineType)
            own->GetLineProperties().SetLineType(*look.LineType);
        pushed.push_back(std::move(own));
    });
    return pushed;
}

} // namespace zor
