#include "editor/library/RunDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace plenk {

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kEndOfBlock = 256;
constexpr int kLitLenSymbols = 286;
constexpr int kDistanceSymbols = 30;
constexpr int kCodeLengthSymbols = 19;
// The longest codes the format allows in each alphabet.
constexpr int kMaxLitLenBits = 15;
constexpr int kMaxCodeLengthBits = 7;
// A match is stored in a token as this plus its length; a literal as itself.
constexpr std::uint16_t kMatchToken = 256;

struct LengthCode {
  std::uint16_t symbol = 0;
  std::uint8_t extraBits = 0;
  std::uint16_t base = 0;
};

// The shortest length of each length symbol (257 on) and its extra bits.
constexpr int kLengthBases[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// The length symbol, its extra bits and its base for every match length.
constexpr std::array<LengthCode, kMaxMatch + 1> makeLengthCodes() {
  const auto& kBases = kLengthBases;
  const auto& kExtra = kLengthExtraBits;
  std::array<LengthCode, kMaxMatch + 1> codes{};
  for (int i = 0; i < 29; ++i) {
    // 258 has a symbol of its own, though 227 plus five extra bits could reach it.
    const int end = i == 28 ? kMaxMatch + 1 : i == 27 ? kMaxMatch : kBases[i + 1];
    for (int length = kBases[i]; length < end; ++length) {
      codes[static_cast<std::size_t>(length)] = {static_cast<std::uint16_t>(257 + i), static_cast<std::uint8_t>(kExtra[i]),
                                                 static_cast<std::uint16_t>(kBases[i])};
    }
  }
  return codes;
}
constexpr std::array<LengthCode, kMaxMatch + 1> kLengthCodes = makeLengthCodes();

// The order in which the code-length alphabet's own lengths are written.
constexpr std::array<int, kCodeLengthSymbols> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};

// Code lengths of at most `maxBits` for the frequencies (0 for unused
// symbols). The code is always complete, as inflaters insist: at least two
// symbols get a code, unused ones standing in when needed.
template <std::size_t N>
std::array<std::uint8_t, N> codeLengths(std::array<std::uint32_t, N> freq, int maxBits) {
  std::array<std::uint8_t, N> lengths{};
  std::array<int, N> symbols{};
  int n = 0;
  for (std::size_t s = 0; s < N; ++s) {
    if (freq[s] > 0) symbols[static_cast<std::size_t>(n++)] = static_cast<int>(s);
  }
  for (std::size_t s = 0; n < 2 && s < N; ++s) {
    if (freq[s] == 0) {
      freq[s] = 1;
      symbols[static_cast<std::size_t>(n++)] = static_cast<int>(s);
    }
  }
  std::sort(symbols.begin(), symbols.begin() + n, [&freq](int a, int b) {
    const auto fa = freq[static_cast<std::size_t>(a)];
    const auto fb = freq[static_cast<std::size_t>(b)];
    return fa != fb ? fa < fb : a < b;
  });

  // Huffman's tree by two queues: the leaves in rising weight, then the
  // inner nodes in the order they are made, which is also rising weight.
  const int nodes = 2 * n - 1;
  std::array<std::uint64_t, 2 * N> weight{};
  std::array<int, 2 * N> parent{};
  for (int i = 0; i < n; ++i) weight[static_cast<std::size_t>(i)] = freq[static_cast<std::size_t>(symbols[static_cast<std::size_t>(i)])];
  int leaf = 0;
  int inner = n;
  const auto lightest = [&](int made) {
    if (leaf < n && (inner >= made || weight[static_cast<std::size_t>(leaf)] <= weight[static_cast<std::size_t>(inner)])) return leaf++;
    return inner++;
  };
  for (int made = n; made < nodes; ++made) {
    const int a = lightest(made);
    const int b = lightest(made);
    weight[static_cast<std::size_t>(made)] = weight[static_cast<std::size_t>(a)] + weight[static_cast<std::size_t>(b)];
    parent[static_cast<std::size_t>(a)] = parent[static_cast<std::size_t>(b)] = made;
  }
  // Depths from the root (the last node); a parent always comes after its children.
  std::array<int, 2 * N> depth{};
  for (int i = nodes - 2; i >= 0; --i) depth[static_cast<std::size_t>(i)] = depth[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])] + 1;

  // How many codes of each length, the deepest cut to the limit.
  std::array<long, 32> count{};
  for (int i = 0; i < n; ++i) ++count[static_cast<std::size_t>(std::min(depth[static_cast<std::size_t>(i)], maxBits))];
  // Cutting made the code over-full (its Kraft sum, in units of the
  // longest code, above one). Each step takes a code at the deepest level
  // short of the limit one level down, where it and one of the cut codes
  // become siblings: the sum falls by exactly one unit.
  long kraft = 0;
  for (int bits = 1; bits <= maxBits; ++bits) kraft += count[static_cast<std::size_t>(bits)] << (maxBits - bits);
  while (kraft > (1L << maxBits)) {
    int bits = maxBits - 1;
    while (bits > 1 && count[static_cast<std::size_t>(bits)] == 0) --bits;
    --count[static_cast<std::size_t>(bits)];
    count[static_cast<std::size_t>(bits + 1)] += 2;
    --count[static_cast<std::size_t>(maxBits)];
    --kraft;
  }
  // The shortest codes to the most frequent symbols.
  int next = n - 1;
  for (int bits = 1; bits <= maxBits; ++bits) {
    for (long c = 0; c < count[static_cast<std::size_t>(bits)]; ++c) {
      lengths[static_cast<std::size_t>(symbols[static_cast<std::size_t>(next--)])] = static_cast<std::uint8_t>(bits);
    }
  }
  return lengths;
}

// The canonical codes of the lengths, bit-reversed: deflate writes a code
// from its first bit, and the writer sends the lowest bit first.
template <std::size_t N>
std::array<std::uint16_t, N> canonicalCodes(const std::array<std::uint8_t, N>& lengths) {
  std::array<int, 16> perLength{};
  for (const std::uint8_t l : lengths) ++perLength[l];
  perLength[0] = 0;
  std::array<int, 16> nextCode{};
  int code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + perLength[static_cast<std::size_t>(bits - 1)]) << 1;
    nextCode[static_cast<std::size_t>(bits)] = code;
  }
  std::array<std::uint16_t, N> codes{};
  for (std::size_t s = 0; s < N; ++s) {
    const int bits = lengths[s];
    if (bits == 0) continue;
    const int c = nextCode[static_cast<std::size_t>(bits)]++;
    int reversed = 0;
    for (int k = 0; k < bits; ++k) reversed |= ((c >> k) & 1) << (bits - 1 - k);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}
  // Up to 31 bits at a time.
  void put(std::uint32_t value, int bits) {
    pending_ |= static_cast<std::uint64_t>(value) << count_;
    count_ += bits;
    if (count_ >= 32) {
      for (int k = 0; k < 4; ++k) *out_++ = static_cast<std::uint8_t>(pending_ >> (8 * k));
      pending_ >>= 32;
      count_ -= 32;
    }
  }
  std::uint8_t* finish() {
    for (; count_ > 0; count_ -= 8) {
      *out_++ = static_cast<std::uint8_t>(pending_);
      pending_ >>= 8;
    }
    count_ = 0;
    return out_;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t pending_ = 0;
  int count_ = 0;
};

struct CodeLengthSymbol {
  std::uint8_t symbol;
  std::uint8_t extra;  // the repeat count less its base, for 16, 17 and 18
};

constexpr int extraBitsOf(int codeLengthSymbol) {
  return codeLengthSymbol == 16 ? 2 : codeLengthSymbol == 17 ? 3 : codeLengthSymbol == 18 ? 7 : 0;
}

// The lengths of both alphabets as one run-length coded sequence.
std::vector<CodeLengthSymbol> runLengthCoded(const std::vector<std::uint8_t>& lengths) {
  std::vector<CodeLengthSymbol> out;
  std::size_t i = 0;
  while (i < lengths.size()) {
    const std::uint8_t l = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == l) ++run;
    i += run;
    if (l == 0) {
      while (run >= 11) {
        const std::size_t k = std::min<std::size_t>(run, 138);
        out.push_back({18, static_cast<std::uint8_t>(k - 11)});
        run -= k;
      }
      if (run >= 3) {
        out.push_back({17, static_cast<std::uint8_t>(run - 3)});
        run = 0;
      }
    } else if (run >= 4) {
      out.push_back({l, 0});
      --run;
      while (run >= 3) {
        const std::size_t k = std::min<std::size_t>(run, 6);
        out.push_back({16, static_cast<std::uint8_t>(k - 3)});
        run -= k;
      }
    }
    for (; run > 0; --run) out.push_back({l, 0});
  }
  return out;
}

}  // namespace

void deflateRuns(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  // Literals and matches, in a buffer each thread keeps: a picture's worth
  // would otherwise be mapped and unmapped for every call.
  thread_local std::vector<std::uint16_t> tokens;
  tokens.clear();
  tokens.reserve(data.size());
  std::array<std::uint32_t, kLitLenSymbols> litFreq{};
  std::array<std::uint32_t, kDistanceSymbols> distFreq{};
  const std::size_t n = data.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = data[i++];
    tokens.push_back(b);
    ++litFreq[b];
    std::size_t run = 0;
    while (i + run < n && data[i + run] == b) ++run;
    // Repeats of the byte just written: matches at distance 1. One or two
    // left over are written as literals.
    while (run >= kMinMatch) {
      const std::size_t length = std::min<std::size_t>(run, kMaxMatch);
      tokens.push_back(static_cast<std::uint16_t>(kMatchToken + length));
      ++litFreq[kLengthCodes[length].symbol];
      ++distFreq[0];
      i += length;
      run -= length;
    }
  }
  ++litFreq[kEndOfBlock];

  const auto litLengths = codeLengths(litFreq, kMaxLitLenBits);
  const auto distLengths = codeLengths(distFreq, kMaxLitLenBits);
  const auto litCodes = canonicalCodes(litLengths);
  const auto distCodes = canonicalCodes(distLengths);
  int litCount = kLitLenSymbols;
  while (litCount > 257 && litLengths[static_cast<std::size_t>(litCount - 1)] == 0) --litCount;
  int distCount = kDistanceSymbols;
  while (distCount > 1 && distLengths[static_cast<std::size_t>(distCount - 1)] == 0) --distCount;

  std::vector<std::uint8_t> allLengths(litLengths.begin(), litLengths.begin() + litCount);
  allLengths.insert(allLengths.end(), distLengths.begin(), distLengths.begin() + distCount);
  const std::vector<CodeLengthSymbol> lengthSymbols = runLengthCoded(allLengths);
  std::array<std::uint32_t, kCodeLengthSymbols> clFreq{};
  for (const CodeLengthSymbol& s : lengthSymbols) ++clFreq[s.symbol];
  const auto clLengths = codeLengths(clFreq, kMaxCodeLengthBits);
  const auto clCodes = canonicalCodes(clLengths);
  int clCount = kCodeLengthSymbols;
  while (clCount > 4 && clLengths[static_cast<std::size_t>(kCodeLengthOrder[static_cast<std::size_t>(clCount - 1)])] == 0) --clCount;

  // The exact size in bits, so that the output is sized once.
  std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(clCount);
  for (const CodeLengthSymbol& s : lengthSymbols) bits += clLengths[s.symbol] + static_cast<std::uint64_t>(extraBitsOf(s.symbol));
  for (std::size_t s = 0; s < litFreq.size(); ++s) bits += static_cast<std::uint64_t>(litFreq[s]) * litLengths[s];
  for (int s = 257; s < kLitLenSymbols; ++s) {
    bits += static_cast<std::uint64_t>(litFreq[static_cast<std::size_t>(s)]) * static_cast<std::uint64_t>(kLengthExtraBits[s - 257]);
  }
  bits += static_cast<std::uint64_t>(distFreq[0]) * distLengths[0];
  const std::size_t deflateBytes = static_cast<std::size_t>((bits + 7) / 8);
  // Room for the writer's last whole word past the end.
  out.resize(2 + deflateBytes + 4 + 4);

  out[0] = 0x78;  // deflate, 32 KB window
  out[1] = 0x01;  // quickest; makes the header a multiple of 31
  BitWriter writer(out.data() + 2);
  writer.put(1, 1);  // the last block
  writer.put(2, 2);  // with codes of its own
  writer.put(static_cast<std::uint32_t>(litCount - 257), 5);
  writer.put(static_cast<std::uint32_t>(distCount - 1), 5);
  writer.put(static_cast<std::uint32_t>(clCount - 4), 4);
  for (int k = 0; k < clCount; ++k) writer.put(clLengths[static_cast<std::size_t>(kCodeLengthOrder[static_cast<std::size_t>(k)])], 3);
  for (const CodeLengthSymbol& s : lengthSymbols) {
    writer.put(clCodes[s.symbol], clLengths[s.symbol]);
    if (const int extra = extraBitsOf(s.symbol)) writer.put(s.extra, extra);
  }
  for (const std::uint16_t token : tokens) {
    if (token < kMatchToken) {
      writer.put(litCodes[token], litLengths[token]);
      continue;
    }
    const std::size_t length = token - kMatchToken;
    const LengthCode& code = kLengthCodes[length];
    writer.put(litCodes[code.symbol], litLengths[code.symbol]);
    if (code.extraBits) writer.put(static_cast<std::uint32_t>(length - code.base), code.extraBits);
    writer.put(distCodes[0], distLengths[0]);
  }
  writer.put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
  std::uint8_t* end = writer.finish();

  uLong checksum = adler32(0, nullptr, 0);
  for (std::size_t at = 0; at < n;) {
    const std::size_t piece = std::min<std::size_t>(n - at, std::size_t{1} << 30);
    checksum = adler32(checksum, data.data() + at, static_cast<uInt>(piece));
    at += piece;
  }
  for (int k = 3; k >= 0; --k) *end++ = static_cast<std::uint8_t>(checksum >> (8 * k));
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace plenk
