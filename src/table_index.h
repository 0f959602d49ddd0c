// The index that a file table's find looks a path up in, in constant time:
// a perfect hash of the table's paths, made where the paths are known (by
// hexinit-embed, at build time), and the C header that holds it.
#ifndef HEXINIT_TABLE_INDEX_H
#define HEXINIT_TABLE_INDEX_H

#include <cstdint>
#include <string>
#include <vector>

// The hash of a path's bytes that the table's find computes in C
// (table.c.in's NAME_hash): the same on every processor, whatever its byte
// order.
std::uint64_t table_path_hash(const std::string& path);

// The text of NAME.index.h for the paths, sorted as the table is: the
// number of buckets and of slots, each bucket's seed and each slot's entry
// (the number of paths for an empty slot); a path's bucket is the high half
// of its hash modulo the buckets, its slot the mix of its hash and its
// bucket's seed modulo the slots. Where no seeds are found (two paths of
// one hash) or there are no paths, no slots, and find searches the sorted
// table.
std::string table_index_text(const std::vector<std::string>& sorted_paths);

#endif
