#pragma once

#include "typelib/VecdraftControl.h"

#include <QString>

#include <filesystem>

namespace zor::app::walk {

// Each parts list of the drawing, as its CSV export shows it, against the
// drawing's elements: one row for each element that can be a part and is
// listed, and in the code column exactly their codes. Answers the first
// difference, or empty.
QString CheckPartsLists(vecdraft::IVecdraft& control, const std::filesystem::path& scratch);

} // namespace zor::app::walk
