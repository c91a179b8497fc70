#include "job/core/Job.h"
#include "apps/Vrk5/forms/FormDialog.h"
