/*
 * Holds the one installed LibraryWindows pointer, borrowed and null until set, for its callers.
 */
#include "pricelib/core/LibraryWindows.h"

namespace {

LibraryWindows* gWindows = nullptr;

} // namespace

LibraryWindows* setLibraryWindows(LibraryWindows* windows)
{
    LibraryWindows* previous = gWindows;
    gWindows = windows;
    return previous;
}

LibraryWindows* libraryWindows()
{
    return gWindows;
}
