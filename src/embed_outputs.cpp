/*
 * Writes text, hexadecimal lists and COFF objects to named files, and reports a failure as the
 * path concerned with its reason. Where there is an input, it is opened and described first, since
 * its facts serve to recognise an output that is the same file and its size steers what is
 * written. Bytes then pass through a descriptor sink that remembers its own error, so writes are
 * not tested one by one. Before the input is closed it is described again, and the output is
 * committed only if reading, writing and that comparison all succeeded; otherwise it is abandoned.
 */
#include "embed_outputs.h"

#include "declared_texts.h"
#include "descriptor_io.h"
#include "line_encoders.h"
#include "output_file.h"
#include "system_files.h"

#include <cerrno>
#include <vector>

namespace {

constexpr std::size_t block_size = std::size_t{1} << 20;

embed_failure failed(const std::string& file, int error)
{
    return {file, error_text(error)};
}

embed_failure failed(const std::string& file, const char* reason)
{
    return {file, reason};
}

// An open input: its descriptor and what it was when opened.
struct opened_input {
    int fd = -1;
    file_facts facts;
};

// On success the caller owns the descriptor in `input` and must close it; on failure it is already
// closed. An empty result, which tests false, means success.
embed_failure open_regular_input(const std::string& path, opened_input& input)
{
    input.fd = open_input_file(path.c_str());
    const std::optional<file_facts> facts = input.fd >= 0 ? describe_file(input.fd) : std::nullopt;
    if (!facts) {
        // Saved before the close, which may itself set errno.
        const int error = errno;
        if (input.fd >= 0)
            close_file(input.fd);
        return failed(path, error);
    }
    input.facts = *facts;
    if (facts->kind != file_kind::regular) {
        close_file(input.fd);
        return failed(path, facts->kind == file_kind::directory ? "a folder, not a file"
                                                                : "not a regular file, whose size is known");
    }
    return {};
}

// Whether the input changed while it was read, which would leave bytes in
// the output that the file no longer holds.
bool changed_while_read(const opened_input& input)
{
    // Works on the open descriptor, so it must run before the input is closed. Failing to describe
    // the file counts as a change.
    const std::optional<file_facts> now = describe_file(input.fd);
    return !now || now->size != input.facts.size || now->modified != input.facts.modified;
}

// Puts the output in its place where the sink took everything and
// `whole`; the first failure of the write, the close or the replacing.
embed_failure finish_output(output_file& output, const descriptor_text_sink& sink, bool whole, const std::string& path)
{
    const bool finished = whole && sink.good() ? output.commit() : output.abandon();
    if (!sink.good())
        return failed(path, sink.error());
    // An output abandoned because `whole` is false gives no failure here: the caller knows what
    // went wrong with the input and reports that.
    if (whole && !finished)
        return failed(path, errno);
    return {};
}

// An empty result means `failure` has been filled in; otherwise `failure` is left as it was.
std::optional<output_file> open_named_output(const std::string& path, const file_facts& input, embed_failure& failure)
{
    int error = 0;
    std::optional<output_file> output = open_output(path.c_str(), input, error);
    if (!output)
        failure = error == output_is_the_input ? failed(path, "the input and the output are the same file")
                                               : failed(path, error);
    return output;
}

// Reads the whole of the file `path` into `text`: false where it cannot.
bool read_whole_file(const std::string& path, std::string& text)
{
    const int fd = open_input_file(path.c_str());
    if (fd < 0)
        return false;
    std::vector<char> block(64 * 1024);
    long got = 0;
    while ((got = read_some(fd, block.data(), block.size())) > 0)
        text.append(block.data(), static_cast<std::size_t>(got));
    close_file(fd);
    // The loop ends at 0 for the end of the file or below 0 for an error, so only 0 means the
    // whole was read.
    return got == 0;
}

}  // namespace

embed_failure write_whole_text(const std::string& path, const std::string& text)
{
    embed_failure failure;
    // No input file stands behind the text, so empty facts are passed.
    std::optional<output_file> output = open_named_output(path, file_facts{}, failure);
    if (!output)
        return failure;
    descriptor_text_sink sink(output->descriptor(), output->largest_write());
    sink.put(text.data(), text.size());
    return finish_output(*output, sink, true, path);
}

std::string read_text_or_nothing(const std::string& path)
{
    std::string text;
    return read_whole_file(path, text) ? text : std::string();
}

embed_failure write_text_if_changed(const std::string& path, const std::string& text)
{
    std::string written;
    // A matching file is not opened for writing, which keeps its modification time. A file that
    // cannot be read goes on to be written, so even an empty text creates a missing file.
    if (read_whole_file(path, written) && written == text)
        return {};
    return write_whole_text(path, text);
}

embed_failure regular_file_state(const std::string& path, file_state& state)
{
    opened_input input;
    if (embed_failure failure = open_regular_input(path, input))
        return failure;
    close_file(input.fd);
    state.size = input.facts.size;
    state.modified = input.facts.modified;
    return {};
}

embed_failure write_list(const std::string& input_path, const std::string& path, std::uint64_t& size)
{
    opened_input input;
    if (embed_failure failure = open_regular_input(input_path, input))
        return failure;
    // Set before the output is opened, so the caller has the size even if a later step fails.
    size = input.facts.size;
    embed_failure failure;
    std::optional<output_file> output = open_named_output(path, input.facts, failure);
    if (!output) {
        close_file(input.fd);
        return failure;
    }
    descriptor_text_sink sink(output->descriptor(), output->largest_write());
    descriptor_byte_source source(input.fd, true);
    // Some compilers refuse an empty list.
    if (size == 0) {
        sink.put(empty_list_text, std::char_traits<char>::length(empty_list_text));
    } else {
        const line_end end = lines_end_with_crlf ? line_end::crlf : line_end::lf;
        write_hex_initializer(source, sink, fastest_line_encoder().encode, end, input_block_for(size));
    }
    const bool changed = changed_while_read(input);
    close_file(input.fd);
    const embed_failure output_failure = finish_output(*output, sink, source.error() == 0 && !changed, path);
    if (source.error() != 0)
        return failed(input_path, source.error());
    if (changed)
        return failed(input_path, "changed while it was read");
    return output_failure;
}

embed_failure write_coff_file(const coff_array& array, const std::string& input_path, const std::string& path)
{
    opened_input input;
    if (embed_failure failure = open_regular_input(input_path, input))
        return failure;
    // The headers say the size before the bytes: it must be known first.
    const std::optional<coff_object> object = coff_object_around(array, input.facts.size);
    if (!object) {
        close_file(input.fd);
        return failed(input_path, "larger than a COFF object can hold (its offsets are 32-bit: 4 GiB in all)");
    }
    embed_failure failure;
    std::optional<output_file> output = open_named_output(path, input.facts, failure);
    if (!output) {
        close_file(input.fd);
        return failure;
    }
    descriptor_text_sink sink(output->descriptor(), output->largest_write());
    sink.put(object->head.data(), object->head.size());
    std::vector<char> block(block_size);
    std::uint64_t copied = 0;
    int read_error = 0;
    long got = 0;
    // A failed sink ends the loop before another read. `got` then keeps its last value, which is
    // not negative, so a write failure isn't taken for a read error.
    while (sink.good() && (got = read_some(input.fd, block.data(), block.size())) > 0) {
        copied += static_cast<std::uint64_t>(got);
        sink.put(block.data(), static_cast<std::size_t>(got));
    }
    // Taken at once, because describing the input again may overwrite errno.
    if (got < 0)
        read_error = errno;
    // With 10 bytes at opening and 12 copied, the head would announce the wrong size, so the
    // output is dropped even if the modification time is the same.
    const bool changed = copied != input.facts.size || changed_while_read(input);
    sink.put(object->tail.data(), object->tail.size());
    close_file(input.fd);
    const embed_failure output_failure = finish_output(*output, sink, read_error == 0 && !changed, path);
    if (read_error != 0)
        return failed(input_path, read_error);
    // A sink that failed early also leaves `copied` short, which looks like a change; the write
    // error is then the one to report.
    if (changed && sink.good())
        return failed(input_path, "changed while it was read");
    return output_failure;
}
