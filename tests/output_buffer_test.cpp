// The program's output buffer: CR LF line ends put in over whole blocks, and
// writes cut into pieces, checked against the plain model of the text.
#include "fd_streambuf.h"
#include "hex_initializer.h"
#include "same_text.h"
#include "test_streams.h"
#include "text_model.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Text of random characters from `alphabet`, so that line feeds come alone,
// in runs, at every position of a 16-character piece, or not at all.
std::string random_text(std::size_t size, const std::string& alphabet, std::mt19937_64& random)
{
    std::string text(size, '\0');
    for (char& c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

TEST(expand_line_feeds, matches_the_model_at_every_size_and_alignment)
{
    std::mt19937_64 random(1222);
    for (const std::string alphabet : {"\n", "ab", "a\n", "abcdefgh\r\n", "0x, \t{}\n"}) {
        for (std::size_t size = 0; size <= 200; ++size) {
            const std::size_t offset = random() % 16;
            const std::string text = std::string(offset, '-') + random_text(size, alphabet, random);
            // Exactly the room the text may need, so that a store past it is caught.
            std::vector<char> out(2 * size);
            char* end = expand_line_feeds(text.data() + offset, size, out.data());
            ASSERT_EQ(std::string(out.data(), end), with_crlf(text.substr(offset)))
                << "size " << size << ", alphabet " << testing::PrintToString(alphabet);
        }
    }
}

// Runs `write` on an output buffer over a pipe and returns what came out of
// the pipe.
template <typename Write>
std::string written_through(std::size_t largest_write, bool expand, Write write)
{
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    std::string received;
    std::thread reader([&] {
        char chunk[65536];
        ssize_t got;
        while ((got = read(ends[0], chunk, sizeof chunk)) > 0)
            received.append(chunk, static_cast<std::size_t>(got));
    });
    {
        fd_output_buffer buffer(ends[1], largest_write, expand);
        write(buffer);
        EXPECT_EQ(buffer.error(), 0);
    }
    close(ends[1]);
    reader.join();
    close(ends[0]);
    return received;
}

TEST(fd_output_buffer, writes_the_text_whole_in_pieces_with_or_without_cr)
{
    std::mt19937_64 random(5);
    const std::string text = model_text(random_bytes(600000, random));
    for (const bool expand : {false, true}) {
        for (const std::size_t largest_write : {0u, 1u << 16, 4097u}) {
            const std::string received = written_through(largest_write, expand, [&](std::streambuf& buffer) {
                for (std::size_t done = 0; done < text.size();) {
                    const std::size_t piece = std::min<std::size_t>(text.size() - done, 1 + random() % 1200000);
                    EXPECT_EQ(buffer.sputn(text.data() + done, static_cast<std::streamsize>(piece)),
                              static_cast<std::streamsize>(piece));
                    done += piece;
                }
            });
            EXPECT_SAME_TEXT(received, expand ? with_crlf(text) : text)
                << "expand " << expand << ", writes up to " << largest_write;
        }
    }
}

// The hex initializer's text for random data in random reads, through the buffer
// that puts in the CR, with each encoder.
TEST(fd_output_buffer, gives_the_hex_initializer_text_with_cr_lf_for_each_encoder)
{
    std::mt19937_64 random(9);
    for (const named_line_encoder& encoder : supported_line_encoders()) {
        for (const std::size_t size : {0u, 1u, 13u, 65519u, 300001u}) {
            const std::string bytes = random_bytes(size, random);
            const std::string received = written_through(0, true, [&](std::streambuf& buffer) {
                chunked_source source_buffer(bytes, 1 + random() % 100000, static_cast<unsigned>(random()));
                std::istream source(&source_buffer);
                std::ostream sink(&buffer);
                write_hex_initializer_with(source, sink, encoder.encode);
                EXPECT_TRUE(sink.good());
            });
            EXPECT_SAME_TEXT(received, with_crlf(model_text(bytes))) << encoder.name << ", " << size << " bytes";
        }
    }
}

TEST(fd_output_buffer, failed_write_is_kept_and_stops_the_writing)
{
    for (const bool expand : {false, true}) {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        fd_output_buffer buffer(full, 0, expand);
        EXPECT_EQ(buffer.sputn("a\nb", 3), 0) << expand;
        EXPECT_EQ(buffer.error(), ENOSPC) << expand;
        close(full);
    }
}

} // namespace
