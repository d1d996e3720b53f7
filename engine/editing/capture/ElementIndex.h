#pragma once

// The index lives with the document, so that painting and capture share one.
#include "model/document/ElementIndex.h"
