#include "shell/core/Job.h"
#include "shell/forms/FormDialog.h"
