#pragma once

#include "ole/CompoundFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor::ole {

class CompoundFileReader;

// Class id of package objects, {0003000C-0000-0000-C000-000000000046}.
inline constexpr ClassId kPackageClassId{0x0C, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr std::u16string_view kOle10NativeName = u"\x01"
                                                        u"Ole10Native";
inline constexpr std::u16string_view kCompObjName = u"\x01"
                                                    u"CompObj";
inline constexpr std::u16string_view kOleStreamName = u"\x01"
                                                      u"Ole";

struct PackageContents {
    // Shown to the user. It came from outside: never use it as a path.
    std::string label;
    std::vector<std::uint8_t> data;
};

// Compound file of a package object carrying data under label, in the form other
// programs expect: native data, component object and OLE streams. The label is
// also written where the format keeps file paths, so no local path leaves the
// machine. Throws std::invalid_argument for a label with a zero byte or data
// beyond the format's 32-bit sizes.
std::vector<std::uint8_t> BuildPackageObject(const std::string& label, const std::vector<std::uint8_t>& data);

// Label and data of a package object. Throws OleError when the file is not a
// package object or its native data is damaged.
PackageContents ReadPackageObject(const CompoundFileReader& file);

} // namespace zor::ole
