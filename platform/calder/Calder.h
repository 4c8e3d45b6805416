// The SEED functions of the program, over Botan's SEED block cipher.
#pragma once

#include "CalderResult.h"
#include "CalderSettings.h"
#include "InstallKey.h"
#include "SeedByIdentifier.h"
#include "SeedKey.h"
#include "SeedStr.h"
