#pragma once

#include "dragdrop/FormatEtc.h"

#include <string_view>

namespace zor::dragdrop {

// The formats in which drawing elements travel on the clipboard and in drags.
inline constexpr std::string_view kElementsFormatName = "ZOR CAD Elements";
inline constexpr std::string_view kTempletFormatName = "ZOR CAD Templet Element";
inline constexpr std::string_view kElementPropertyFormatName = "ZOR CAD Element Property";

inline constexpr std::string_view kElementsMime = "application/x-zor-cad-elements";
inline constexpr std::string_view kTempletMime = "application/x-zor-cad-templet-element";
inline constexpr std::string_view kElementPropertyMime = "application/x-zor-cad-element-property";

// Their ids in this process: the registry's first three, in the order above.
ClipFormat CFElements();
ClipFormat CFTempletElement();
ClipFormat CFElementProperty(); // registered only: nothing offers or reads it

// Content aspect, no index, a memory block.
FormatEtc InitElementsFormatEtc();
FormatEtc InitTempletFormatEtc();

} // namespace zor::dragdrop
