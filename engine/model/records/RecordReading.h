#pragma once

#include "io/Stream.h"

#include <string>

namespace zor {

// Runs read; a record that ends early (or any other stream failure that is
// not already a damaged-record error) becomes a damaged-record error naming
// the record.
template <class Read>
decltype(auto) ReadOrDamaged(const char* record, Read&& read) {
    try {
        return read();
    } catch (const io::DamagedRecordError&) {
        throw;
    } catch (const io::StreamError& e) {
        throw io::DamagedRecordError(std::string("Damaged ") + record + ": " + e.what());
    }
}

} // namespace zor
