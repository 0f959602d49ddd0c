#ifndef HEXINIT_OUTPUT_FILE_H
#define HEXINIT_OUTPUT_FILE_H

// The output of a conversion: opened, written through its descriptor, then
// committed once the text is whole, or abandoned.
//
// A named regular file, or one not made yet, is written as a new file, which
// takes the output's place only once the text is whole: no reader ever finds
// part of a list there, and a failure leaves the old output as it was. Any
// other output (a FIFO, a device), and one beside which no file can be made,
// is written in place; standard output and standard error, under any name,
// as the caller opened them.

#include "system_files.h"

#include <optional>
#include <string>

enum class output_way {
    unnamed_file,  // a new file without a name, linked in under the output's name
    named_file,    // a new file under a name of its own beside the output, renamed over it
    in_place,      // the output itself; a named regular file is emptied after a failure
};

// Why an output was refused when it is not for a reason errno gives.
constexpr int output_is_the_input = -1;

class output_file {
public:
    output_way way() const { return way_; }
    int descriptor() const { return fd_; }
    // The most that one write should hand the output, or 0 for no limit.
    std::size_t largest_write() const { return largest_write_; }

    // Closes the output and puts the text in its place. False, with errno,
    // when closing or the replacing fails: the new file is then removed,
    // and the old output left as it was.
    bool commit();

    // Closes the output after a failure, and removes the new file, or
    // empties a named regular file written in place. False, with errno, when
    // closing fails.
    bool abandon();

private:
    friend std::optional<output_file> open_output(const char*, const file_facts&, int&);
    bool finish(bool whole);

    output_way way_ = output_way::in_place;
    int fd_ = -1;
    int link_from_ = -1;            // a second descriptor of a new file without a name
    std::string name_;              // the output, its symbolic links followed
    std::string temporary_;         // the name of a named new file
    bool replaces_a_file_ = false;  // the output existed when the new file was made
    bool empty_after_failure_ = false;
    std::size_t largest_write_ = 0;
};

// Opens the named output, or standard output where `path` is null, for the
// text of the input `input`. Nothing is made or emptied before it is known
// not to be the input. Null, with `error` an errno value or
// output_is_the_input, when the output cannot be made or opened, is the
// input, or cannot be emptied.
std::optional<output_file> open_output(const char* path, const file_facts& input, int& error);

#endif
