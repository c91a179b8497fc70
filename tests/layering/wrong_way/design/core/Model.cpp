#include "design/core/Model.h"
#include "design/ui/Window.h"
#include "pricelib/core/CSekou.h"
#include "job/core/Job.h"

#include <QColor>
#include <QString>
#include <QtWidgets/QWidget>
