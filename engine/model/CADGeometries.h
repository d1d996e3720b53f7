#pragma once

// Every geometry kind and the factory.
#include "model/CollectionGeometry.h"
#include "model/GeometryFactory.h"
#include "model/ImageGeometry.h"
#include "model/SimpleGeometry.h"
#include "model/StyleGeometry.h"
#include "model/TextGeometry.h"
