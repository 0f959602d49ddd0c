#ifndef HEXINIT_TESTS_TEXT_MODEL_H
#define HEXINIT_TESTS_TEXT_MODEL_H

#include <cstddef>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

// The array text written the plain way, one element at a time, as the
// reference that write_hex_initializer must match exactly.
inline std::string model_text(const std::string& bytes)
{
    std::ostringstream text;
    text << "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            text << ", ";
        if (i % 12 == 0)
            text << "\n\t";
        text << "0x" << std::hex << std::setw(2) << std::setfill('0')
             << static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    }
    text << "\n}\n";
    return text.str();
}

// The text as Windows writes it: each line feed after a carriage return.
inline std::string with_crlf(const std::string& text)
{
    std::string translated;
    for (const char c : text) {
        if (c == '\n')
            translated += '\r';
        translated += c;
    }
    return translated;
}

// The usage text, for the program started by `name`.
inline std::string usage_for(const std::string& name)
{
    return "Usage: " + name +
           " [infile] [outfile]\n"
           "\tIf [infile] is not specified stdin is used.\n"
           "\tIf [outfile] is not specified stdout is used.\n";
}

// The bytes 0, 1, 2, ... (modulo 256), for texts written out by hand.
inline std::string counting_bytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

inline std::string random_bytes(std::size_t size, std::mt19937_64& random)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

#endif
