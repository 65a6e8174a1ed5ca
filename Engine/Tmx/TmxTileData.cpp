/*
 * Turns the text of a layer into one 32-bit value per cell, by a csv or a base64 route. The csv
 * route checks and stores values as it scans. The base64 route first gets raw bytes, directly or
 * through inflateExactly, whose buffer is sized from the cell count and not from the stream, then
 * joins each four bytes into a value. Failures return false with a reason in error.
 */
#include "Tmx/TmxTileData.h"

#include <zlib.h>

#include <climits>

#include "Base/Base64.h"

namespace kv {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Inflates exactly `size` bytes into `out`; refuses a stream that is shorter, longer or damaged.
bool inflateExactly(const std::vector<uint8_t>& in, bool gzip, uint8_t* out, size_t size, std::string& error) {
  if (in.size() > UINT_MAX || size > UINT_MAX) {
    error = "compressed layer data is too large";
    return false;
  }
  z_stream s{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer; without it only the
  // zlib wrapper is accepted.
  if (inflateInit2(&s, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    error = "cannot start decompression";
    return false;
  }
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out;
  s.avail_out = static_cast<uInt>(size);
  int rc = Z_OK;
  while (rc == Z_OK && s.avail_out > 0) rc = inflate(&s, Z_NO_FLUSH);
  // Z_OK here means the output filled up before inflate reported the end of the stream, which may
  // still have its trailer to read. One spare byte gives inflate room to go on, and reaching the
  // end with that byte unused proves an exact fit.
  if (rc == Z_OK) {
    // The layer is full: the stream must end here, without another byte.
    uint8_t extra;
    s.next_out = &extra;
    s.avail_out = 1;
    rc = inflate(&s, Z_NO_FLUSH);
    if (rc == Z_OK || (rc == Z_STREAM_END && s.avail_out == 0)) {
      inflateEnd(&s);
      error = "compressed layer data holds more tiles than the layer";
      return false;
    }
  }
  const bool ended = rc == Z_STREAM_END;
  const bool full = s.total_out == size;
  const std::string zlibMessage = s.msg ? s.msg : "zlib error";
  inflateEnd(&s);
  if (ended && full) return true;
  if (ended) {
    error = "compressed layer data holds fewer tiles than the layer";
  } else if (rc == Z_BUF_ERROR) {
    // Z_BUF_ERROR means inflate could make no progress: there was room for output but the input
    // had run out.
    error = "compressed layer data is truncated";
  } else {
    error = "damaged compressed layer data (" + zlibMessage + ")";
  }
  return false;
}

}  // namespace

bool decodeTmxCsv(std::string_view text, size_t cellCount, std::vector<uint32_t>& out, std::string& error) {
  out.clear();
  out.reserve(cellCount);
  size_t pos = 0;
  while (true) {
    size_t comma = text.find(',', pos);
    std::string_view token = trim(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    bool last = comma == std::string_view::npos;
    if (token.empty()) {
      // Only the end may be empty: "1,2," or an empty layer.
      if (!last) {
        error = "empty value in csv layer data";
        return false;
      }
      break;
    }
    // Checked after every digit, the 64-bit sum cannot wrap: 4294967295 passes, while the tenth
    // digit of 4294967296 takes it over the limit.
    uint64_t v = 0;
    for (char c : token) {
      if (c < '0' || c > '9') {
        error = "csv layer data holds a value that is not a gid";
        return false;
      }
      v = v * 10 + uint64_t(c - '0');
      if (v > UINT32_MAX) {
        error = "csv layer data holds a gid above 32 bits";
        return false;
      }
    }
    // Tested before the push, so a long list is refused at its first surplus value and out never
    // outgrows the layer.
    if (out.size() == cellCount) {
      error = "csv layer data holds more tiles than the layer";
      return false;
    }
    out.push_back(static_cast<uint32_t>(v));
    if (last) break;
    pos = comma + 1;
  }
  if (out.size() != cellCount) {
    error = "csv layer data holds " + std::to_string(out.size()) + " tiles, the layer has " + std::to_string(cellCount);
    return false;
  }
  return true;
}

bool decodeTmxBase64(std::string_view text, TmxCompression compression, size_t cellCount,
                     std::vector<uint32_t>& out, std::string& error) {
  out.clear();
  std::optional<std::vector<uint8_t>> bytes = decodeBase64(text);
  if (!bytes) {
    error = "layer data is not valid base64";
    return false;
  }
  const size_t size = cellCount * 4;
  std::vector<uint8_t> raw;
  if (compression == TmxCompression::None) {
    if (bytes->size() != size) {
      error = "base64 layer data holds " + std::to_string(bytes->size()) + " bytes, the layer needs " + std::to_string(size);
      return false;
    }
    raw = std::move(*bytes);
  } else {
    raw.resize(size);
    if (!inflateExactly(*bytes, compression == TmxCompression::Gzip, raw.data(), size, error)) return false;
  }
  out.resize(cellCount);
  for (size_t i = 0; i < cellCount; ++i) {
    const uint8_t* p = raw.data() + i * 4;
    // The low byte comes first whatever the host's byte order: 05 00 00 80 gives 0x80000005. The
    // casts keep the shift by 24 out of signed int.
    out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  return true;
}

}  // namespace kv
