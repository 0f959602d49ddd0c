#ifndef HEXINIT_HEX_INITIALIZER_INTERNAL_H
#define HEXINIT_HEX_INITIALIZER_INTERNAL_H

#include "line_encoders.h"

#include <istream>
#include <ostream>

// write_hex_initializer with a chosen line encoder, so that each one can be
// tested and measured through the whole writer.
std::ostream& write_hex_initializer_with(std::istream& source, std::ostream& sink, line_encoder encode);

#endif
