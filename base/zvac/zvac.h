// The whole base library.
#pragma once

#include "zvac/ZvException.h"
#include "zvac/containers/ZvList.h"
#include "zvac/containers/zvVector.h"
#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvFindFile.h"
#include "zvac/files/ZvLogFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvStream.h"
#include "zvac/texts/ZvString.h"

namespace zvac {}  // namespace zvac
