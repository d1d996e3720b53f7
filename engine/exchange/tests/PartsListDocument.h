#pragma once

// A document with a parts-list grid laid out from rows of values, for the
// export tests. Everything that builds elements goes through the model
// tests' document helper.

#include "support/GridTestDocument.h"

#include <string>
#include <utility>
#include <vector>

namespace zor::test {

class TPartsListDocument : public TGridDocument {
public:
    TPartsListDocument() { document.SetTextMeasurer(&measurer); }

    // One part per row, each value under its title (the titles become the
    // header row); an empty value leaves the property out.
    TGridElement* PartsList(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows) {
        grid = Grid();
        for (const std::vector<std::string>& values : rows) {
            TElement* part = Symbol({});
            for (std::size_t c = 0; c < titles.size() && c < values.size(); ++c) {
                if (values[c].empty())
                    continue;
                TCustomProperties& properties = part->GetProperties();
                properties.SetValue(titles[c], com::Variant::FromUtf8(values[c]));
                properties.SetIsTitles(properties.IndexOfName(titles[c]), true);
            }
        }
        grid->GetCheckedTitles() = titles;
        Layout();
        return grid;
    }

    void Layout() {
        grid->UpdateRows();
        grid->UpdateLayout(nullptr);
    }

    TComplexStyle& GridStyle() { return static_cast<TComplexStyle&>(*grid->GetStyle()); }

    TMillimetreMeasurer measurer;
    TGridElement* grid = nullptr;
};

} // namespace zor::test
