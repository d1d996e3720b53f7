#pragma once

// Every geometry kind and the factory.
#include "model/geometry/CollectionGeometry.h"
#include "model/geometry/GeometryFactory.h"
#include "model/geometry/ImageGeometry.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/StyleGeometry.h"
#include "model/geometry/TextGeometry.h"
