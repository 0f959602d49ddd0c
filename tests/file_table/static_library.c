/* A static library whose table its programs use. */
#include "tables/texts.h"

size_t static_library_texts(void);

size_t static_library_texts(void)
{
    return texts_count;
}
