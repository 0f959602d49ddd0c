/*
 * Computes a SHA-1 digest of a message held whole in memory: it is padded to full 64-byte blocks,
 * each block is mixed in order into five state words, and these are written out as 40 digits.
 */
#include "sha1.h"

#include <cstdint>

namespace {

// `bits` must be 1 to 31: for 0, the right shift would be by the full 32, which is undefined.
std::uint32_t rotated(std::uint32_t word, int bits)
{
    return (word << bits) | (word >> (32 - bits));
}

void digest_block(std::uint32_t state[5], const unsigned char* block)
{
    std::uint32_t words[80];
    for (int i = 0; i < 16; ++i) {
        // Bytes are joined highest first on any machine, and widened before shifting so that a
        // high bit never reaches an int's sign.
        words[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
                   std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 80; ++i)
        words[i] = rotated(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t mixed;
        std::uint32_t constant;
        if (i < 20) {
            mixed = (b & c) | (~b & d);
            constant = 0x5a827999;
        } else if (i < 40) {
            mixed = b ^ c ^ d;
            constant = 0x6ed9eba1;
        } else if (i < 60) {
            mixed = (b & c) | (b & d) | (c & d);
            constant = 0x8f1bbcdc;
        } else {
            mixed = b ^ c ^ d;
            constant = 0xca62c1d6;
        }
        const std::uint32_t next = rotated(a, 5) + mixed + e + constant + words[i];
        e = d;
        d = c;
        c = rotated(b, 30);
        b = a;
        a = next;
    }
    // Adding to the old state, not replacing it, chains each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

std::string sha1_hex(const std::string& bytes)
{
    std::uint32_t state[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    // The message, a 1 bit, 0 bits to 56 bytes of a block, and its length in bits.
    std::string padded = bytes;
    padded += static_cast<char>(0x80);
    // Three bytes are 4 with the marker and get 52 zeros; 56 bytes are 57 and run on to 120,
    // making a second block.
    while (padded.size() % 64 != 56)
        padded += '\0';
    // Counted from `bytes`, as `padded` has already grown.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        padded += static_cast<char>((bits >> shift) & 0xff);
    for (std::size_t at = 0; at < padded.size(); at += 64)
        digest_block(state, reinterpret_cast<const unsigned char*>(padded.data() + at));
    const char* const digits = "0123456789abcdef";
    std::string hex;
    for (const std::uint32_t word : state) {
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += digits[(word >> shift) & 0xf];
    }
    return hex;
}
