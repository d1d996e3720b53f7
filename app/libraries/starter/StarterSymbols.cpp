/*
 * Gathers the symbols of every family into one list, in a fixed family order, each family keeping
 * its own order of rows.
 */
#include "starter/StarterSymbols.h"

#include "starter/StarterSymbolSets.h"

namespace zor::app::starter {

std::vector<TStarterSymbol> StarterSymbols() {
    std::vector<TStarterSymbol> symbols;
    for (auto family : {ActuatorSymbols, ValveSymbols, FlowAndPressureSymbols, SupplySymbols, LineSymbols, FrameSymbols})
        for (TStarterSymbol& symbol : family())
            symbols.push_back(std::move(symbol));
    return symbols;
}

} // namespace zor::app::starter
