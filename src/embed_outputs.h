#ifndef HEXINIT_EMBED_OUTPUTS_H
#define HEXINIT_EMBED_OUTPUTS_H

// The files that hexinit-embed writes, each through output_file: made whole
// beside the old one, which it replaces only once it is complete, so that a
// build stopped at any point never finds part of a source.

#include "coff_object.h"

#include <cstdint>
#include <optional>
#include <string>

// A failure: the file it concerns and the reason in words; no failure where
// `file` is empty.
struct embed_failure {
    std::string file;
    std::string reason;
    explicit operator bool() const { return !file.empty(); }
};

// Writes `text` as the file `path`.
embed_failure write_whole_text(const std::string& path, const std::string& text);

// The text of the file `path`, or nothing where it cannot be read.
std::string read_text_or_nothing(const std::string& path);

// Writes `text` as the file `path` unless the file holds it already, so
// that nothing that depends on the file is made again for nothing.
embed_failure write_text_if_changed(const std::string& path, const std::string& text);

// The size of the regular file `path`, and when it last changed (in the
// system's own units), or a failure.
struct file_state {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
};
embed_failure regular_file_state(const std::string& path, file_state& state);

// Writes hexinit's list of the bytes of `input` as `path` (LIST's .inc), and
// sets `size` to their number; an empty file's list is { 0 }.
embed_failure write_list(const std::string& input, const std::string& path, std::uint64_t& size);

// Writes the COFF object of `array`, whose bytes are those of `input`, as `path`.
embed_failure write_coff_file(const coff_array& array, const std::string& input, const std::string& path);

#endif
