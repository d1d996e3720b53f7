/*
 * Keeps the registration folder as a single string value; an absent value reads as an empty
 * string.
 */
#include "registration/RegPath.h"

namespace zor::app {

namespace {

constexpr const char* kKey = "reg";
constexpr const char* kValue = "reg";

} // namespace

std::string ReadRegPath(const com::UserRegistry& registry) {
    return registry.ReadString(kKey, kValue).value_or(std::string());
}

void WriteRegPath(std::string_view folder, com::UserRegistry registry) {
    registry.Write({{kKey, kValue, std::string(folder)}});
}

} // namespace zor::app
