/*
 * Declares the plainest style kind: its line properties belong to the base TStyle, so it adds no
 * stream bytes and nothing to assign.
 */
#pragma once

#include "model/styles/Style.h"

namespace zor {

// Kind 1: line properties only.
class TLineStyle : public TStyle {
public:
    std::unique_ptr<TStyle> NewStyle() const override;
    void WriteProperties(io::Stream&) const override {}
    void ReadProperties(io::Stream&) override {}
    std::uint8_t StyleType() const override { return LineStyleKind; }

protected:
    void AssignProperties(const TStyle&) override {}
};

} // namespace zor
