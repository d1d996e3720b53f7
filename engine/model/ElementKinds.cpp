#include "model/ElementFactory.h"

namespace zor {

void RegisterElementKinds(TElementFactory& /*factory*/) {}

} // namespace zor
