// Stands in front of libjpeg-turbo's jpeglib.h in the MinGW build only.
//
// JUCE includes <jpeglib.h> inside its own namespace and then names that namespace's
// `boolean`. On Windows libjpeg's jconfig.h skips its typedef once <windows.h> (rpcndr.h)
// has declared a global `boolean`, which leaves the namespace without one. Declaring the
// same type here (unsigned char, as the Windows build of the library itself uses) keeps
// the layout of the library's structs and puts the name where JUCE looks for it.
#ifndef AURELLE_MINGW_JPEGLIB_WRAPPER
#define AURELLE_MINGW_JPEGLIB_WRAPPER

typedef unsigned char boolean;
#include_next <jpeglib.h>

#endif
