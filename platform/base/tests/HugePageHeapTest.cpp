#include "base/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zor {
namespace {

using TRange = std::pair<std::uintptr_t, std::uintptr_t>;

// The process's mappings the system marked for huge pages.
std::vector<TRange> AdvisedRanges() {
    std::ifstream smaps("/proc/self/smaps");
    std::vector<TRange> advised;
    TRange current{};
    std::string line;
    while (std::getline(smaps, line)) {
        if (line.starts_with("VmFlags:")) {
            if ((" " + line + " ").find(" hg ") != std::string::npos)
                advised.push_back(current);
            continue;
        }
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        if (fields >> std::hex >> start >> dash >> end && dash == '-')
            current = {start, end};
    }
    return advised;
}

// Blocks the size of a drawing's elements, more than a step of them: all but
// those at the seam of the steps lie in memory marked for huge pages, and
// keep what was written to them.
TEST(HugePageHeapTest, ARunOfSmallBlocksFillsAdvisedSteps) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "blocks come from another allocator than the heap's";
#endif
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no transparent huge pages";
    constexpr std::size_t kBlock = 200;
    THugePageHeap heap;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t i = 0; i < 3 * THugePageHeap::kStep / 2 / kBlock; ++i) {
        heap.Keep();
        blocks.emplace_back(new char[kBlock]);
        blocks.back()[0] = static_cast<char>(i);
        blocks.back()[kBlock - 1] = static_cast<char>(i >> 8);
    }
    const std::vector<TRange> advised = AdvisedRanges();
    std::size_t inside = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto at = reinterpret_cast<std::uintptr_t>(blocks[i].get());
        for (const auto& [start, end] : advised)
            if (at >= start && at + kBlock <= end) {
                ++inside;
                break;
            }
        ASSERT_EQ(blocks[i][0], static_cast<char>(i));
        ASSERT_EQ(blocks[i][kBlock - 1], static_cast<char>(i >> 8));
    }
    EXPECT_GT(inside, blocks.size() * 8 / 10);
}

} // namespace
} // namespace zor
