#include "model/grid/GridElement.h"

#include "model/elements/ElementOwner.h"
#include "model/elements/ElementRange.h"
#include "model/geometry/CollectionGeometry.h"
#include "model/geometry/ReferenceTextMeasurer.h"
#include "model/geometry/StyleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/geometry/TextLines.h"
#include "model/grid/GridCodes.h"
#include "model/grid/GridNameSet.h"
#include "model/grid/GridSortKey.h"
#include "model/grid/GridValues.h"
#include "model/records/CommaText.h"
#include "model/records/StreamUtils.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/StyleFactory.h"

#include "io/MemoryStream.h"

#include <QCollator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zor {

namespace {

constexpr std::int32_t kFirstVersionWithTitles = 5;
constexpr std::int32_t kFirstVersionWithGroups = 6;

// Fixed exclusions: the drawing frames and the title blocks are never parts.
constexpr std::array<std::string_view, 2> kExcludedNames = {"PRS001.dxf", "PRS002.dxf"};
constexpr std::array<std::string_view, 4> kExcludedFrames = {"waku-A1", "waku-A2", "waku-A3", "waku-A4"};

// Titles are stored joined by line breaks: a name holding one would come back
// as other titles, so it never becomes one.
bool CanBeTitle(std::string_view name) {
    return !name.empty() && name.find_first_of("\r\n") == std::string_view::npos;
}

bool ContainsAny(std::string_view text, const auto& needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](std::string_view needle) { return text.find(needle) != std::string_view::npos; });
}

bool IsExcluded(const TElement& element) {
    return ContainsAny(element.GetName(), kExcludedNames) ||
           ContainsAny(GridValueText(GridValue(element.GetProperties(), "Name")), kExcludedFrames);
}

std::int32_t ScaledFontHeight(std::int32_t height, double scale) {
    const double scaled = std::nearbyint(height * scale);
    if (!std::isfinite(scaled))
        return height;
    return static_cast<std::int32_t>(std::clamp(scaled, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

std::unique_ptr<TComplexStyle> CloneComplex(const TComplexStyle& style) {
    auto copy = std::make_unique<TComplexStyle>();
    copy->Assign(style);
    return copy;
}

TTextGeometry& TextOf(TStyleGeometry& cell) {
    return static_cast<TTextGeometry&>(*cell.GetGeometry());
}

void SetFrame(TTextGeometry& text, double left, double top, double width, double height) {
    // Copied into the cell's own array, which keeps its room between layouts.
    thread_local TCADArrayPoint frame(3);
    frame[0] = {left + width / 2, top - height / 2, 0};
    frame[1] = {0, height / 2, 0};
    frame[2] = {-width / 2, 0, 0};
    text.SetPointArray(frame);
}

} // namespace

// The texts of a layout, row by row, and each row's height.
struct TGridElement::TTable {
    std::vector<std::string> texts;
    std::vector<double> heights;
    // Listed elements mostly share their property names in the same order:
    // the last row's names (their shared texts) and each column's index among
    // them are taken again while the names are the same ones. Before the
    // first row there are none to take, not even for a row without names.
    std::vector<const std::string*> names;
    std::vector<int> indices;
    bool indexed = false;
    // Neighbouring rows often show the same value: each column's last text
    // and its size.
    struct TMeasured {
        std::string text;
        std::optional<TPoint> size;
    };
    std::vector<TMeasured> measured;

    // The text a cell shows of the property at index. Numbers, dates and
    // Booleans take few values down a long list: each one is turned into
    // text once a layout.
    std::string ValueText(const TCustomProperties& properties, int index) {
        switch (properties.GetKind(index)) {
        case TPropKind::Integer:
        case TPropKind::Real:
        case TPropKind::DateTime:
        case TPropKind::Boolean: {
            const com::Variant value = properties.GetValueAt(index);
            const auto [found, isNew] = scalarTexts.try_emplace({value.Type(), value.ValueBytes()});
            if (isNew)
                found->second = GridValueText(value);
            return found->second;
        }
        default: return GridValueTextAt(properties, index);
        }
    }

private:
    struct TScalar {
        com::VARTYPE type;
        com::Variant::ValueArea bytes;
        bool operator==(const TScalar&) const = default;
    };
    struct TScalarHash {
        std::size_t operator()(const TScalar& scalar) const {
            std::uint64_t bits;
            std::memcpy(&bits, scalar.bytes.data(), sizeof bits);
            return std::hash<std::uint64_t>()(bits ^ (std::uint64_t{scalar.type} << 48));
        }
    };
    std::unordered_map<TScalar, std::string, TScalarHash> scalarTexts;
};

// Rows of like elements, found by their group values in constant time.
class TGridElement::TGroups {
public:
    TGroups(TGridElement& grid, std::vector<std::string> names) : grid_(grid), names_(std::move(names)) {}

    // The first element with E's values opens the group's row; later ones
    // count and add their codes less the letter.
    void Add(TElement& element) {
        std::string key;
        for (const std::string& name : names_)
            AppendGroupKey(GridValue(std::as_const(element).GetProperties(), name), key);
        const std::string code = ElementCode(std::as_const(element).GetProperties());
        const auto [found, isNew] = rows_.try_emplace(std::move(key), grid_.rows_.Count());
        if (!isNew) {
            const auto row = static_cast<std::size_t>(found->second);
            ++grid_.groupCounts_[row];
            if (!code.empty())
                grid_.groupCodes_[row].append(",").append(code, 1);
            return;
        }
        grid_.groupCounts_.push_back(1);
        grid_.groupCodes_.push_back(code);
        grid_.rowColors_.push_back(0);
        grid_.rows_.Add(&element);
    }

private:
    TGridElement& grid_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> rows_;
};

TGridElement::TGridElement(IElementOwner* document) : TElement(document, etGrid), rows_(document) {
    SetGeometry(std::make_unique<TGeometries>());
    SetStyle(std::make_unique<TComplexStyle>());
}

TStyleGeometry* TGridElement::GetCell(int row, int column) const {
    if (row < 0 || row >= cellRows_ || column < 0 || column >= cellColumns_)
        return nullptr;
    const auto* collection = dynamic_cast<const TGeometries*>(GetGeometry());
    const int index = row * cellColumns_ + column;
    if (!collection || index >= collection->GetCount())
        return nullptr;
    return dynamic_cast<TStyleGeometry*>(&collection->GetItem(index));
}

std::unique_ptr<TElement> TGridElement::NewOfSameKind() const {
    return std::make_unique<TGridElement>(GetDocument());
}

void TGridElement::Assign(const TElement& other) {
    TElement::Assign(other);
    // The geometry holds the other's cells now.
    cellRows_ = cellColumns_ = 0;
    if (const auto* grid = dynamic_cast<const TGridElement*>(&other); grid && grid != this)
        CopyFrom(*grid);
}

std::unique_ptr<TElement> TGridElement::Clone() const {
    std::unique_ptr<TElement> copy = TElement::Clone();
    auto& grid = static_cast<TGridElement&>(*copy);
    grid.CopyFrom(*this);
    grid.groupTitle_ = groupTitle_;
    return copy;
}

void TGridElement::CopyFrom(const TGridElement& other) {
    // A copy kept aside (an undo step) may list elements deleted since:
    // only those the document still holds are taken.
    rows_.Clear();
    if (const IElementOwner* document = GetDocument()) {
        for (TElement* element : other.rows_.Items())
            if (document->GetElements().Contains(element))
                rows_.Add(element);
    }
    titles_ = other.titles_;
    checkedTitles_ = other.checkedTitles_;
    goneTitles_ = other.goneTitles_;
    sorted_ = other.sorted_;
    sortKey_ = other.sortKey_;
    sortDirection_ = other.sortDirection_;
    group_ = other.group_;
    groupBy_ = other.groupBy_;
}

void TGridElement::ClearRowData() {
    rows_.Clear();
    groupCounts_.clear();
    groupCodes_.clear();
    rowColors_.clear();
}

void TGridElement::UpdateRows() {
    ClearRowData();
    TGroups groups(*this, ParseCommaText(groupBy_));
    std::vector<std::string> found;
    TGridNameSet foundNames;
    std::unordered_set<const TElement*> listed;
    if (const IElementOwner* document = GetDocument()) {
        for (TElement* element : document->GetElements().Items()) {
            if (!CanBePart(*element))
                continue;
            // Elements left out of the rows still bring their titles.
            const TCustomProperties& properties = std::as_const(*element).GetProperties();
            for (int i = 0; i < properties.GetCount(); ++i) {
                const std::string& name = properties.GetName(i);
                if (properties.GetIsTitles(i) && CanBeTitle(name) && foundNames.Insert(name))
                    found.push_back(name);
            }
            if (IsExcluded(*element) || !element->GetShowInDetailList() || !listed.insert(element).second)
                continue;
            if (group_) {
                groups.Add(*element);
            } else {
                rowColors_.push_back(0);
                rows_.Add(element);
            }
        }
    }
    for (std::string& codes : groupCodes_)
        codes = CompressCodes(codes);
    if (sorted_ && !sortKey_.empty())
        SortRows();
    FollowTitles(found);
}

bool TGridElement::AnyElementHasSortKey() const {
    const IElementOwner* document = GetDocument();
    return document && std::any_of(document->GetElements().Items().begin(), document->GetElements().Items().end(),
                                   [&](const TElement* e) { return e->GetProperties().IndexOfName(sortKey_) >= 0; });
}

// Keys are made once per row and compared in one consistent order; equal
// keys keep the document's order.
void TGridElement::SortRows() {
    const int count = rows_.Count();
    const bool byCount = group_ && !AnyElementHasSortKey();
    const QCollator collator = GridCollator();
    std::vector<TGridSortKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        if (byCount)
            keys.push_back(TGridSortKey::Number(GroupCount(r)));
        else
            keys.emplace_back(GridValue(std::as_const(*rows_.GetItem(r)).GetProperties(), sortKey_), collator);
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)].Compare(keys[static_cast<std::size_t>(b)], sortDirection_) < 0;
    });
    Reorder(order);
}

void TGridElement::Reorder(const std::vector<int>& order) {
    const auto permuted = [&](auto& items) {
        if (items.size() != order.size())
            return;
        auto copy = items;
        for (std::size_t i = 0; i < order.size(); ++i)
            items[i] = copy[static_cast<std::size_t>(order[i])];
    };
    std::vector<TElement*> elements = rows_.Items();
    permuted(elements);
    rows_.Clear();
    for (TElement* element : elements)
        rows_.Add(element);
    permuted(groupCounts_);
    permuted(groupCodes_);
    permuted(rowColors_);
}

// Titles keep their order; titles no element has any more go, and come back
// to their place when an element brings them again; new ones come at the end;
// checked titles follow.
void TGridElement::FollowTitles(const std::vector<std::string>& found) {
    const TGridNameSet foundNames(found);
    goneTitles_.Leave(titles_, checkedTitles_, foundNames);
    goneTitles_.Return(titles_, checkedTitles_, foundNames);
    TGridNameSet titleNames(titles_);
    for (const std::string& title : found)
        if (titleNames.Insert(title))
            titles_.push_back(title);
    std::erase_if(checkedTitles_, [&](const std::string& title) { return !titleNames.Contains(title); });
}

std::int32_t TGridElement::GroupCount(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return r < groupCounts_.size() ? groupCounts_[r] : 1;
}

TGeometries& TGridElement::Collection() {
    if (auto* collection = dynamic_cast<TGeometries*>(GetGeometry()))
        return *collection;
    // A record without a collection: the table takes the geometry's place
    // and keeps its top-left corner.
    if (GetGeometry()) {
        const TCADRect rect = GetGeometryRect(*GetGeometry());
        origin_ = MakeCADPoint(rect.Left, rect.Top);
    }
    SetGeometry(std::make_unique<TGeometries>());
    return static_cast<TGeometries&>(*GetGeometry());
}

ITextMeasurer& TGridElement::Measurer() const {
    return GetDocument() ? GetDocument()->GetTextMeasurer() : ReferenceTextMeasurer();
}

void TGridElement::ClearCells() {
    if (auto* collection = dynamic_cast<TCollectionGeometry*>(GetGeometry()))
        collection->Clear();
    cellRows_ = cellColumns_ = 0;
}

TCADRect TGridElement::GetGeometryRect(TGeometry& geometry) {
    TElementRange range;
    geometry.Accept(range);
    return range.GetRange();
}

// The same as GetGeometryRect of the collection: a text cell's extent is its
// frame's, taken without the visits that lead to it.
TCADRect TGridElement::CellsRect(TGeometries& cells) {
    TElementRange range;
    for (int i = 0; i < cells.GetCount(); ++i) {
        TGeometry& cell = cells.GetItem(i);
        TGeometry* inner = typeid(cell) == typeid(TStyleGeometry) ? static_cast<TStyleGeometry&>(cell).GetGeometry()
                                                                   : nullptr;
        if (inner && typeid(*inner) == typeid(TTextGeometry))
            range.VisitRectangle(static_cast<TTextGeometry&>(*inner));
        else
            cell.Accept(range);
    }
    return range.GetRange();
}

// A layout after an edit mostly rewrites the texts of as many cells as
// before: taking the old cells again spares tens of thousands of small
// objects made and freed on every edit of a long parts list.
class TGridElement::TSpareCells {
public:
    explicit TSpareCells(std::vector<std::unique_ptr<TGeometry>> cells) : cells_(std::move(cells)) {}

    // The next old cell that is a text in a style of style's class, or null.
    std::unique_ptr<TStyleGeometry> Take(const TStyle& style) {
        while (next_ < cells_.size()) {
            std::unique_ptr<TGeometry>& cell = cells_[next_++];
            if (!cell || typeid(*cell) != typeid(TStyleGeometry))
                continue;
            auto* styled = static_cast<TStyleGeometry*>(cell.get());
            if (!styled->GetStyle() ||
                styled->GetStyle()->StyleType() != style.StyleType() || !styled->GetGeometry() ||
                typeid(*styled->GetGeometry()) != typeid(TTextGeometry))
                continue;
            cell.release();
            return std::unique_ptr<TStyleGeometry>(styled);
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<TGeometry>> cells_;
    std::size_t next_ = 0;
};

void TGridElement::MeasuredFont(const TComplexStyle& style, TCADFont& font) const {
    font.Assign(style.GetTextProperties().GetFont());
    font.SetHeight(ScaledFontHeight(font.GetHeight(), Measurer().GetDisplayScale()));
}

void TGridElement::MeasureCell(const std::string& text, const TCADFont& font, double& minHeight,
                               double& minWidth) const {
    FitCell(Measurer().MeasureText(font, text), minHeight, minWidth);
}

void TGridElement::FitCell(const TPoint& size, double& minHeight, double& minWidth) const {
    const ITextMeasurer& measurer = Measurer();
    minWidth = std::max(measurer.PixelsToWorld(size.X) + kCellMargin, minWidth);
    minHeight = std::max(measurer.PixelsToWorld(size.Y), minHeight);
}

std::unique_ptr<TStyleGeometry> TGridElement::FillCell(const std::string& text,
                                                       const std::shared_ptr<const TStyle>& style,
                                                       TSpareCells* spare) {
    std::unique_ptr<TStyleGeometry> cell = spare ? spare->Take(*style) : nullptr;
    if (cell) {
        // A cell read with the drawing keeps its own style and the bytes it was stored with.
        if (!cell->SharesStyle())
            cell->EditStyle()->Assign(*style);
        else if (cell->GetStyle() != style.get())
            cell->SetSharedStyle(style);
        TextOf(*cell).SetText(text);
        return cell;
    }
    cell = std::make_unique<TStyleGeometry>();
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    cell->SetGeometry(std::move(geometry));
    cell->SetSharedStyle(style);
    return cell;
}

void TGridElement::KeepStyle(std::shared_ptr<const TStyle>& kept, std::unique_ptr<TComplexStyle> style) {
    if (kept) {
        io::MemoryStream before, now;
        StyleFactory().WriteStyle(*kept, before);
        StyleFactory().WriteStyle(*style, now);
        if (before.Bytes() == now.Bytes())
            return;
    }
    kept = std::move(style);
}

std::unique_ptr<TStyleGeometry> TGridElement::MakeTextCell(const std::string& text, const TComplexStyle& style,
                                                           double& minHeight, double& minWidth,
                                                           TSpareCells* spare) const {
    TCADFont font;
    MeasuredFont(style, font);
    MeasureCell(text, font, minHeight, minWidth);
    std::unique_ptr<TStyleGeometry> cell = FillCell(text, style.Clone(), spare);
    SetFrame(TextOf(*cell), 0, 0, minWidth, minHeight);
    return cell;
}

// Two passes: the texts and their sizes first, which gives every column's
// width and every row's height; then each cell once, at its place. A long
// list's cells do not stay in the cache between two visits.
void TGridElement::UpdateLayout(ITextMeasurer* view) {
    view_ = view;
    TGeometries& collection = Collection();
    const TCADRect rect = collection.GetCount() > 0 ? CellsRect(collection)
                                                    : MakeCADRect(origin_.X, origin_.Y, origin_.X, origin_.Y);
    origin_ = MakeCADPoint(rect.Left, rect.Top);
    TSpareCells spare(collection.TakeAll());
    cellRows_ = cellColumns_ = 0;
    if (checkedTitles_.empty())
        checkedTitles_ = titles_;

    // A grid read without a complex style lays out with the default one.
    TComplexStyle fallback;
    const auto* own = dynamic_cast<const TComplexStyle*>(std::as_const(*this).GetStyle());
    const TComplexStyle& style = own ? *own : fallback;

    TTable table;
    double minHeight = kMinCellHeight;
    std::unique_ptr<TComplexStyle> header = CloneComplex(style);
    header->GetTextProperties().GetFont().SetStyle(fsBold);
    MeasureHeaderRow(*header, minHeight, table);
    KeepStyle(headerStyle_, std::move(header));
    table.texts.reserve(columnWidths_.size() * (static_cast<std::size_t>(rows_.Count()) + 1));
    table.heights.reserve(static_cast<std::size_t>(rows_.Count()) + 1);
    const std::int32_t textColor = style.GetTextProperties().GetFont().GetColor();
    rowColors_.assign(static_cast<std::size_t>(rows_.Count()), textColor);
    // The rows differ only in colour and line width, which no measure depends on.
    TCADFont rowFont;
    MeasuredFont(style, rowFont);
    for (int r = 0; r < rows_.Count(); ++r)
        MeasureDataRow(r, rowFont, textColor, minHeight, table);
    const auto rowStyle = [&](std::int32_t width, std::int32_t color) {
        std::unique_ptr<TComplexStyle> made = CloneComplex(style);
        made->GetLineProperties().SetWidth(width);
        made->GetTextProperties().GetFont().SetColor(color);
        return made;
    };
    KeepStyle(rowStyle_, rowStyle(1, textColor));
    KeepStyle(currentRowStyle_, rowStyle(2, kCurrentRowColor));

    const std::size_t columns = columnWidths_.size();
    double y = rect.Top;
    for (std::size_t r = 0; r < table.heights.size(); ++r) {
        const std::shared_ptr<const TStyle>& cellStyle =
            r == 0 ? headerStyle_ : curRow_ != 0 && curRow_ == static_cast<int>(r) ? currentRowStyle_ : rowStyle_;
        const double height = table.heights[r];
        double x = rect.Left;
        for (std::size_t c = 0; c < columns; ++c) {
            std::unique_ptr<TGeometry> cell = FillCell(table.texts[r * columns + c], cellStyle, &spare);
            SetFrame(TextOf(static_cast<TStyleGeometry&>(*cell)), x, y, columnWidths_[c], height);
            x += columnWidths_[c];
            collection.Add(cell);
        }
        y -= height;
    }
    cellRows_ = static_cast<int>(table.heights.size());
    cellColumns_ = static_cast<int>(columns);
}

// A header cell is never narrower than the one to its left. The shown titles
// become the checked titles.
void TGridElement::MeasureHeaderRow(const TComplexStyle& header, double& minHeight, TTable& table) {
    const TGridNameSet checked(checkedTitles_);
    std::vector<std::string> shown;
    columnWidths_.clear();
    TCADFont font;
    MeasuredFont(header, font);
    double minWidth = 0;
    const auto addColumn = [&](const std::string& title) {
        MeasureCell(title, font, minHeight, minWidth);
        columnWidths_.push_back(minWidth);
        table.texts.push_back(title);
    };
    for (const std::string& title : titles_) {
        if (!checked.Contains(title))
            continue;
        addColumn(title);
        shown.push_back(title);
    }
    checkedTitles_ = std::move(shown);
    if (group_)
        addColumn(groupTitle_);
    table.heights.push_back(columnWidths_.empty() ? 0 : minHeight);
}

void TGridElement::MeasureDataRow(int r, const TCADFont& font, std::int32_t textColor, double& minHeight,
                                  TTable& table) {
    TElement& element = *rows_.GetItem(r);
    const bool current = curRow_ != 0 && curRow_ == r + 1;
    const std::int32_t color = current ? kCurrentRowColor : textColor;
    rowColors_[static_cast<std::size_t>(r)] = color;
    // The current row's part shows its texts in blue on the sheet.
    if (auto* own = dynamic_cast<TComplexStyle*>(element.GetStyle()))
        own->GetTextProperties().GetFont().SetColor(color);

    const TCustomProperties& properties = std::as_const(element).GetProperties();
    bool sameNames = table.indexed && properties.GetCount() == static_cast<int>(table.names.size());
    for (int i = 0; sameNames && i < properties.GetCount(); ++i)
        sameNames = &properties.GetName(i) == table.names[static_cast<std::size_t>(i)];
    if (!sameNames) {
        table.names.clear();
        for (int i = 0; i < properties.GetCount(); ++i)
            table.names.push_back(&properties.GetName(i));
        table.indices.clear();
        for (const std::string& title : checkedTitles_)
            table.indices.push_back(properties.IndexOfName(title));
        table.indexed = true;
    }
    table.measured.resize(columnWidths_.size());
    const auto addCell = [&](std::size_t column, std::string text) {
        TTable::TMeasured& last = table.measured[column];
        if (!last.size || last.text != text) {
            last.size = Measurer().MeasureText(font, text);
            last.text = text;
        }
        FitCell(*last.size, minHeight, columnWidths_[column]);
        table.texts.push_back(std::move(text));
    };
    for (std::size_t c = 0; c < checkedTitles_.size(); ++c) {
        const int index = table.indices[c];
        std::string text;
        if (index >= 0 && properties.GetValueShow(index))
            text = table.ValueText(properties, index);
        const auto groupRow = static_cast<std::size_t>(r);
        if (group_ && IsElementCode(text) && groupRow < groupCodes_.size())
            text = groupCodes_[groupRow];
        addCell(c, std::move(text));
    }
    if (group_)
        addCell(checkedTitles_.size(), std::to_string(GroupCount(r)));
    table.heights.push_back(columnWidths_.empty() ? 0 : minHeight);
}

std::unique_ptr<TElements> TGridElement::GetCurRowElements() const {
    auto list = std::make_unique<TElements>(GetDocument());
    if (curRow_ < 1 || curRow_ > rows_.Count())
        return list;
    std::vector<std::string> names;
    TGridNameSet distinct;
    for (const std::string& title : checkedTitles_)
        if (!title.empty() && distinct.Insert(title))
            names.push_back(title);
    TElement* element = rows_.GetItem(curRow_ - 1);
    if (!group_ || GroupCount(curRow_ - 1) <= 1) {
        list->Add(element);
        return list;
    }
    if (names.empty() || !GetDocument())
        return list;
    std::vector<com::Variant> values;
    for (const std::string& name : names)
        values.push_back(GridValue(std::as_const(*element).GetProperties(), name));
    for (TElement* candidate : GetDocument()->GetElements().Items()) {
        bool alike = true;
        for (std::size_t i = 1; i < names.size() && alike; ++i)
            alike = GridValuesEqual(GridValue(std::as_const(*candidate).GetProperties(), names[i]), values[i]);
        if (alike)
            list->Add(candidate);
    }
    return list;
}

void TGridElement::SaveTail(io::Stream& stream) const {
    WriteStreamString(JoinTextLines(titles_), stream);
    WriteStreamString(JoinTextLines(checkedTitles_), stream);
    stream.WriteBool(sorted_);
    WriteStreamString(sortKey_, stream);
    stream.WriteBool(sortDirection_);
    stream.WriteBool(group_);
    WriteStreamString(groupBy_, stream);
    WriteStreamString(groupTitle_, stream);
}

void TGridElement::LoadTail(io::Stream& stream) {
    // The geometry read with the record holds the stored cells.
    cellRows_ = cellColumns_ = 0;
    titles_.clear();
    checkedTitles_.clear();
    sorted_ = sortDirection_ = group_ = false;
    sortKey_.clear();
    groupBy_.clear();
    groupTitle_.clear();
    const std::int32_t version = GetLoadedVersion();
    if (version >= kFirstVersionWithTitles) {
        titles_ = SplitTextLines(ReadStreamString(stream));
        checkedTitles_ = SplitTextLines(ReadStreamString(stream));
        sorted_ = stream.ReadBool();
        ReadStreamString(sortKey_, stream);
        sortDirection_ = stream.ReadBool();
    }
    if (version >= kFirstVersionWithGroups) {
        group_ = stream.ReadBool();
        ReadStreamString(groupBy_, stream);
        ReadStreamString(groupTitle_, stream);
    }
}

} // namespace zor
