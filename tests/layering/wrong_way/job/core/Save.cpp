/*
 * Only forward-declares QSaveFile after its own header, and defines nothing.
 */
#include "job/core/Save.h"

class QSaveFile;
