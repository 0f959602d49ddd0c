#ifndef HEXINIT_TESTS_LINE_ENDS_H
#define HEXINIT_TESTS_LINE_ENDS_H

// The model's text for either line end, for the tests that run both.

#include "line_encoders.h"
#include "text_model.h"

#include <cstddef>
#include <string>

inline const char* name_of(line_end end)
{
    return end == line_end::crlf ? "crlf" : "lf";
}

// The model's text with the lines ending as `end` says.
inline std::string expected_text(const std::string& bytes, line_end end)
{
    return end == line_end::crlf ? with_crlf(model_text(bytes)) : model_text(bytes);
}

// The size of the text's closing line, "\n}\n" or its CR LF form.
inline std::size_t closing_size(line_end end)
{
    return end == line_end::crlf ? 5 : 3;
}

#endif
