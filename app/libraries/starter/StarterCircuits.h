#pragma once

#include "starter/StarterSymbols.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace zor::app::starter {

class TStarterNames;

// A ready-made circuit: its class, its name (a key of the name table) and its
// data, an Elements record of the symbols and the connectors between their
// ports followed by the zero 24-byte drag point.
struct TStarterCircuit {
    std::int64_t classId;
    std::string nameKey;
    QByteArray data;
};

// The circuits, built from the given symbols, every port connected; each
// symbol carries its code and, with names, its English name. TStarterError
// for a circuit naming a symbol or port that does not exist.
std::vector<TStarterCircuit> StarterCircuits(const std::vector<TStarterSymbol>& symbols,
                                             const TStarterNames* names = nullptr);

} // namespace zor::app::starter
