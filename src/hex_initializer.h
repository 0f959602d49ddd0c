#ifndef HEXINIT_HEX_INITIALIZER_H
#define HEXINIT_HEX_INITIALIZER_H

#include <istream>
#include <ostream>

// Reads `source` to its end and writes its bytes to `sink` as a brace-enclosed
// list of hexadecimal byte literals, twelve to a line:
//
//   {
//   \t0x00, 0x01, ..., 0x0b, 
//   \t0x0c, 0x0d
//   }
//
// Reading stops at the end of the source or at a read error (a stream buffer
// that throws leaves the source bad); the closing brace is written either way.
// Reading also stops early once the sink has failed, since nothing more can
// reach it. Failures are left in the streams' states, not reported here.
std::ostream& write_hex_initializer(std::istream& source, std::ostream& sink);

#endif
