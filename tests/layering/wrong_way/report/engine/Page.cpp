#include "report/engine/Page.h"

#include "platform/gui/Beep.h"
#include "report/engine_ui/Preview.h"

#include <QPainter>
#include <QPrinter>
#include <QtWidgets/QWidget>
