#ifndef HEXINIT_EMBEDDED_TEMPLATES_H
#define HEXINIT_EMBEDDED_TEMPLATES_H

// The templates of cmake/interface/ that the CMake functions render, built
// into hexinit-embed (by cmake/build/HexinitEmbedTemplates.cmake), so that
// both write their text from one place.

// The text of the template `name`, relative to cmake/interface/
// ("declared_array/header.h.in"), or a null pointer where there is none.
const char* embedded_template(const char* name);

#endif
