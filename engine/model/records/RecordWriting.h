#pragma once

#include "io/MemoryStream.h"

#include <exception>
#include <new>

namespace zor {

// A memory stream lent for the life of the object; freed streams are kept
// for reuse, so writing many records does not allocate for every part.
class TScratchStream {
public:
    TScratchStream();
    ~TScratchStream();
    TScratchStream(const TScratchStream&) = delete;
    TScratchStream& operator=(const TScratchStream&) = delete;

    io::MemoryStream& Get() { return *stream_; }

private:
    io::MemoryStream* stream_;
};

// Writes one part of a record that has no length of its own. The part goes
// to memory first: when it cannot be written for a reason of its content (a
// value the record cannot carry), fallback writes the part's default instead,
// so the record never stops halfway. Failures of the target stream and
// exhausted memory propagate.
template <class Write, class Fallback>
void WriteOrDefault(io::Stream& stream, Write&& write, Fallback&& fallback) {
    TScratchStream scratch;
    bool written = false;
    try {
        write(scratch.Get());
        written = true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
    }
    if (written) {
        const auto& bytes = scratch.Get().Bytes();
        stream.Write(bytes.data(), bytes.size());
    } else {
        fallback(stream);
    }
}

} // namespace zor
