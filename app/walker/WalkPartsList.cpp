/*
 * Checks every parts list of the drawing against the drawing's own elements. One pass over the
 * elements counts those that belong in a parts list, gathers their code values under the title of
 * the property that holds each one, and collects the parts lists. Each parts list is then exported
 * as CSV to the scratch path, read back and parsed. An ungrouped list must have one row per
 * counted element, with matching codes in the column that shares a property's title. A grouped
 * list must have counts in its last column that add up to the number of counted elements.
 */
#include "WalkPartsList.h"

#include "DrawingHost.h"
#include "ElementAccess.h"

#include "com/Variant.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>

namespace zor::app::walk {

namespace {

// A code: one of twelve letters, then a digit.
bool IsCode(const QString& text) {
    // Anchored at the start only, so "V3x" passes, while "v3" and "3V" fail because the match is
    // case-sensitive.
    static const QRegularExpression code(QStringLiteral("^[AVFLSZPTGWBC][0-9]"));
    return code.match(text).hasMatch();
}

// The codes the element holds, each under the name of the property that
// holds it: an element from a user's library may keep its code under a name
// of its own, and the parts list shows it in that column.
void AddCodesOf(vecdraft::IElement& element, std::map<QString, QStringList>& codes) {
    const auto properties = PropertiesOf(element);
    std::int32_t count = 0;
    Check(properties->get_Count(&count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Properties whose value is not shown are skipped, so a code kept in a hidden property is
        // not collected.
        com::VARIANT_BOOL shown = com::VARIANT_FALSE;
        Check(properties->get_ValueShow(i, &shown));
        if (shown == com::VARIANT_FALSE)
            continue;
        com::BString name;
        Check(properties->get_Names(i, &name));
        const QString title = QString::fromStdU16String(name);
        // A value that is no text (a blob, an array) holds no code.
        try {
            if (const QString value = PropertyText(*properties.Get(), title); IsCode(value))
                codes[title] << value;
        } catch (const com::VariantConversionError&) {
        }
    }
}

bool Listed(vecdraft::IElement& element) {
    // Elements and sockets count wherever they sit, while geometry and connectors count only at
    // the top level, not inside a group or symbol.
    const vecdraft::TxElementType kind = KindOf(element);
    const bool part = kind == vecdraft::etElement || kind == vecdraft::etConnectorSocket ||
                      ((kind == vecdraft::etGeometry || kind == vecdraft::etConnector) && !HasParent(element));
    if (!part)
        return false;
    com::VARIANT_BOOL listed = com::VARIANT_FALSE;
    Check(element.get_ShowInDetailList(&listed));
    if (listed == com::VARIANT_FALSE)
        return false;
    com::BString own;
    Check(element.get_Name(&own));
    const QString name = QString::fromStdU16String(own);
    // Elements whose name holds either of these names are left out, as are those whose Name
    // property holds waku-A1 to waku-A4.
    if (name.contains(QLatin1StringView("PRS001.dxf")) || name.contains(QLatin1StringView("PRS002.dxf")))
        return false;
    const QString frame = PropertyText(*PropertiesOf(element).Get(), QStringLiteral("Name"));
    for (int i = 1; i <= 4; ++i)
        if (frame.contains(QStringLiteral("waku-A%1").arg(i)))
            return false;
    return true;
}

// The cells of a CSV text as the export writes it: every cell followed by a
// comma, every row ended by CR LF, quoted cells with doubled quotes.
QList<QStringList> ParseCsv(const QString& text) {
    // Traced on `a,"b""c",` then CR LF: "a" is pushed at the first comma, the quote opens, the
    // doubled quote adds one quote, the next quote closes, the comma pushes `b"c`, CR is dropped
    // and LF ends the row. A row is kept only when LF ends it.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote and does not end the
            // cell.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    return rows;
}

} // namespace

QString CheckPartsLists(vecdraft::IVecdraft& control, const std::filesystem::path& scratch) {
    const auto elements = ElementsOf(control);
    const std::int32_t count = CountOf(*elements.Get());
    std::map<QString, QStringList> codes;
    int listed = 0;
    std::vector<com::ComPtr<vecdraft::IGridElement>> grids;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto element = ItemOf(*elements.Get(), i);
        // Parts lists are gathered before the Listed filter, so every one is checked whether or
        // not it counts as a part itself.
        if (KindOf(*element.Get()) == vecdraft::etGrid)
            grids.push_back(element.As<vecdraft::IGridElement>());
        if (!Listed(*element.Get()))
            continue;
        ++listed;
        AddCodesOf(*element.Get(), codes);
    }
    // Sorting makes the later comparison independent of the order of the elements and of the rows.
    for (auto& [title, held] : codes)
        std::sort(held.begin(), held.end());
    for (std::size_t g = 0; g < grids.size(); ++g) {
        // An entry that holds no parts-list interface is skipped.
        if (!grids[g])
            continue;
        vecdraft::IGridElement& grid = *grids[g].Get();
        // Every parts list is written to the same scratch file and read back straight away, so
        // each export replaces the one before.
        Check(grid.SaveAs(com::Utf8ToUtf16(scratch.string()), vecdraft::gstCSV));
        QFile file(QString::fromStdString(scratch.string()));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("parts list %1 exported nothing").arg(g + 1);
        const QList<QStringList> table = ParseCsv(QString::fromUtf8(file.readAll()));
        com::VARIANT_BOOL grouped = com::VARIANT_FALSE;
        Check(grid.get_Group(&grouped));
        if (table.isEmpty())
            return QStringLiteral("parts list %1 has no header").arg(g + 1);
        const QStringList& header = table.front();
        // The first row is the header, so it is left out of the row count.
        const int rows = int(table.size()) - 1;
        if (grouped != com::VARIANT_FALSE) {
            int parts = 0;
            // Each row's last header column holds that row's count. A header of 3 cells with rows
            // ending in 2 and 3 gives 5 parts. A row shorter than the header adds 0, and a grouped
            // list with no rows passes.
            for (int r = 1; r <= rows; ++r)
                parts += table[r].size() >= header.size() ? table[r][header.size() - 1].toInt() : 0;
            if (rows > 0 && parts != listed)
                return QStringLiteral("grouped parts list %1 counts %2 parts, the drawing lists %3")
                    .arg(g + 1)
                    .arg(parts)
                    .arg(listed);
            continue;
        }
        // An ungrouped list shows one row per counted element.
        if (rows != listed)
            return QStringLiteral("parts list %1 has %2 rows, the drawing lists %3 parts")
                .arg(g + 1)
                .arg(rows)
                .arg(listed);
        for (const auto& [title, held] : codes) {
            // Only properties whose title is also a column header are compared, and a title with
            // no column is not checked.
            const qsizetype column = header.indexOf(title, 0);
            if (column < 0)
                continue;
            QStringList shown;
            for (int r = 1; r <= rows; ++r)
                if (column < table[r].size() && IsCode(table[r][column]))
                    shown << table[r][column];
            std::sort(shown.begin(), shown.end());
            if (shown != held)
                return QStringLiteral("parts list %1 shows the codes %2 under %3, the drawing has %4")
                    .arg(g + 1)
                    .arg(shown.join(u','), title, held.join(u','));
        }
    }
    // An empty result means no difference was found.
    return {};
}

} // namespace zor::app::walk
