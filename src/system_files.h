#ifndef HEXINIT_SYSTEM_FILES_H
#define HEXINIT_SYSTEM_FILES_H

// The few operating-system file services the program needs, over plain file
// descriptors. Failing calls return -1 (or false, or nothing) and leave the
// reason in errno.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Whether text on this system ends its lines with CR LF. The program then
// writes its output in binary mode and puts in the carriage returns itself,
// in bulk: the C runtime's text mode would write in pieces of a few kilobytes.
#ifdef _WIN32
constexpr bool lines_end_with_crlf = true;
#else
constexpr bool lines_end_with_crlf = false;
#endif

// The characters of the arguments that the program's entry takes: on
// Windows those of UTF-16, as the system holds them (its entry is wmain).
#ifdef _WIN32
using argument_char = wchar_t;
#else
using argument_char = char;
#endif

// The program's arguments, entry 0 the name it was started by. On Windows
// they are kept in WTF-8 (see wtf8.h), in which the functions below take
// names; elsewhere they are the bytes as given.
std::vector<std::string> program_arguments(int argc, argument_char* argv[]);

// Writes text to standard output or standard error. On Windows a console is
// written through its wide output, so that every name shows as typed; a file
// or a pipe is given the UTF-8, in text mode (CR LF).
bool write_text(std::FILE* stream, const std::string& text);

// Opens a file for reading raw bytes.
int open_input_file(const char* path);

// Opens the file that a named output already is, for writing (in binary
// mode), neither creating nor emptying it: -1 with ENOENT where there is none.
int open_existing_output(const char* path);

// Standard input switched to raw bytes, and standard output to binary mode,
// as descriptors; -1 with EBADF when the stream is closed.
int standard_input();
int standard_output();

enum class file_kind { regular, directory, pipe, character_device, other };

// Which file a descriptor is open on: the same identity is the same file.
struct file_identity {
    std::uint64_t volume;
    std::uint64_t index;
};

struct file_owner {
    std::uint64_t user;
    std::uint64_t group;
};

// What the program needs to know of an open file, from one look at it.
struct file_facts {
    file_kind kind = file_kind::other;
    // The size of a regular file; 0 for other kinds, and for a regular file
    // that reports none (as those under /proc).
    std::uint64_t size = 0;
    // Where the system tells (on Windows, for disk files only).
    std::optional<file_identity> identity;
    // The permission bits and the owner, where the system has them (not on
    // Windows): a file that replaces this one is given them.
    unsigned permissions = 0;
    std::optional<file_owner> owner;
};

std::optional<file_facts> describe_file(int fd);

// True when both are the same file and writing to one would change what is
// read from the other (every kind of file but a character device such as a
// terminal or the null device).
bool same_file(const file_facts& first, const file_facts& second);

// A named output as the conversion writes it. A regular file, or one not made
// yet, is written as a new file beside it, which takes its place once the
// text is whole: no reader ever finds part of a list there. Any other output
// (a FIFO, a device, standard output under another name), and one beside
// which no file can be made, is written in place. Standard output is one
// written in place and not emptied.
struct output_file {
    int fd = -1;
    file_facts facts;       // of the file written
    std::string temporary;  // the new file, or empty when written in place
    int link_from = -1;     // or a second descriptor of the new file, which has no name
    std::string replaced;   // the output, its symbolic links followed
    bool replaces_a_file = false;      // the output existed when the new file was made
    bool empty_after_failure = false;  // a named regular file written in place
};

// Readies the named output for the text, from `output` holding its existing
// file (fd -1 where there is none), which this takes over. A regular file
// written in place is emptied, if it has anything in it. False, with errno,
// when the output can neither be made nor opened, or cannot be emptied.
bool open_output_file(const char* path, output_file& output);

// Closes the output and, when the conversion was `whole`, puts the new file in
// the output's place; otherwise removes it, or empties a named regular file
// written in place. False, with errno, when closing or the replacing fails:
// the new file is then removed, and the old output left as it was.
bool finish_output_file(output_file& output, bool whole);

// Readies an output for large writes and returns the most that one write
// should hand it, or 0 for no limit. A pipe is grown to 1 MiB where the
// system allows, and otherwise kept as it is: a write is then no larger than
// its capacity.
std::size_t prepare_output(int fd, const file_facts& output);

// Reads or writes up to `size` bytes, retrying interrupted calls.
long read_some(int fd, char* buffer, std::size_t size);
long write_some(int fd, const char* buffer, std::size_t size);

// How many bytes a read can return at once without waiting, or 0 if unknown.
long bytes_ready(int fd);

bool close_file(int fd);

#endif
