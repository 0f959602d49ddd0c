#include "table_index.h"

#include <algorithm>
#include <numeric>

namespace {

// A 64-bit finalizer: every bit of the result depends on every bit given.
std::uint64_t mixed(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdu;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53u;
    value ^= value >> 33;
    return value;
}

std::uint64_t slot_hash(std::uint64_t hash, std::uint32_t seed)
{
    return mixed(hash ^ seed);
}

// Tries enough seeds for a bucket of a few paths at this load, and few
// enough that a hopeless table (two paths of one hash) gives up quickly.
constexpr std::uint32_t seeds_tried = 1u << 20;

}  // namespace

std::uint64_t table_path_hash(const std::string& path)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(path.data());
    std::size_t left = path.size();
    std::uint64_t hash = 0x9e3779b97f4a7c15u ^ static_cast<std::uint64_t>(left);
    // Eight bytes at a time, taken in little-endian order on every processor.
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9u;
        hash ^= hash >> 31;
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < left; ++i)
        word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return mixed((hash ^ word) * 0x94d049bb133111ebu);
}

std::string table_index_text(const std::vector<std::string>& sorted_paths)
{
    const std::string opening = "/* The index of the table's find, a perfect hash of its paths. Written by\n"
                                "   hexinit-embed. */\n";
    const std::size_t count = sorted_paths.size();
    const std::string no_index = opening + "#define HEXINIT_INDEX_SLOTS 0\n";
    if (count == 0)
        return no_index;
    // Four paths a bucket, and a fifth of the slots left empty, for seeds
    // found in a few tries each.
    const std::size_t bucket_count = count / 4 + 1;
    const std::size_t slot_count = count + count / 4 + 1;
    std::vector<std::uint64_t> hashes(count);
    std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
    for (std::size_t i = 0; i < count; ++i) {
        hashes[i] = table_path_hash(sorted_paths[i]);
        buckets[(hashes[i] >> 32) % bucket_count].push_back(static_cast<std::uint32_t>(i));
    }
    // The largest buckets first, while most slots are free; ties in bucket
    // order, so that the same paths give the same index.
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });
    std::vector<std::uint32_t> seeds(bucket_count, 0);
    std::vector<std::size_t> slots(slot_count, count);
    std::vector<std::size_t> taken;
    for (const std::size_t bucket : order) {
        if (buckets[bucket].empty())
            break;
        bool placed = false;
        for (std::uint32_t seed = 0; seed < seeds_tried && !placed; ++seed) {
            taken.clear();
            placed = true;
            for (const std::uint32_t path : buckets[bucket]) {
                const std::size_t slot = slot_hash(hashes[path], seed) % slot_count;
                if (slots[slot] != count || std::find(taken.begin(), taken.end(), slot) != taken.end()) {
                    placed = false;
                    break;
                }
                taken.push_back(slot);
            }
            if (!placed)
                continue;
            seeds[bucket] = seed;
            for (std::size_t i = 0; i < taken.size(); ++i)
                slots[taken[i]] = buckets[bucket][i];
        }
        if (!placed)
            return no_index;
    }
    std::string text = opening + "#define HEXINIT_INDEX_BUCKETS " + std::to_string(bucket_count) + "u\n" +
                       "#define HEXINIT_INDEX_SLOTS " + std::to_string(slot_count) + "u\n" +
                       "#define HEXINIT_INDEX_SEEDS";
    for (std::size_t i = 0; i < bucket_count; ++i)
        text += (i % 12 == 0 ? " \\\n    " : " ") + std::to_string(seeds[i]) + "u,";
    text += "\n#define HEXINIT_INDEX_ENTRIES";
    for (std::size_t i = 0; i < slot_count; ++i)
        text += (i % 12 == 0 ? " \\\n    " : " ") + std::to_string(slots[i]) + "u,";
    return text + "\n";
}
