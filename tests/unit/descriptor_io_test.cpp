// The program's byte source and text sink over descriptors: reads of every
// size that a pipe gives, writes cut into pieces, and failures kept; checked
// against the plain model.
#include "descriptor_io.h"
#include "../support/descriptors.h"
#include "../support/same_text.h"
#include "../support/text_model.h"
#include "hex_initializer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs `write` on a text sink over a pipe and returns what came out of the
// pipe.
template <typename Write>
std::string written_through(std::size_t largest_write, Write write)
{
    pipe_ends text = make_pipe();
    std::string received;
    std::thread reader([&] {
        char chunk[65536];
        ssize_t got;
        while ((got = ::read(text.read.get(), chunk, sizeof chunk)) > 0)
            received.append(chunk, static_cast<std::size_t>(got));
    });
    {
        descriptor_text_sink sink(text.write.get(), largest_write);
        write(sink);
        EXPECT_TRUE(sink.good());
        EXPECT_EQ(sink.error(), 0);
    }
    text.write.reset();
    reader.join();
    return received;
}

TEST(descriptor_text_sink, writes_the_text_whole_in_pieces)
{
    std::mt19937_64 random(5);
    const std::string text = model_text(random_bytes(600000, random));
    for (const std::size_t largest_write : {0u, 1u << 16, 4097u}) {
        const std::string received = written_through(largest_write, [&](descriptor_text_sink& sink) {
            for (std::size_t done = 0; done < text.size();) {
                const std::size_t piece = std::min<std::size_t>(text.size() - done, 1 + random() % 1200000);
                sink.put(text.data() + done, piece);
                done += piece;
            }
        });
        EXPECT_SAME_TEXT(received, text) << "writes up to " << largest_write;
    }
}

// The program's whole path: random data arriving through a pipe in pieces of
// random size, converted with each encoder, with either line end.
TEST(descriptor_byte_source, gives_the_conversion_what_a_pipe_brings_for_each_encoder)
{
    std::mt19937_64 random(9);
    for (const named_line_encoder& encoder : supported_line_encoders()) {
        for (const std::size_t size : {0u, 1u, 13u, 65519u, 300001u}) {
            for (const line_end end : {line_end::lf, line_end::crlf}) {
                const std::string bytes = random_bytes(size, random);
                pipe_ends input = make_pipe();
                std::thread feeder([&, seed = random()] {
                    std::mt19937_64 pieces(seed);
                    for (std::size_t done = 0; done < bytes.size();) {
                        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 1 + pieces() % 100000);
                        if (::write(input.write.get(), bytes.data() + done, piece) != static_cast<ssize_t>(piece))
                            break;
                        done += piece;
                    }
                    input.write.reset();
                });
                descriptor_byte_source source(input.read.get(), false);
                const std::string received = written_through(0, [&](descriptor_text_sink& sink) {
                    EXPECT_EQ(write_hex_initializer(source, sink, encoder.encode, end, largest_input_block), size);
                });
                feeder.join();
                EXPECT_EQ(source.error(), 0);
                EXPECT_SAME_TEXT(received, end == line_end::crlf ? with_crlf(model_text(bytes)) : model_text(bytes))
                    << encoder.name << ", " << size << " bytes, CR LF " << (end == line_end::crlf);
            }
        }
    }
}

// A regular file gives whole blocks without asking what is ready, then its end.
TEST(descriptor_byte_source, reads_a_regular_file_in_whole_blocks)
{
    std::mt19937_64 random(4);
    const std::string bytes = random_bytes(2 * largest_input_block + 100, random);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fflush(file), 0);
    std::rewind(file);
    descriptor_byte_source source(fileno(file), true);
    // Room for every block asked for: a read may use all of it.
    std::string taken(3 * largest_input_block + 1, '\0');
    EXPECT_EQ(source.take_ready(&taken[0], largest_input_block), largest_input_block);
    EXPECT_EQ(source.take_ready(&taken[largest_input_block], largest_input_block), largest_input_block);
    EXPECT_EQ(source.take_ready(&taken[2 * largest_input_block], largest_input_block), 100u);
    EXPECT_EQ(source.take_ready(&taken[bytes.size()], 1), 0u);
    EXPECT_EQ(source.wait_and_take(&taken[bytes.size()], 1), 0u);
    taken.resize(bytes.size());
    EXPECT_SAME_TEXT(taken, bytes);
    EXPECT_EQ(source.error(), 0);
    std::fclose(file);
}

// From a pipe with more ready than the block holds, each take fills the
// block and leaves what stands after it, and the rest for the next take.
TEST(descriptor_byte_source, takes_no_more_from_a_pipe_than_the_block_holds)
{
    const std::string bytes = counting_bytes(100);
    pipe_ends input = make_pipe();
    ASSERT_EQ(::write(input.write.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    descriptor_byte_source source(input.read.get(), false);
    std::string block(20, '-');
    EXPECT_EQ(source.take_ready(&block[0], 10), 10u);
    EXPECT_EQ(block, bytes.substr(0, 10) + std::string(10, '-'));
    EXPECT_EQ(source.wait_and_take(&block[0], 10), 10u);
    EXPECT_EQ(block, bytes.substr(10, 10) + std::string(10, '-'));
}

TEST(descriptor_byte_source, failed_read_ends_the_input_and_is_kept)
{
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    descriptor_byte_source source(folder, false);
    char block[24];
    EXPECT_EQ(source.wait_and_take(block, sizeof block), 0u);
    EXPECT_EQ(source.error(), EISDIR);
    EXPECT_EQ(source.take_ready(block, sizeof block), 0u);
    EXPECT_EQ(source.wait_and_take(block, sizeof block), 0u);
    EXPECT_EQ(source.error(), EISDIR);
    close(folder);

    // A read that would succeed after the failure is not made: an empty
    // pipe without waiting fails at once, and bytes sent after it stay unread.
    pipe_ends empty = make_pipe();
    ASSERT_EQ(fcntl(empty.read.get(), F_SETFL, O_NONBLOCK), 0);
    descriptor_byte_source later(empty.read.get(), false);
    EXPECT_EQ(later.wait_and_take(block, sizeof block), 0u);
    EXPECT_EQ(later.error(), EAGAIN);
    ASSERT_EQ(::write(empty.write.get(), "abc", 3), 3);
    EXPECT_EQ(later.take_ready(block, sizeof block), 0u);
    EXPECT_EQ(later.wait_and_take(block, sizeof block), 0u);
    EXPECT_EQ(later.error(), EAGAIN);
}

TEST(descriptor_text_sink, failed_write_is_kept_and_stops_the_writing)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    descriptor_text_sink sink(full, 0);
    sink.put("a\nb", 3);
    EXPECT_FALSE(sink.good());
    EXPECT_EQ(sink.error(), ENOSPC);
    close(full);
}

}  // namespace
