#include "output_file.h"

#include "stop_cleanup.h"

#include <cerrno>
#include <chrono>
#include <vector>

namespace {

// How many names a new file beside the output may try before giving up.
constexpr int names_to_try = 100;

// A name for a new file beside `file`, in its folder: hidden, short, so that
// it fits wherever the output's own name does, whatever its length, and with
// six characters that differ from one process and one try to the next.
std::string name_beside(const std::string& file, int attempt)
{
    const auto time = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long value =
        process_number() * 0x9e3779b97f4a7c15ULL + time + static_cast<unsigned long long>(attempt);
    value ^= value >> 31;
    std::string name = folder_of(file) + ".hexinit.";
    for (int i = 0; i < 6; ++i, value /= 36)
        name += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
    return name;
}

// Makes a new file beside `file` under a name of its own (in `name`), which
// a stop removes: its descriptor, or -1.
int make_file_beside(const std::string& file, const file_facts* replaced, std::string& name)
{
    for (int attempt = 0; attempt < names_to_try; ++attempt) {
        name = name_beside(file, attempt);
        // Named before it is made, so that no stop finds it made but not
        // named; a name that another file has is forgotten again.
        if (!remove_if_stopped(name))
            return -1;
        const int fd = make_named_file(name, replaced);
        if (fd >= 0)
            return fd;
        disarm_stop_cleanup();
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Gives the file open as `fd`, which has no name, the name `name`. A file
// that has the name (the output it replaces, or one that another run made
// meanwhile) is replaced: the new file is linked under a name beside it,
// which then takes its place. That name is removed if the program is
// stopped before.
bool link_file(int fd, const std::string& name, bool over_a_file)
{
    if (!over_a_file && link_unnamed_file(fd, name))
        return true;
    for (int attempt = 0; (over_a_file || errno == EEXIST) && attempt < names_to_try; ++attempt) {
        const std::string beside = name_beside(name, attempt);
        if (!remove_if_stopped(beside))
            return false;
        if (!link_unnamed_file(fd, beside)) {
            disarm_stop_cleanup();
            if (errno != EEXIST)
                return false;
            continue;
        }
        if (replace_file(beside, name, true))
            return true;
        const int error = errno;
        remove_file(beside);
        disarm_stop_cleanup();
        errno = error;
        return false;
    }
    return false;
}

// Writes all of the file open as `from`, from its start, into `to`.
bool copy_all(int from, int to)
{
    if (!rewind_file(from))
        return false;
    std::vector<char> buffer(std::size_t{1} << 20);
    for (long got; (got = read_some(from, buffer.data(), buffer.size())) != 0;) {
        if (got < 0)
            return false;
        for (long put, done = 0; done < got; done += put) {
            put = write_some(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put <= 0) {
                errno = put == 0 ? EIO : errno;
                return false;
            }
        }
    }
    return true;
}

// Where the system refuses to put a new file in the place of an output that
// may still be written (EPERM for another user's file in a sticky folder,
// as /tmp is; EBUSY for a file mounted over, as a container's volume may
// be; EACCES on Windows for a file that may be written but not deleted),
// or the name it would take beside the output is too long (ENAMETOOLONG,
// where the output's own name is short in a folder of a long path), the
// whole text in `text` is written into the output in place, as where no
// file can be made beside it; a failure part-way empties it. False, with
// errno, where the output cannot be written either (the refusal's errno
// then), or the writing fails.
bool written_in_place_when_refused(int text, const std::string& output)
{
    const int refusal = errno;
    if (refusal != EPERM && refusal != EBUSY && refusal != EACCES && refusal != ENAMETOOLONG)
        return false;
    const int fd = open_existing_output(output.c_str());
    if (fd < 0) {
        errno = refusal;
        return false;
    }
    empty_if_stopped(fd);
    const bool written = truncate_to_nothing(fd) && copy_all(text, fd);
    const int error = errno;
    if (!written)
        truncate_to_nothing(fd);
    const bool closed = close_file(fd);
    if (!written)
        errno = error;
    return written && closed;
}

// The same for a named new file, opened again to be read.
bool written_in_place_when_refused(const std::string& text, const std::string& output)
{
    const int refusal = errno;
    const int fd = open_input_file(text.c_str());
    errno = refusal;
    const bool written = fd >= 0 && written_in_place_when_refused(fd, output);
    const int error = errno;
    if (fd >= 0)
        close_file(fd);
    errno = error;
    return written;
}

// Devices, pipes and the like have nothing to empty, nor has a new file.
// Truncating an empty file anyway would cost as much as the conversion:
// ext4 takes a file truncated to nothing for one being replaced, and
// writes it out to the disk when it is closed.
bool truncate_output_file(int fd, const file_facts& output)
{
    return output.kind != file_kind::regular || output.size == 0 || truncate_to_nothing(fd);
}

// The descriptor of standard output or standard error where `file` is that
// stream under another name, as /dev/stdout is, or -1.
int standard_stream_named(const file_facts& file)
{
    for (const int fd : {1, 2}) {
        const std::optional<file_facts> stream = describe_file(fd);
        if (stream && same_file(*stream, file))
            return fd;
    }
    return -1;
}

// A socket cannot be opened by its name (ENXIO), as /dev/stdout names
// standard output when that is one: a copy of the stream's descriptor, or
// -1 with ENXIO where `path` names no standard stream.
int standard_socket_named(const char* path)
{
    const std::optional<file_facts> named = describe_named_file(path);
    const int stream = named ? standard_stream_named(*named) : -1;
    if (stream < 0) {
        errno = ENXIO;
        return -1;
    }
    return duplicate_descriptor(stream);
}

}  // namespace

std::optional<output_file> open_output(const char* path, const file_facts& input, int& error)
{
    output_file output;
    // A named output may not exist yet.
    int existing = path != nullptr ? open_existing_output(path) : standard_output();
    if (existing < 0 && path != nullptr && errno == ENXIO)
        existing = standard_socket_named(path);
    const std::optional<file_facts> facts = existing >= 0 ? describe_file(existing) : std::nullopt;
    if (existing >= 0 ? !facts : path == nullptr || errno != ENOENT) {
        error = errno;
        return std::nullopt;
    }
    if (facts && same_file(input, *facts)) {
        error = output_is_the_input;
        return std::nullopt;
    }
    // Standard output is written as the caller opened it, appending to a file included.
    if (path == nullptr) {
        output.fd_ = existing;
        output.largest_write_ = prepare_output(existing, *facts);
        return output;
    }
    // So is a standard stream named as a file (`hexinit in /dev/stdout` in a
    // group of commands whose output goes to one file): through a copy of its
    // descriptor, which shares its offset, so that the text follows what the
    // commands before wrote, and nothing is emptied.
    if (const int stream = existing >= 0 ? standard_stream_named(*facts) : -1; stream >= 0) {
        close_file(existing);
        output.fd_ = duplicate_descriptor(stream);
        if (output.fd_ < 0) {
            error = errno;
            return std::nullopt;
        }
        output.largest_write_ = prepare_output(output.fd_, *facts);
        return output;
    }
    // An empty name names no file to replace, and a file that another
    // program holds so cannot be replaced.
    const bool replaceable = existing < 0 ? *path != '\0' : facts->kind == file_kind::regular;
    output.name_ = replaceable ? followed_links(path) : path;
    const file_facts* replaced = existing >= 0 ? &*facts : nullptr;
    if (replaceable && (replaced == nullptr || others_let_it_be_replaced(output.name_))) {
        // The new file is made without a name where the system can, else
        // under a name of its own beside the output.
        int fd = make_unnamed_file(folder_of(output.name_), replaced, output.link_from_);
        output.way_ = output_way::unnamed_file;
        if (fd < 0) {
            fd = make_file_beside(output.name_, replaced, output.temporary_);
            output.way_ = output_way::named_file;
        }
        if (fd >= 0) {
            if (existing >= 0)
                close_file(existing);
            output.fd_ = fd;
            output.replaces_a_file_ = existing >= 0;
            return output;
        }
    }
    // In place. Why no file could be made beside the output matters only if
    // the output itself cannot be made either, and then its own error tells.
    output.way_ = output_way::in_place;
    output.fd_ = existing >= 0 ? existing : create_output_file(path);
    const std::optional<file_facts> written = existing >= 0     ? facts
                                              : output.fd_ >= 0 ? describe_file(output.fd_)
                                                                : std::nullopt;
    if (!written || !truncate_output_file(output.fd_, *written)) {
        error = errno;
        return std::nullopt;
    }
    output.empty_after_failure_ = written->kind == file_kind::regular;
    if (output.empty_after_failure_)
        empty_if_stopped(output.fd_);
    output.largest_write_ = prepare_output(output.fd_, *written);
    return output;
}

bool output_file::commit()
{
    return finish(true);
}

bool output_file::abandon()
{
    return finish(false);
}

bool output_file::finish(bool whole)
{
    bool finished = false;
    switch (way_) {
    case output_way::unnamed_file: {
        const bool closed = close_file(fd_);
        const bool linked = closed && whole &&
                            (link_file(link_from_, name_, replaces_a_file_) ||
                             (replaces_a_file_ && written_in_place_when_refused(link_from_, name_)));
        const int error = errno;
        close_file(link_from_);
        errno = error;
        finished = whole ? linked : closed;
        break;
    }
    case output_way::named_file: {
        const bool closed = close_named_file(fd_, whole);
        const bool replaced = closed && whole && replace_file(temporary_, name_, replaces_a_file_);
        finished = whole ? replaced || (closed && replaces_a_file_ && written_in_place_when_refused(temporary_, name_))
                         : closed;
        if (!replaced) {
            const int error = errno;
            remove_file(temporary_);
            errno = error;
        }
        break;
    }
    case output_way::in_place:
        if (!whole && empty_after_failure_)
            truncate_to_nothing(fd_);
        finished = close_file(fd_);
        if (!finished && empty_after_failure_) {
            const int error = errno;
            empty_file(name_);
            errno = error;
        }
        break;
    }
    const int error = errno;
    disarm_stop_cleanup();
    errno = error;
    return finished;
}
