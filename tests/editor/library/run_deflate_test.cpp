// The run-length deflate writer: whatever it is given, zlib's inflater reads
// back the very bytes, including data whose best codes run deeper than the
// format allows.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "editor/library/RunDeflate.h"

namespace plenk {
namespace {

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
  std::vector<std::uint8_t> out(size + 16);
  uLongf length = static_cast<uLongf>(out.size());
  const int status = uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
  EXPECT_EQ(status, Z_OK);
  out.resize(status == Z_OK ? length : 0);
  return out;
}

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed, int values) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(values));
  return out;
}

// Symbol k appears about as often as the k-th Fibonacci number: Huffman's
// code for that would be as deep as there are symbols.
std::vector<std::uint8_t> fibonacciSkewed() {
  std::vector<std::uint8_t> out;
  std::uint64_t a = 1, b = 1;
  for (int symbol = 0; symbol < 26; ++symbol) {
    for (std::uint64_t k = 0; k < a; ++k) {
      out.push_back(static_cast<std::uint8_t>(symbol));
      out.push_back(static_cast<std::uint8_t>(symbol + 100));  // no runs: every byte a literal
    }
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  return out;
}

TEST(RunDeflate, InflatesBackToTheSameBytes) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> data;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte", {42}},
      {"two equal bytes", {7, 7}},
      {"a run of exactly three", {9, 9, 9, 9}},
      {"zeros over many longest matches", std::vector<std::uint8_t>(100'000, 0)},
      {"a longest match and one over", std::vector<std::uint8_t>(1 + 258 + 1, 5)},
      {"a longest match and two over", std::vector<std::uint8_t>(1 + 258 + 2, 5)},
      {"noise, every value", randomBytes(50'000, 1, 256)},
      {"noise of few values, short runs", randomBytes(50'000, 2, 3)},
      {"skewed far past the longest code", fibonacciSkewed()},
  };
  // Filtered rows as a thumbnail makes them: mostly zeros, some edges.
  std::vector<std::uint8_t> rows(280 * 4 * 200, 0);
  std::mt19937 rng(3);
  for (std::size_t i = 0; i < rows.size(); i += 1 + rng() % 97) rows[i] = static_cast<std::uint8_t>(rng());
  cases.push_back({"sparse edges in zero rows", rows});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> stream{1, 2, 3};  // whatever was there before is replaced
    deflateRuns(c.data, stream);
    EXPECT_EQ(inflated(stream, c.data.size()), c.data);
  }
}

TEST(RunDeflate, RunsCompressAndNoiseCostLittleMore) {
  std::vector<std::uint8_t> stream;
  deflateRuns(std::vector<std::uint8_t>(100'000, 0), stream);
  EXPECT_LT(stream.size(), 200u);
  const std::vector<std::uint8_t> noise = randomBytes(50'000, 4, 256);
  deflateRuns(noise, stream);
  EXPECT_LT(stream.size(), noise.size() + noise.size() / 50);
}

}  // namespace
}  // namespace plenk
