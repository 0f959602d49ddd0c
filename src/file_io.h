#ifndef HEXINIT_FILE_IO_H
#define HEXINIT_FILE_IO_H

// The few operating-system file services the program needs, over plain file
// descriptors. Failing calls return -1 (or false) and leave the reason in errno.

#include <cstddef>
#include <cstdint>
#include <optional>

// Whether text on this system ends its lines with CR LF. The program then
// writes its output in binary mode and puts in the carriage returns itself,
// in bulk: the C runtime's text mode would write in pieces of a few kilobytes.
#ifdef _WIN32
constexpr bool lines_end_with_crlf = true;
#else
constexpr bool lines_end_with_crlf = false;
#endif

// Opens a file for reading raw bytes. A directory is refused with EISDIR.
int open_input_file(const char* path);

// Opens a file for writing (in binary mode), creating it if it does not
// exist, but does not empty it yet: truncate_output_file does that once the
// file is known not to be the input. Only files with something to empty are.
int open_output_file(const char* path);
bool truncate_output_file(int fd);

// Standard input switched to raw bytes, and standard output to binary mode,
// as descriptors; -1 with EBADF when the stream is closed.
int standard_input();
int standard_output();

// Reads or writes up to `size` bytes, retrying interrupted calls.
long read_some(int fd, char* buffer, std::size_t size);
long write_some(int fd, const char* buffer, std::size_t size);

// How many bytes a read can return at once without waiting, or 0 if unknown.
long bytes_ready(int fd);

// The size of a regular file; nothing for other kinds of file.
std::optional<std::uint64_t> regular_file_size(int fd);

// Readies an output for large writes and returns the most that one write
// should hand it, or 0 for no limit. A pipe is grown to 1 MiB where the
// system allows, and otherwise kept as it is: a write is then no larger than
// its capacity.
std::size_t prepare_output(int fd);

// True when both descriptors are the same file and writing to one would
// change what is read from the other (every kind of file but a character
// device such as a terminal or the null device).
bool same_file(int first, int second);

bool close_file(int fd);

#endif
