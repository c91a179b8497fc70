#include "report/gui/Page.h"

#include "platform/gui/Beep.h"
#include "report/ui/Preview.h"

#include <QPainter>
#include <QPrinter>
#include <QtWidgets/QWidget>
