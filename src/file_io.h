#ifndef HEXINIT_FILE_IO_H
#define HEXINIT_FILE_IO_H

// The few operating-system file services the program needs, over plain file
// descriptors. Failing calls return -1 (or false) and leave the reason in errno.

#include <cstddef>

// Opens a file for reading raw bytes. A directory is refused with EISDIR.
int open_input_file(const char* path);

// Opens a file for writing text, creating it if it does not exist, but does
// not empty it yet: empty_output_file does that once the file is known not to
// be the input.
int open_output_file(const char* path);
bool empty_output_file(int fd);

// Standard input switched to raw bytes, and standard output, as descriptors;
// -1 with EBADF when the stream is closed.
int standard_input();
int standard_output();

// Reads or writes up to `size` bytes, retrying interrupted calls.
long read_some(int fd, char* buffer, std::size_t size);
long write_some(int fd, const char* buffer, std::size_t size);

// How many bytes a read can return at once without waiting, or 0 if unknown.
long bytes_ready(int fd);

// True when both descriptors are the same file and writing to one would
// change what is read from the other (every kind of file but a character
// device such as a terminal or the null device).
bool same_file(int first, int second);

bool close_file(int fd);

#endif
