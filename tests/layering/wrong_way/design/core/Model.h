#pragma once
#include "platform/text/Cp932.h"
