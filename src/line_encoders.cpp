#include "line_encoders.h"

#include "line_encoders_x86.h"
#include "plain_line_encoder.h"

namespace {

// Every encoder, fastest first, with the test whether this processor can run
// it. __builtin_cpu_supports counts a feature only where the system also
// saves its registers.
struct encoder_entry {
    named_line_encoder encoder;
    bool (*runs_here)();
};

constexpr encoder_entry all_encoders[] = {
#ifdef HEXINIT_HAVE_X86_SIMD
    {{"avx2", encode_lines_avx2}, [] { return __builtin_cpu_supports("avx2") != 0; }},
    {{"ssse3", encode_lines_ssse3}, [] { return __builtin_cpu_supports("ssse3") != 0; }},
#endif
    {{"plain", encode_lines_plain}, [] { return true; }},
};

}  // namespace

const std::vector<named_line_encoder>& supported_line_encoders()
{
    static const std::vector<named_line_encoder> supported = [] {
        std::vector<named_line_encoder> found;
        for (const encoder_entry& entry : all_encoders) {
            if (entry.runs_here())
                found.push_back(entry.encoder);
        }
        return found;
    }();
    return supported;
}

const named_line_encoder& fastest_line_encoder()
{
    return supported_line_encoders().front();
}
