#pragma once

#include "io/Stream.h"

#include <cstdint>
#include <functional>

namespace zor {

class TStyleProperties;

// White as styles keep colours (0x00BBGGRR), which is also how the painter
// takes them.
inline constexpr std::int32_t kWhite = 0xFFFFFF;

// Change notice of property objects and styles; the sender is the property
// object that changed.
using TStyleChangeEvent = std::function<void(TStyleProperties* sender)>;

// Base of the property records a style owns. Not copyable: the owning style
// hooks OnChange with itself, so a copy would notify the wrong owner; use the
// derived classes' Assign and Clone.
class TStyleProperties {
public:
    TStyleProperties() = default;
    virtual ~TStyleProperties() = default;
    TStyleProperties(const TStyleProperties&) = delete;
    TStyleProperties& operator=(const TStyleProperties&) = delete;

    TStyleChangeEvent OnChange;

    virtual void SaveToStream(io::Stream& stream) const = 0;
    virtual void LoadFromStream(io::Stream& stream) = 0;

protected:
    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    // Stores the value; notifies only when it differs.
    template <class T>
    void SetField(T& field, T value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
};

} // namespace zor
