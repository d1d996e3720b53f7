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

// Writes one part of a record that has no length of its own. When the part
// cannot be written for a reason of its content (a value the record cannot
// carry), fallback writes the part's default instead, so the record never
// stops halfway. Failures of the stream (the io::StreamError family) and
// exhausted memory propagate.
//
// At the stream's end the part goes straight to the stream, and a failed
// part is cut off again before its default is written; elsewhere it goes to
// memory first, so that the bytes it would overwrite stay as they were.
template <class Write, class Fallback>
void WriteOrDefault(io::Stream& stream, Write&& write, Fallback&& fallback) {
    if (stream.AtEnd()) {
        const std::int64_t start = stream.Position();
        try {
            write(stream);
            return;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const io::StreamError&) {
            throw;
        } catch (const std::exception&) {
        }
        stream.SetSize(start);
        stream.Seek(start);
        fallback(stream);
        return;
    }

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
        stream.WriteBuffer(bytes.data(), bytes.size());
    } else {
        fallback(stream);
    }
}

} // namespace zor
