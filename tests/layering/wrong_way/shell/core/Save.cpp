/*
 * Forward-declares QSaveFile below its own header and defines nothing else.
 */
#include "shell/core/Save.h"

class QSaveFile;
