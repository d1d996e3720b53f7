#pragma once

#include "skin/ModalRunner.h"
