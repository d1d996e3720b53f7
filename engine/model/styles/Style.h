#pragma once

#include "model/styles/LineStyleProperties.h"

#include <cstdint>
#include <memory>

namespace zor {

// Kind bytes of the style record.
inline constexpr std::uint8_t LineStyleKind = 1;
inline constexpr std::uint8_t AreaStyleKind = 2;
inline constexpr std::uint8_t ComplexStyleKind = 3;
inline constexpr std::uint8_t TextStyleKind = 4;

// How an element or a style geometry is drawn. A style owns its property
// objects and passes on their change notices: OnChange is called with the
// property object that changed as sender. Not copyable (the hooks point at
// this style); use Assign and Clone.
class TStyle {
public:
    TStyle();
    virtual ~TStyle() = default;
    TStyle(const TStyle&) = delete;
    TStyle& operator=(const TStyle&) = delete;

    TStyleChangeEvent OnChange;

    TLineStyleProperties& GetLineProperties() { return lineProperties_; }
    const TLineStyleProperties& GetLineProperties() const { return lineProperties_; }

    // A new default style of the same kind.
    virtual std::unique_ptr<TStyle> NewStyle() const = 0;
    // The kind's own property records, after the line properties.
    virtual void WriteProperties(io::Stream& stream) const = 0;
    virtual void ReadProperties(io::Stream& stream) = 0;
    virtual std::uint8_t StyleType() const = 0;

    // Copies a style of the same kind; a style of another kind changes nothing.
    void Assign(const TStyle& source);
    std::unique_ptr<TStyle> Clone() const;

protected:
    // Copies the kind's own property records from a style of the same kind.
    virtual void AssignProperties(const TStyle& source) = 0;
    // Routes an owned property object's notices to this style's OnChange.
    void Hook(TStyleProperties& properties);

private:
    TLineStyleProperties lineProperties_;
};

} // namespace zor
