// Throughput of write_hex_initializer on in-memory streams, in bytes of input per second,
// through the fastest encoder and through each one on its own.
#include "hex_initializer.h"
#include "../tests/text_model.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

namespace {

// A source over bytes in memory, so that no copy of them is measured.
struct memory_buffer : std::streambuf {
    explicit memory_buffer(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
};

// A sink that takes text and throws it away, so that only the conversion is measured.
struct discarding_buffer : std::streambuf {
    std::streamsize xsputn(const char*, std::streamsize size) override { return size; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void convert(benchmark::State& state, line_encoder encode)
{
    std::mt19937_64 random(42);
    std::string bytes = random_bytes(static_cast<std::size_t>(state.range(0)), random);
    discarding_buffer discard;
    std::ostream sink(&discard);
    for (auto _ : state) {
        memory_buffer input(bytes);
        std::istream source(&input);
        write_hex_initializer_with(source, sink, encode);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void write_hex_initializer_fastest(benchmark::State& state)
{
    convert(state, fastest_line_encoder());
}

void register_each_encoder()
{
    for (const named_line_encoder& encoder : supported_line_encoders()) {
        benchmark::RegisterBenchmark((std::string("encoder/") + encoder.name).c_str(),
                                     [encoder](benchmark::State& state) { convert(state, encoder.encode); })
            ->Arg(1 << 20);
    }
}

} // namespace

BENCHMARK(write_hex_initializer_fastest)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(64 << 20);

int main(int argc, char** argv)
{
    register_each_encoder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
