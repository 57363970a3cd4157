// The whole base library.
#pragma once

#include "zvac/ZvException.h"
#include "zvac/ZvFile.h"
#include "zvac/ZvFindFile.h"
#include "zvac/ZvList.h"
#include "zvac/ZvLogFile.h"
#include "zvac/ZvPath.h"
#include "zvac/ZvStream.h"
#include "zvac/ZvString.h"
#include "zvac/zvVector.h"

namespace zvac {}  // namespace zvac
