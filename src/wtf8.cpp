/*
 * Converts text between UTF-16 and WTF-8 one code point at a time, keeping no state between calls.
 * Towards WTF-8, a high surrogate and the low one right after it are joined before they are
 * encoded; towards UTF-16, bytes are decoded and checked, then split into a pair where one unit is
 * too small. A surrogate standing alone passes through both ways as an ordinary code point.
 */
#include "wtf8.h"

namespace {

bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append_code_point(std::string& text, char32_t point)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (point < 0x80) {
        text += byte(point);
    } else if (point < 0x800) {
        text += byte(0xC0 | point >> 6);
        text += byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        // A lone surrogate takes this branch too: 0xD800 becomes ED A0 80.
        text += byte(0xE0 | point >> 12);
        text += byte(0x80 | (point >> 6 & 0x3F));
        text += byte(0x80 | (point & 0x3F));
    } else {
        text += byte(0xF0 | point >> 18);
        text += byte(0x80 | (point >> 12 & 0x3F));
        text += byte(0x80 | (point >> 6 & 0x3F));
        text += byte(0x80 | (point & 0x3F));
    }
}

void append_utf16(std::u16string& units, char32_t point)
{
    if (point < 0x10000) {
        units += static_cast<char16_t>(point);
        return;
    }
    // U+1F600 leaves 0xF600 here: the upper bits, 0x3D, give 0xD83D and the lower ten, 0x200, give
    // 0xDE00.
    units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
}

constexpr char32_t replacement = 0xFFFD;

// The code point whose encoding starts at text[at], and the length of its
// encoding; U+FFFD and 1 for a byte that starts none.
char32_t decode_at(const std::string& text, std::size_t at, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    const std::size_t continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The lead byte counts in what is left, so a sequence cut short by the end of the text is
    // refused before the loop could read past it.
    if (continuations == 0 || lead > 0xF4 || text.size() - at <= continuations)
        return replacement;
    char32_t point = lead & (0x3F >> continuations);
    for (std::size_t i = 1; i <= continuations; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        // The length is still 1, so decoding resumes at the very next byte: E2 41 gives U+FFFD,
        // then A.
        if ((next & 0xC0) != 0x80)
            return replacement;
        point = point << 6 | (next & 0x3F);
    }
    // The shortest encoding only, and nothing past U+10FFFF.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would give 0, below 0x80, and is refused. Surrogates are not, or lone halves would be
    // lost.
    if (point < smallest[continuations] || point > 0x10FFFF)
        return replacement;
    length = continuations + 1;
    return point;
}

}  // namespace

std::string wtf8_from_utf16(const std::u16string& units)
{
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool pair = is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1]);
        if (pair) {
            append_code_point(text, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            append_code_point(text, unit);
        }
    }
    return text;
}

std::u16string utf16_from_wtf8(const std::string& text)
{
    std::u16string units;
    // Enough for any text, as no encoding gives more units than it has bytes.
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        append_utf16(units, decode_at(text, at, length));
        at += length;
    }
    return units;
}
