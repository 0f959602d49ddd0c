#ifndef HEXINIT_TESTS_SAME_TEXT_H
#define HEXINIT_TESTS_SAME_TEXT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

// Compares texts where a fault can make the actual one huge (a program
// writing without end): a failure gives both sizes and a short stretch of
// each from where they first differ, never the whole texts.
inline ::testing::AssertionResult same_text(const char* actual_expression, const char* expected_expression,
                                            const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    constexpr std::size_t shown = 60;
    const auto at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
    return ::testing::AssertionFailure() << actual_expression << " (" << actual.size() << " characters) differs from "
                                         << expected_expression << " (" << expected.size()
                                         << " characters) from character " << at << " on:\n  "
                                         << ::testing::PrintToString(actual.substr(at, shown)) << "\n  "
                                         << ::testing::PrintToString(expected.substr(at, shown));
}

#define EXPECT_SAME_TEXT(actual, expected) EXPECT_PRED_FORMAT2(same_text, actual, expected)

#endif
