// A host walking a drawing through the object model, as a parts-list or
// check script does, against the same reads inside the engine.
// BM_HostReadsEveryElement: the name, kind, centre and every property of
// each of 10,000 symbols, through IVecdraft.Elements, IElements.Items and
// the element's members (a new wrapper per element, as hosts get them).
// BM_EngineReadsEveryElement: the same values read from the engine objects;
// with argument 0 without the properties.

#include "PartsListFixture.h"
#include "support/SheetFixture.h"

#include "com/WideString.h"
#include "control/vecdraft/Vecdraft.h"

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

// Number of symbols AddSymbol places on the first layer; both benchmarks then walk whatever the
// document's element list holds.
constexpr int kElements = 10000;

// Builds one control whose document gets kElements symbols, all on the layer at index 0, so the
// document must already have at least that layer.
struct Host {
    Host() {
        control = com::MakeObject<TVecdraft>();
        TCADViewData& document = control->Document();
        TLayer& layer = *document.GetLayers().GetItem(0);
        for (int i = 0; i < kElements; ++i)
            AddSymbol(document, layer, i);
    }
    com::ComPtr<TVecdraft> control;
};

// The function-local static is built on the first call, before any timed loop, and is then shared
// by both benchmarks, so filling the document is never part of the measured time.
Host& TheHost() {
    static Host host;
    return host;
}

void BM_HostReadsEveryElement(benchmark::State& state) {
    Host& host = TheHost();
    std::int64_t propertiesRead = 0;
    for (auto _ : state) {
        // Each round asks the control for a fresh collection and, through get_Items, a fresh
        // element wrapper per index.
        com::ComPtr<vecdraft::IElements> elements;
        host.control->get_Elements(elements.Put());
        std::int32_t count = 0;
        elements->get_Count(&count);
        for (std::int32_t i = 0; i < count; ++i) {
            com::ComPtr<vecdraft::IElement> element;
            elements->get_Items(i, element.Put());
            com::BString name;
            vecdraft::TxElementType kind{};
            vecdraft::TxCADPoint centre{};
            element->get_Name(&name);
            element->get_ElementType(&kind);
            element->get_Center(&centre);
            // DoNotOptimize keeps the compiler from dropping reads whose results are otherwise
            // unused.
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(centre);
            com::ComPtr<vecdraft::IProperties> properties;
            // An element whose call fails or yields no collection still had its name, kind and
            // centre read, but adds nothing to propertiesRead.
            if (element->get_Properties(properties.Put()) != com::S_OK || !properties)
                continue;
            std::int32_t n = 0;
            properties->get_Count(&n);
            for (std::int32_t p = 0; p < n; ++p) {
                com::BString key;
                com::Variant value;
                properties->get_Names(p, &key);
                // Each property costs a name read and then a lookup by that name, the same two
                // steps the engine loop takes with GetName and GetValue.
                properties->get_Values(key, &value);
                benchmark::DoNotOptimize(value);
                ++propertiesRead;
            }
        }
    }
    // Properties read per round: for example, 300,000 reads over 10 rounds gives 30,000.
    state.counters["properties"] =
        benchmark::Counter(static_cast<double>(propertiesRead) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostReadsEveryElement)->Unit(benchmark::kMillisecond);

void BM_EngineReadsEveryElement(benchmark::State& state) {
    Host& host = TheHost();
    std::int64_t propertiesRead = 0;
    for (auto _ : state) {
        for (const TElement* element : host.control->Document().GetElements().Items()) {
            // The UTF-8 name is converted to UTF-16, so this side also ends with a UTF-16 string,
            // as get_Name does.
            std::u16string name = com::Utf8ToUtf16(element->GetName());
            const std::uint8_t kind = element->GetKind();
            const TCADPoint centre = element->GetCenter();
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(kind);
            benchmark::DoNotOptimize(centre);
            // With argument 0 each element stops after name, kind and centre, so the counter stays
            // 0.
            if (state.range(0) == 0)
                continue;
            const TCustomProperties& properties = element->GetProperties();
            for (int p = 0; p < properties.GetCount(); ++p) {
                std::u16string key = com::Utf8ToUtf16(properties.GetName(p));
                com::Variant value = properties.GetValue(properties.GetName(p));
                benchmark::DoNotOptimize(key);
                benchmark::DoNotOptimize(value);
                ++propertiesRead;
            }
        }
    }
    state.counters["properties"] =
        benchmark::Counter(static_cast<double>(propertiesRead) / static_cast<double>(state.iterations()));
}
// Argument 0 times the reads without properties; argument 1 times them with properties.
BENCHMARK(BM_EngineReadsEveryElement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
