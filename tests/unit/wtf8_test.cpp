// The WTF-8 in which the program keeps Windows' names: every UTF-16 name
// goes both ways unchanged, and what is not WTF-8 is read as replacement
// characters.
#include "wtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(wtf8, keeps_every_utf16_name_both_ways)
{
    const struct {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"plain name.bin", "plain name.bin"},
        // The last code point of each length of encoding, and the first of the next.
        {u"\u007f\u0080\u07ff\u0800\uffff\U00010000", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80"},
        {u"日本語 ф", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd1\x84"},
        // A surrogate pair is one code point of four bytes.
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U00020BB7", "\xf0\xa0\xae\xb7"},  // past U+1FFFF: all six bits of the second byte
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        // Half of a pair, alone, is the three bytes of its code point.
        {std::u16string{0xD800}, "\xed\xa0\x80"},
        {std::u16string{u'a', 0xDFFF, u'b'}, std::string("a\xed\xbf\xbf") + "b"},
        // A low half before a high one pairs with neither.
        {std::u16string{0xDC00, 0xDBFF}, "\xed\xb0\x80\xed\xaf\xbf"},
        // A high half before a pair, and one at the end.
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xed\xa0\xbd\xf0\x9f\x98\x80"},
        {std::u16string{u'x', 0xDBFF}, "x\xed\xaf\xbf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wtf8_from_utf16(c.units), c.bytes) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(utf16_from_wtf8(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
    }
}

TEST(wtf8, reads_each_byte_of_what_is_not_wtf8_as_a_replacement_character)
{
    const std::u16string one = u"\ufffd";
    const struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"\x80", one},                                          // a continuation alone
        {"a\xc3", u"a" + one},                                  // cut short at the end
        {std::string("\xe6\x97") + "b", one + one + u"b"},      // cut short by another character
        {"\xc0\xaf", one + one},                                // too long an encoding of '/'
        {"\xe0\x9f\xbf", one + one + one},                      // too long an encoding of U+07FF
        {"\xf0\x8f\xbf\xbf", one + one + one + one},            // too long an encoding of U+FFFF
        {"\xf4\x90\x80\x80", one + one + one + one},            // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", one + one + one + one + one},  // no lead byte of five
        {"\xf8\x90\x80\x80", one + one + one + one},            // F8 leads nothing, though its bits make U+10000
        {"\xff", one},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16_from_wtf8(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
}

}  // namespace
