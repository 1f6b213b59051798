#pragma once
// A zlib stream writer for data that is mostly runs of one byte value, such
// as picture rows after the "sub" filter: it finds repeats of the previous
// byte only (distance 1) and writes one deflate block with Huffman codes
// built for the data. Any inflater reads the result. For such data it is
// several times quicker than a general deflater's quickest setting, with
// files of about the same size; for other data it stays correct but
// compresses poorly.

#include <cstdint>
#include <span>
#include <vector>

namespace plenk {

// Replaces `out` with the zlib stream (header, deflate data, Adler-32) of `data`.
void deflateRuns(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

}  // namespace plenk
