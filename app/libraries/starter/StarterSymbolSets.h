#pragma once

#include "starter/StarterSymbols.h"

#include <vector>

// The library's symbols by family, each in list order.
namespace zor::app::starter {

std::vector<TStarterSymbol> ValveSymbols();
std::vector<TStarterSymbol> ActuatorSymbols();
std::vector<TStarterSymbol> FlowAndPressureSymbols();
std::vector<TStarterSymbol> SupplySymbols();
std::vector<TStarterSymbol> LineSymbols();
std::vector<TStarterSymbol> FrameSymbols();

} // namespace zor::app::starter
