#ifndef HEXINIT_TESTS_TEST_STREAMS_H
#define HEXINIT_TESTS_TEST_STREAMS_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>

// A source that hands out its bytes in get areas of random size, as a pipe
// does, and reports nothing ready in advance, so every refill is a wait.
// It can call back before each wait, and fail with an exception after a
// given number of bytes.
class chunked_source : public std::streambuf {
public:
    chunked_source(std::string bytes, std::size_t largest_chunk, unsigned seed)
        : bytes_(std::move(bytes)), largest_chunk_(largest_chunk), random_(seed)
    {
    }

    std::function<void(std::size_t delivered)> before_wait;
    std::size_t fail_after = std::string::npos;

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::size_t delivered = egptr() == nullptr ? 0 : static_cast<std::size_t>(egptr() - bytes_.data());
        if (before_wait)
            before_wait(delivered);
        if (delivered >= fail_after)
            throw std::runtime_error("read failed");
        if (delivered == bytes_.size())
            return traits_type::eof();
        std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, largest_chunk_)(random_);
        chunk = std::min({chunk, bytes_.size() - delivered, fail_after - delivered});
        char* start = bytes_.data() + delivered;
        setg(start, start, start + chunk);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string bytes_;
    std::size_t largest_chunk_;
    std::mt19937 random_;
};

// A sink that takes text through put areas of random size, so that one
// large write reaches it as many short ones. It can refuse everything past a
// given number of characters.
class chunked_sink : public std::streambuf {
public:
    chunked_sink(std::size_t largest_chunk, unsigned seed) : largest_chunk_(largest_chunk), random_(seed)
    {
        next_area();
    }

    std::size_t fail_after = std::string::npos;

    const std::string& text()
    {
        sync();
        return text_;
    }

protected:
    int_type overflow(int_type c) override
    {
        sync();
        if (text_.size() >= fail_after)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text_.push_back(traits_type::to_char_type(c));
        next_area();
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        text_.append(pbase(), pptr());
        setp(pptr(), epptr());
        return 0;
    }

private:
    void next_area()
    {
        const std::size_t size = std::uniform_int_distribution<std::size_t>(1, largest_chunk_)(random_);
        area_.resize(size);
        setp(area_.data(), area_.data() + std::min(size, fail_after - std::min(fail_after, text_.size())));
    }

    std::string text_;
    std::string area_;
    std::size_t largest_chunk_;
    std::mt19937 random_;
};

#endif
