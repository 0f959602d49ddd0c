// A static library whose tables its programs use, compiled as C++.
#include "static_library.h"

#include "none.h"
#include "tables/texts.h"

size_t static_library_texts()
{
    return texts_count + none_count;
}
