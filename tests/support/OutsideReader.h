#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace zor::test {

// The reader the project checks its DXF files with; tests skip without it.
inline bool HaveDXFChecker() {
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// What the checker says of a file, one line a fact: "errors N", "fixes N",
// "entity TYPE", "layer NAME", "text TEXT" (its \U+XXXX escapes decoded as
// the checker's own decoder reads them).
inline std::string CheckDXF(const std::string& path) {
    static const char* script = R"PY(
import sys
import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
for entity in doc.modelspace():
    print("entity", entity.dxftype())
    if entity.dxftype() == "TEXT":
        print("text", decode_dxf_unicode(entity.dxf.text))
for layer in doc.layers:
    print("layer", layer.dxf.name)
)PY";
    const std::string command = "/usr/bin/python3 -c '" + std::string(script) + "' '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        output += buffer.data();
    return output;
}

} // namespace zor::test
