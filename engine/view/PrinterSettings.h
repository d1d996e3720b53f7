#pragma once

#include <cstdint>
#include <string>

namespace zor {

// The settings of one print job that the host and the document choose: which
// printer, which paper, which way round and how many copies. Paper codes are
// the Windows ones that documents store.
struct TPrinterSettings {
    static constexpr std::int32_t kPaperA4 = 9;
    static constexpr std::int32_t kPaperA5 = 11;
    // A paper of its own size: paperWidth x paperLength.
    static constexpr std::int32_t kPaperUser = 256;

    enum TOrientation : std::int32_t {
        poPortrait = 1,
        poLandscape = 2
    };

    // UTF-8; informational when the settings are applied (they go to the
    // current printer).
    std::string printerName;
    std::int32_t paperSize = kPaperA4;
    // Tenths of a millimetre, portrait; used with kPaperUser.
    std::int32_t paperWidth = 2100;
    std::int32_t paperLength = 2970;
    TOrientation orientation = poPortrait;
    std::int32_t copies = 1;
    // UTF-8; not empty: this job is written to this PDF file instead of the
    // printer.
    std::string outputFile;

    bool operator==(const TPrinterSettings&) const = default;
};

} // namespace zor
