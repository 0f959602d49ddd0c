#ifndef HEXINIT_SYSTEM_FILES_H
#define HEXINIT_SYSTEM_FILES_H

// The few operating-system file services the program needs, over plain file
// descriptors, each system's in a file of its own (system_files_posix.cpp,
// system_files_windows.cpp). Names are bytes as given; on Windows WTF-8 (see
// wtf8.h). Failing calls return -1 (or false, or nothing) and leave the
// reason in errno.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Whether text on this system ends its lines with CR LF. The program then
// writes its output in binary mode and the line encoders write the CR LF
// themselves: the C runtime's text mode would write in pieces of a few
// kilobytes.
#ifdef _WIN32
constexpr bool lines_end_with_crlf = true;
#else
constexpr bool lines_end_with_crlf = false;
#endif

// The reason for a failure in words: the C library's for an errno value,
// and on Windows the system's own for a system error that has no errno (an
// invalid file name, for one).
std::string error_text(int error);

// Opens a file for reading raw bytes.
int open_input_file(const char* path);

// Opens the file that a named output already is, for writing (in binary
// mode), neither creating nor emptying it: -1 with ENOENT where there is none.
int open_existing_output(const char* path);

// Opens a named output in place, creating it where there is none.
int create_output_file(const char* path);

// Standard input switched to raw bytes, and standard output to binary mode,
// as descriptors; -1 with EBADF when the stream is closed.
int standard_input();
int standard_output();

// Another descriptor (in binary mode) for the open file `fd`: the two share
// its offset.
int duplicate_descriptor(int fd);

enum class file_kind { regular, directory, pipe, character_device, other };

// Which file a descriptor is open on: the same identity is the same file.
// Where the volume is not known, the same number is taken for the same file:
// better to refuse a run than to write over its input.
struct file_identity {
    std::uint64_t volume;
    std::uint64_t index;
    bool volume_known = true;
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
    // When a regular file's data last changed, and when anything of it last
    // changed, its data or its times (the change time, which on Linux no
    // program can set back), in the system's own units (only ever compared
    // for equality): 0 for other kinds.
    std::uint64_t modified = 0;
    std::uint64_t changed = 0;
};

std::optional<file_facts> describe_file(int fd);

// The same of the file that `path` names, its links followed, without
// opening it: a socket has a name that cannot be opened. On Windows, where
// every file that can be named opens, nothing, with ENOENT.
std::optional<file_facts> describe_named_file(const char* path);

// True when both are the same file and writing to one would change what is
// read from the other (every kind of file but a character device such as a
// terminal or the null device).
bool same_file(const file_facts& first, const file_facts& second);

// Whether the regular file open as `fd` was written, grown or cut since
// `opened` described it: its size, modification time or change time
// differ (the change time tells of a writer that put the modification time
// back, as archivers do; the size, of a change that a coarse clock's times
// do not), or it cannot be described again, and so is not known to be
// unchanged. False for other kinds of file, which are read as they come.
bool changed_since(int fd, const file_facts& opened);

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

// Moves the file offset of `fd` back to the start of the file.
bool rewind_file(int fd);

// What replacing a named output takes (see output_file.h).

// The folder part of `file`, with its last separator: empty for a name in
// the working folder. On Windows a backslash and a drive's colon end a
// folder too.
std::string folder_of(const std::string& file);

// The file that `path` leads to once its symbolic links are followed, named
// so that its folder can be found: where a new file to replace it must go.
std::string followed_links(const char* path);

// False where another program holds `file` so that it cannot be replaced
// while it does (on Windows, open without sharing its deletion).
bool others_let_it_be_replaced(const std::string& file);

// New files for writing, which get the permission bits of the file they are
// to replace (`replaced`, or those of a new file where there is none), and
// its owner and group where the system allows.

// Makes a file without a name in `folder`, where the system can (Linux's
// O_TMPFILE, with /proc to name it by): its descriptor, and in
// `second_descriptor` another that stays open to give it a name by, or to
// read it back by. Both read as well as write.
int make_unnamed_file(const std::string& folder, const file_facts* replaced, int& second_descriptor);

// Makes the new file `name`, failing with EEXIST where one is there. On
// Windows it is marked to be deleted once closed, so that a process ended in
// any way, killed too, leaves nothing of it.
int make_named_file(const std::string& name, const file_facts* replaced);

// Closes a file that make_named_file made, keeping it where `keep` (its mark
// cleared first), else leaving it to be removed.
bool close_named_file(int fd, bool keep);

// Gives the file open as `fd`, which has no name, the name `name`: EEXIST
// where a file has it.
bool link_unnamed_file(int fd, const std::string& name);

// Puts the file `from` in the place of `to`, which is a file when
// `over_a_file`, in one step that no reader sees half done.
bool replace_file(const std::string& from, const std::string& to, bool over_a_file);

void remove_file(const std::string& path);
bool truncate_to_nothing(int fd);
void empty_file(const std::string& path);

// A number that differs from one running process to the next.
unsigned long long process_number();

#endif
