#include "pricelib/Data.h"
#include "shell/kit/Grid.h"
#include <QWidget>
