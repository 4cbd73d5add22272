#include "platform/graphics/flat_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Inflated by zlib, which also checks the Adler-32 and every code's shape.
Bytes inflated(const std::string& stream, std::size_t size, int& status) {
    Bytes out(size + 1);
    uLongf length = static_cast<uLongf>(out.size());
    status = uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    out.resize(length);
    return out;
}

Bytes repeated(std::size_t count, uint8_t byte) { return Bytes(count, byte); }

Bytes pattern(std::size_t count, Bytes period) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(period[i % period.size()]);
    return out;
}

// Rows of 100 bytes, each the one above with a few bytes changed.
Bytes driftingRows() {
    Bytes out(100);
    std::mt19937 random(5);
    for (int row = 1; row < 200; ++row) {
        out.insert(out.end(), out.end() - 100, out.end());
        for (int k = 0; k < 3; ++k) out[out.size() - 100 + random() % 100] = static_cast<uint8_t>(random());
    }
    return out;
}

Bytes noise(std::size_t count) {
    Bytes out(count);
    std::mt19937 random(3);
    for (uint8_t& byte : out) byte = static_cast<uint8_t>(random());
    return out;
}

TEST(FlatDeflate, InflatesBackToTheBytes) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t rowBytes;
    };
    const Case cases[] = {
        {"one byte", {42}, 1},
        {"a run longer than any match", repeated(1000, 7), 100},
        {"two bytes and four bytes over again", pattern(999, {1, 2}), 33},
        {"a pattern of four", pattern(1001, {9, 8, 7, 6}), 1001},
        {"rows like the one above", driftingRows(), 100},
        {"rows wider than the window", pattern(80000, {0, 0, 0, 1, 2, 3, 4, 5}), 40000},
        {"noise enough for several blocks", noise(200000), 1000},
        {"noise, summed whole in stretches, ending in part of sixteen", noise(150001), 50000},
        {"bytes of 255, as large as each sum gets", repeated(300007, 255), 50000},
    };
    for (const Case& c : cases) {
        std::string stream = "kept";
        graphics::appendFlatDeflate(c.bytes.data(), c.bytes.size(), c.rowBytes, stream);
        ASSERT_EQ(stream.compare(0, 4, "kept"), 0) << c.what;
        int status = Z_OK;
        const Bytes back = inflated(stream.substr(4), c.bytes.size(), status);
        EXPECT_EQ(status, Z_OK) << c.what;
        EXPECT_TRUE(back == c.bytes) << c.what << ": " << back.size() << " bytes back of " << c.bytes.size();
    }
}

// Stretches made apart, at any split, read back as one stream of the whole:
// each ends on a byte and only the last ends the data.
TEST(FlatDeflate, StretchesMadeApartJoinIntoOneStream) {
    const Bytes bytes = driftingRows();
    for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{9950}, bytes.size()}) {
        std::string stream;
        graphics::appendZlibHeader(stream);
        const uint32_t first = graphics::appendDeflateStretch(bytes.data(), split, 100, false, stream);
        const uint32_t second = graphics::appendDeflateStretch(bytes.data() + split, bytes.size() - split, 100, true, stream);
        graphics::appendZlibCheck(graphics::joinedAdler32(first, second, bytes.size() - split), stream);
        int status = Z_OK;
        const Bytes back = inflated(stream, bytes.size(), status);
        EXPECT_EQ(status, Z_OK) << "split at " << split;
        EXPECT_TRUE(back == bytes) << "split at " << split << ": " << back.size() << " bytes back of " << bytes.size();
    }
}

// Rows the same as the one above are long matches, so noise repeated row
// after row takes about what one row of it takes.
TEST(FlatDeflate, FindsTheRowAbove) {
    Bytes rows;
    const Bytes row = noise(641);
    for (int y = 0; y < 960; ++y) rows.insert(rows.end(), row.begin(), row.end());
    std::string stream;
    graphics::appendFlatDeflate(rows.data(), rows.size(), row.size(), stream);
    EXPECT_LT(stream.size(), rows.size() / 100);
    int status = Z_OK;
    EXPECT_TRUE(inflated(stream, rows.size(), status) == rows);
    EXPECT_EQ(status, Z_OK);
}

// Fibonacci counts make the deepest Huffman tree there is: 24 deep for 25
// symbols. Held to 15 bits, the code must still be complete (Kraft's sum
// exactly 1), give every used symbol a code and no unused one.
TEST(FlatDeflate, CodeLengthsAreHeldToTheLimitAndComplete) {
    std::vector<uint32_t> counts = {0, 0, 0};
    for (uint32_t a = 1, b = 1; counts.size() < 28; b += a, a = b - a) counts.push_back(a);
    for (int limit : {15, 7}) {
        std::vector<uint8_t> lengths(counts.size(), 99);
        graphics::huffmanCodeLengths(counts, limit, lengths.data());
        double kraft = 0;
        for (std::size_t s = 0; s < counts.size(); ++s) {
            EXPECT_EQ(lengths[s] == 0, counts[s] == 0) << "symbol " << s;
            EXPECT_LE(lengths[s], limit) << "symbol " << s;
            if (lengths[s] > 0) kraft += 1.0 / static_cast<double>(1u << lengths[s]);
        }
        EXPECT_EQ(kraft, 1.0) << "limit " << limit;
    }
}

}  // namespace
