#include "model/records/RecordWriting.h"

#include <memory>
#include <vector>

namespace zor {

namespace {

// Streams that grew larger than this are not kept once given back.
constexpr std::size_t kMaxKeptScratch = 1 << 20;

std::vector<std::unique_ptr<io::MemoryStream>>& FreeScratch() {
    thread_local std::vector<std::unique_ptr<io::MemoryStream>> free;
    return free;
}

} // namespace

TScratchStream::TScratchStream() {
    auto& free = FreeScratch();
    if (free.empty()) {
        stream_ = new io::MemoryStream;
    } else {
        stream_ = free.back().release();
        free.pop_back();
    }
}

TScratchStream::~TScratchStream() {
    std::unique_ptr<io::MemoryStream> stream(stream_);
    if (stream->Bytes().capacity() > kMaxKeptScratch)
        return;
    stream->Clear();
    try {
        FreeScratch().push_back(std::move(stream));
    } catch (...) {
        // Not kept: the stream is freed with the pointer.
    }
}

} // namespace zor
