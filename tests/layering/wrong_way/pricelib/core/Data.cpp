#include "pricelib/ui/Helper.h"
