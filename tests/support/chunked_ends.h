#ifndef HEXINIT_TESTS_CHUNKED_ENDS_H
#define HEXINIT_TESTS_CHUNKED_ENDS_H

#include "hex_initializer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <string>

// A byte source in memory that hands out its bytes as a pipe does: each wait
// brings a chunk of random size, and what a take leaves of it is ready for
// the next take without a wait. It can call back before each wait.
class chunked_source : public byte_source {
public:
    chunked_source(std::string bytes, std::size_t largest_chunk, unsigned seed)
        : bytes_(std::move(bytes)), largest_chunk_(largest_chunk), random_(seed)
    {
    }

    std::function<void(std::size_t taken)> before_wait;

    // How many bytes were taken so far.
    std::size_t taken() const { return taken_; }

    std::size_t take_ready(char* block, std::size_t capacity) override { return take(block, capacity); }

    std::size_t wait_and_take(char* block, std::size_t capacity) override
    {
        if (ready_ == 0) {
            if (before_wait)
                before_wait(taken_);
            const std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, largest_chunk_)(random_);
            ready_ = std::min(chunk, bytes_.size() - taken_);
        }
        return take(block, capacity);
    }

private:
    std::size_t take(char* block, std::size_t capacity)
    {
        const std::size_t size = std::min(ready_, capacity);
        std::memcpy(block, bytes_.data() + taken_, size);
        taken_ += size;
        ready_ -= size;
        return size;
    }

    std::string bytes_;
    std::size_t largest_chunk_;
    std::mt19937 random_;
    std::size_t taken_ = 0;
    std::size_t ready_ = 0;
};

// A text sink that keeps its text in memory. It can fail once it holds a
// given number of characters, keeping those and refusing the rest; text put
// after it has failed is kept apart, for the tests to find.
class string_sink : public text_sink {
public:
    std::size_t fail_after = std::string::npos;
    bool failed = false;

    const std::string& text() const { return text_; }
    const std::string& put_after_failure() const { return put_after_failure_; }

    bool good() const override { return !failed; }

    void put(const char* text, std::size_t size) override
    {
        if (failed) {
            put_after_failure_.append(text, size);
            return;
        }
        const std::size_t room = fail_after - std::min(fail_after, text_.size());
        text_.append(text, std::min(size, room));
        failed = size > room;
    }

private:
    std::string text_;
    std::string put_after_failure_;
};

#endif
