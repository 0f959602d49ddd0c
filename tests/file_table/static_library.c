/* A static library whose tables its programs use. */
#include "static_library.h"

#include "none.h"
#include "tables/texts.h"

size_t static_library_texts(void)
{
    return texts_count + none_count;
}
