// Throughput of write_hex_initializer from bytes in memory to a sink that
// throws the text away, in bytes of input per second: through the fastest
// encoder, and through each one with each line end.
#include "hex_initializer.h"
#include "../tests/support/text_model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

// Hands out bytes in memory as a regular file does: a whole block at each take.
class memory_source : public byte_source {
public:
    explicit memory_source(const std::string& bytes) : bytes_(bytes) {}

    std::size_t take_ready(char* block, std::size_t capacity) override
    {
        const std::size_t size = std::min(capacity, bytes_.size() - taken_);
        std::memcpy(block, bytes_.data() + taken_, size);
        taken_ += size;
        return size;
    }

    std::size_t wait_and_take(char* block, std::size_t capacity) override { return take_ready(block, capacity); }

private:
    const std::string& bytes_;
    std::size_t taken_ = 0;
};

// Takes text and throws it away, so that only the conversion is measured.
class discarding_sink : public text_sink {
public:
    bool good() const override { return true; }
    void put(const char* text, std::size_t) override { benchmark::DoNotOptimize(text); }
};

// The same random input for every row and repetition of a size, made once:
// many short repetitions, interleaved, keep a loaded machine's drift out of
// the ratios between rows.
const std::string& random_input(std::size_t size)
{
    static std::map<std::size_t, std::string> inputs;
    auto found = inputs.find(size);
    if (found == inputs.end()) {
        std::mt19937_64 random(42);
        found = inputs.emplace(size, random_bytes(size, random)).first;
    }
    return found->second;
}

void convert(benchmark::State& state, line_encoder encode, line_end end)
{
    const std::string& bytes = random_input(static_cast<std::size_t>(state.range(0)));
    discarding_sink sink;
    for (auto _ : state) {
        memory_source source(bytes);
        write_hex_initializer(source, sink, encode, end, input_block_for(bytes.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void write_hex_initializer_fastest(benchmark::State& state)
{
    convert(state, fastest_line_encoder().encode, line_end::lf);
}

// Rows named <encoder>/<lf or crlf>/<input bytes>.
void register_each_encoder_and_line_end()
{
    for (const named_line_encoder& encoder : supported_line_encoders()) {
        for (const line_end end : {line_end::lf, line_end::crlf}) {
            const std::string name = std::string(encoder.name) + (end == line_end::crlf ? "/crlf" : "/lf");
            const auto run = [encoder, end](benchmark::State& state) { convert(state, encoder.encode, end); };
            benchmark::RegisterBenchmark(name.c_str(), run)->Arg(1 << 20)->Arg(64 << 20);
        }
    }
}

}  // namespace

BENCHMARK(write_hex_initializer_fastest)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(64 << 20);

int main(int argc, char** argv)
{
    register_each_encoder_and_line_end();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
