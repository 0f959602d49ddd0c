/* The arrays that the C and the C++ program both declare from the .inc files
   of hexinit_add_array, each with the file it must hold, compiled once as C
   and once as C++. */
#ifndef HEXINIT_ROUNDTRIP_EMBEDDED_ARRAYS_H
#define HEXINIT_ROUNDTRIP_EMBEDDED_ARRAYS_H

#include <stddef.h>

/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
/* An empty list makes a zero-length array: an extension that gcc and clang
   accept, in C and C++, unless -Wpedantic is given. */
static const unsigned char empty[] =
#include "empty.inc"
;
static const unsigned char one_byte[] =
#include "one_byte.inc"
;
static const unsigned char thirteen_bytes[] =
#include "thirteen_bytes.inc"
;
static const unsigned char every_byte[] =
#include "every_byte.inc"
;
/* Its first byte is above 0x7f, as a JPEG file's is. */
static const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
static const unsigned char random_bytes[] =
#include "random.inc"
;
static const unsigned char generated[] =
#include "generated.inc"
;
/* Given by a call in a subfolder, from a file a rule there makes. */
static const unsigned char made_in_subfolder[] =
#include "made_in_subfolder.inc"
;
/* The same files through each route asked for by name. */
static const unsigned char empty_by_list[] =
#include "empty_list.inc"
;
static const unsigned char every_byte_by_list[] =
#include "every_byte_list.inc"
;
static const unsigned char jpeg_start_by_list[] =
#include "jpeg_start_list.inc"
;
#ifdef ROUNDTRIP_EMBED
static const unsigned char empty_by_embed[] =
#include "empty_embed.inc"
;
static const unsigned char every_byte_by_embed[] =
#include "every_byte_embed.inc"
;
static const unsigned char jpeg_start_by_embed[] =
#include "jpeg_start_embed.inc"
;
#endif
#ifdef ROUNDTRIP_TRIGRAPH_NAME
/* Named with a trigraph, spelled apart so that this line keeps it. */
static const unsigned char trigraph_named_by_embed[] =
#include "what?\
?=_embed.inc"
;
#endif
/* clang-format on */

struct embedded_array {
    const char* path;
    const unsigned char* bytes;
    size_t size;
};

static const struct embedded_array embedded_arrays[] = {
    {DATA_FOLDER "/empty.bin", empty, sizeof empty},
    {DATA_FOLDER "/one_byte.bin", one_byte, sizeof one_byte},
    {DATA_FOLDER "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes},
    {DATA_FOLDER "/every_byte.bin", every_byte, sizeof every_byte},
    {DATA_FOLDER "/jpeg_start.bin", jpeg_start, sizeof jpeg_start},
    {RANDOM_FILE, random_bytes, sizeof random_bytes},
    {GENERATED_FILE, generated, sizeof generated},
    {MADE_IN_SUBFOLDER, made_in_subfolder, sizeof made_in_subfolder},
    {DATA_FOLDER "/empty.bin", empty_by_list, sizeof empty_by_list},
    {DATA_FOLDER "/every_byte.bin", every_byte_by_list, sizeof every_byte_by_list},
    {DATA_FOLDER "/jpeg_start.bin", jpeg_start_by_list, sizeof jpeg_start_by_list},
#ifdef ROUNDTRIP_EMBED
    {DATA_FOLDER "/empty.bin", empty_by_embed, sizeof empty_by_embed},
    {DATA_FOLDER "/every_byte.bin", every_byte_by_embed, sizeof every_byte_by_embed},
    {DATA_FOLDER "/jpeg_start.bin", jpeg_start_by_embed, sizeof jpeg_start_by_embed},
#endif
#ifdef ROUNDTRIP_TRIGRAPH_NAME
    {DATA_FOLDER "/thirteen_bytes.bin", trigraph_named_by_embed, sizeof trigraph_named_by_embed},
#endif
};

#endif
