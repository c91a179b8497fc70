#pragma once

// The option records moved beside the headless design-document reports.
#include "report/design/VrkPrtParam.h"
