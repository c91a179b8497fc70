#include "design/Model.h"
#include "design_ui/Window.h"
#include "pricelib/CSekou.h"
#include "shell/core/Job.h"

#include <QColor>
#include <QString>
#include <QtWidgets/QWidget>
