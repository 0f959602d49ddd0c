// Prints the names of the line encoders this processor is offered, fastest
// first, on one line: a test runs it on an emulated processor.
#include "line_encoders.h"

#include <cstdio>

int main()
{
    for (const named_line_encoder& encoder : supported_line_encoders())
        std::printf("%s ", encoder.name);
    std::printf("\n");
}
