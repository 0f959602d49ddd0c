/* The object library's own function: the number of its tables. */
#ifndef HEXINIT_FILE_TABLE_OBJECT_LIBRARY_H
#define HEXINIT_FILE_TABLE_OBJECT_LIBRARY_H

#ifdef __cplusplus
extern "C" {
#endif

int object_library_tables(void);

#ifdef __cplusplus
}
#endif

#endif
