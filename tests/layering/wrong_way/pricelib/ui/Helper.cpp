#include "pricelib/core/Data.h"
#include "base/ui/Grid.h"
#include <QWidget>
