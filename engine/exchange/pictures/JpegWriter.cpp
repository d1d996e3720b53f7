/*
 * Compresses a TDib into a baseline JPEG with the C JPEG library, whose output goes through a 256
 * KiB buffer into the caller's stream. WriteBitmapAsJpeg builds a TJpegJob, which wires up a
 * custom destination manager and an error manager that longjmps back into Compress. Compress
 * chooses the input colour space from the bit count, feeds one picture row at a time from the top,
 * and returns false on any library error. Fail then turns that result into an exception: the
 * stream's own exception if Drain kept one, otherwise a TSaveError carrying the library's message.
 */
#include "exchange/pictures/JpegWriter.h"

#include "exchange/files/SaveError.h"
#include "exchange/pictures/Dib.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace zor {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// The library reports errors by calling error_exit, which must not return:
// it jumps back to Compress, past the library's own frames only. Nothing
// between holds an object with a destructor.
struct TJpegErrors {
    // Must stay the first member: the library holds a pointer to it, and JumpOnError casts that
    // pointer back to the whole struct to reach jump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Installed in place of the library's exit; the longjmp makes the setjmp in Compress return 1.
[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

// The stream's failure is kept aside while the library unwinds.
struct TJpegDestination {
    // First member for the same reason: info->dest points here, and the callbacks cast it back to
    // reach stream, buffer and failure.
    jpeg_destination_mgr manager;
    io::Stream* stream;
    std::vector<JOCTET> buffer;
    std::exception_ptr failure;
};

// Writes the first count bytes of the buffer and resets it to empty. A stream exception is caught
// and kept rather than thrown, because it must not pass through the library's C frames.
bool Drain(j_compress_ptr info, std::size_t count) {
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    try {
        destination->stream->Write(destination->buffer.data(), count);
    } catch (...) {
        destination->failure = std::current_exception();
        return false;
    }
    destination->manager.next_output_byte = destination->buffer.data();
    destination->manager.free_in_buffer = destination->buffer.size();
    return true;
}

void InitDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer.data();
    destination->manager.free_in_buffer = destination->buffer.size();
}

// Called when the buffer is full, so the whole buffer is written. On failure, ERREXIT ends in
// JumpOnError and this call never returns.
boolean EmptyBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    if (!Drain(info, destination->buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    return TRUE;
}

// Flushes only what was filled: with 10 of the 262144 bytes still free, 262134 bytes go out.
void TermDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    if (!Drain(info, destination->buffer.size() - destination->manager.free_in_buffer))
        ERREXIT(info, JERR_FILE_WRITE);
}

class TJpegJob {
public:
    TJpegJob(io::Stream& stream, const TDib& bitmap) : bitmap_(bitmap) {
        destination_.manager.init_destination = InitDestination;
        destination_.manager.empty_output_buffer = EmptyBuffer;
        destination_.manager.term_destination = TermDestination;
        destination_.stream = &stream;
        destination_.buffer.resize(kBufferSize);
        // 32 and 24 bits go in as they lie; other depths through a row of red, green, blue.
        if (bitmap.BitCount() != 32 && bitmap.BitCount() != 24)
            row_.resize(3 * static_cast<std::size_t>(bitmap.Width()));
    }
    ~TJpegJob() {
        // created_ guards the destroy call: an error before jpeg_create_compress finished leaves
        // nothing to destroy.
        if (created_)
            jpeg_destroy_compress(&info_);
    }
    TJpegJob(const TJpegJob&) = delete;
    TJpegJob& operator=(const TJpegJob&) = delete;

    // False when the library failed; Error says why.
    bool Compress(int quality) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = JumpOnError;
        // Returns 0 when first called and 1 when JumpOnError jumps here. The error manager is set
        // before create, so errors during creation land here too.
        if (setjmp(errors_.jump))
            return false;
        jpeg_create_compress(&info_);
        created_ = true;
        info_.dest = &destination_.manager;
        info_.image_width = static_cast<JDIMENSION>(bitmap_.Width());
        info_.image_height = static_cast<JDIMENSION>(bitmap_.Height());
        switch (bitmap_.BitCount()) {
        case 32:
            info_.in_color_space = JCS_EXT_BGRX;
            info_.input_components = 4;
            break;
        case 24:
            info_.in_color_space = JCS_EXT_BGR;
            info_.input_components = 3;
            break;
        default:
            info_.in_color_space = JCS_RGB;
            info_.input_components = 3;
            break;
        }
        jpeg_set_defaults(&info_);
        // An out-of-range quality is clamped, so 0 becomes 1 and 150 becomes 100. TRUE keeps the
        // quantization steps within baseline limits.
        jpeg_set_quality(&info_, std::clamp(quality, 1, 100), TRUE);
        // Luminance sampled 2 x 2 against chroma at 1 x 1 gives 4:2:0 chroma.
        info_.comp_info[0].h_samp_factor = 2;
        info_.comp_info[0].v_samp_factor = 2;
        for (int c = 1; c < 3; ++c)
            info_.comp_info[c].h_samp_factor = info_.comp_info[c].v_samp_factor = 1;
        info_.density_unit = 1; // per inch
        info_.X_density = info_.Y_density = 96;
        jpeg_start_compress(&info_, TRUE);
        // next_scanline counts rows from the top, as Row(y) does, so a bottom-up bitmap still
        // comes out upright.
        while (info_.next_scanline < info_.image_height) {
            const int y = static_cast<int>(info_.next_scanline);
            JSAMPROW row;
            if (row_.empty()) {
                row = const_cast<JSAMPROW>(bitmap_.Row(y)); // the library only reads it
            } else {
                DibRowToRgb(bitmap_, y, row_.data());
                row = row_.data();
            }
            jpeg_write_scanlines(&info_, &row, 1);
        }
        jpeg_finish_compress(&info_);
        return true;
    }

    [[noreturn]] void Fail() {
        // The stream's exception comes first, so callers see the stream's own error type rather
        // than a TSaveError about a failed write.
        if (destination_.failure)
            std::rethrow_exception(destination_.failure);
        char message[JMSG_LENGTH_MAX] = {};
        (*errors_.manager.format_message)(reinterpret_cast<j_common_ptr>(&info_), message);
        throw TSaveError(std::string("Cannot write the JPEG picture: ") + message);
    }

private:
    const TDib& bitmap_;
    jpeg_compress_struct info_{};
    TJpegErrors errors_{};
    TJpegDestination destination_{};
    std::vector<JSAMPLE> row_;
    bool created_ = false;
};

} // namespace

void WriteBitmapAsJpeg(io::Stream& stream, const TDib& bitmap, int quality) {
    TJpegJob job(stream, bitmap);
    if (!job.Compress(quality))
        job.Fail();
}

} // namespace zor
