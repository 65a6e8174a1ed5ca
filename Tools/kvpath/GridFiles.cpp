/*
 * Parses grid maps and path queries from text held in memory, and reads the files that hold them.
 * Each parser draws lines from a Lines walker, splits them into fields where needed and checks
 * them before storing the result; the first problem ends the parse through fail, which records the
 * line and message. A map has to be parsed before its scenarios, since parseScenarios compares
 * their size with it. On failure the output may be partly filled, so it counts only when the
 * parser returns true.
 */
#include "GridFiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace kvpath {
namespace {

// Walks a text line by line, dropping a '\r' before each '\n'.
class Lines {
 public:
  explicit Lines(std::string_view text) : m_text(text) {}
  bool next(std::string_view& line) {
    // A final '\n' starts no further line: "a\n" gives one line, and empty text gives none.
    if (m_pos >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the '\n'. After a last line without one this lands past the end, which the >=
    // test above allows for.
    m_pos = end + 1;
    ++m_number;
    return true;
  }
  // The number of the line last returned, 0 before the first. Parsers add 1 when the lines run
  // out, to point at the line that is absent.
  int number() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
  int m_number = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The fields are views into the caller's text, not copies, and are valid only as long as that text
// is.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    // Blanks at the end of the line leave start at the end too, and must not count as a field.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool isBlankLine(std::string_view line) { return splitFields(line).empty(); }

bool parseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // For "12x" from_chars succeeds and stops at the 'x'; only the pointer test refuses it. out
  // already holds 12 then, so it means nothing after a false return.
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseNumber(std::string_view s, double& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan", which isfinite refuses.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Always returns false, so a parser can record the error and leave in one statement.
bool fail(ParseError& error, int line, std::string message) {
  error.line = line;
  error.message = std::move(message);
  return false;
}

std::string quoted(std::string_view s) {
  constexpr size_t kShown = 40;
  std::string out = "'";
  for (char c : s.substr(0, kShown)) {
    // Never echo control bytes from a file into a terminal.
    out += (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) ? c : '?';
  }
  if (s.size() > kShown) out += "...";
  return out + "'";
}

// Checks a grid size before anything is allocated for it.
bool checkSize(int width, int height, int line, ParseError& error) {
  // The product is taken in 64 bits, so it cannot overflow an int before it is compared. Without
  // these limits a short header could demand a huge allocation.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxCells) {
    return fail(error, line,
                "grid size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is outside 1.." + std::to_string(kMaxSide) + " per side");
  }
  return true;
}

}  // namespace

bool parseMovingAiMap(std::string_view text, Grid& out, ParseError& error) {
  Lines lines(text);
  std::string_view line;
  // -1 marks a size not given yet, which also reveals a repeated line. The file cannot supply it,
  // since negative values are refused; a 0 gets through here and is stopped by checkSize.
  int width = -1, height = -1;
  bool typed = false, mapSeen = false;
  // The header lines may come in any order, with blank lines between them, until "map" ends them.
  // Among the rows below, a blank line is an error because its length is wrong.
  while (!mapSeen) {
    if (!lines.next(line)) return fail(error, lines.number() + 1, "missing 'map' line");
    const auto f = splitFields(line);
    if (f.empty()) continue;
    if (f[0] == "map" && f.size() == 1) {
      mapSeen = true;
    } else if (f[0] == "type" && f.size() == 2) {
      if (f[1] != "octile") return fail(error, lines.number(), "map type " + quoted(f[1]) + " is not 'octile'");
      typed = true;
    } else if ((f[0] == "height" || f[0] == "width") && f.size() == 2) {
      int& value = f[0] == "height" ? height : width;
      if (value != -1) return fail(error, lines.number(), "repeated " + quoted(f[0]));
      if (!parseInt(f[1], value) || value < 0) {
        return fail(error, lines.number(), "bad " + std::string(f[0]) + " " + quoted(f[1]));
      }
    } else {
      return fail(error, lines.number(), "unexpected header line " + quoted(line));
    }
  }
  if (!typed) return fail(error, lines.number(), "missing 'type octile' before 'map'");
  if (width == -1 || height == -1) return fail(error, lines.number(), "missing height or width before 'map'");
  if (!checkSize(width, height, lines.number(), error)) return false;

  out.width = width;
  out.height = height;
  out.cells.assign(static_cast<size_t>(width) * height, 1);
  for (int row = 0; row < height; ++row) {
    if (!lines.next(line)) {
      return fail(error, lines.number() + 1,
                  "map ends after " + std::to_string(row) + " of " + std::to_string(height) + " rows");
    }
    if (line.size() != static_cast<size_t>(width)) {
      return fail(error, lines.number(),
                  "row has " + std::to_string(line.size()) + " cells, width is " + std::to_string(width));
    }
    for (int col = 0; col < width; ++col) {
      // Unsigned, so that bytes from 0x80 up compare as large values and are refused with the
      // control bytes, instead of turning negative where char is signed.
      const unsigned char c = static_cast<unsigned char>(line[col]);
      if (c <= 0x20 || c >= 0x7f) {
        return fail(error, lines.number(), "unexpected byte " + std::to_string(c) + " in column " + std::to_string(col + 1));
      }
      // '.', 'G' and 'S' are stored as 0, every other printable character as 1. Cells lie row by
      // row: with width 5, row 2 and column 3 go to index 13.
      out.cells[static_cast<size_t>(row) * width + col] = (c == '.' || c == 'G' || c == 'S') ? 0 : 1;
    }
  }
  while (lines.next(line)) {
    if (!isBlankLine(line)) return fail(error, lines.number(), "text after the last map row");
  }
  return true;
}

bool parseScenarios(std::string_view text, const Grid& map, std::vector<Query>& out,
                    ParseError& error) {
  out.clear();
  Lines lines(text);
  std::string_view line;
  bool versioned = false;
  while (lines.next(line)) {
    const auto f = splitFields(line);
    if (f.empty()) continue;
    // The first line that is not blank must be the version. Its number only has to be finite; no
    // particular version is required.
    if (!versioned) {
      double version = 0;
      if (f.size() != 2 || f[0] != "version" || !parseNumber(f[1], version)) {
        return fail(error, lines.number(), "expected 'version N', found " + quoted(line));
      }
      versioned = true;
      continue;
    }
    // Only the four coordinates end up in the query. The bucket, the size and the optimal length
    // are checked and then dropped.
    if (f.size() != 9) {
      return fail(error, lines.number(),
                  "expected 9 fields (bucket map width height sx sy gx gy optimal), found " +
                      std::to_string(f.size()));
    }
    int bucket = 0, w = 0, h = 0;
    Query q;
    double optimal = 0;
    if (!parseInt(f[0], bucket) || bucket < 0) return fail(error, lines.number(), "bad bucket " + quoted(f[0]));
    if (!parseInt(f[2], w) || !parseInt(f[3], h)) {
      return fail(error, lines.number(), "bad map size " + quoted(f[2]) + " x " + quoted(f[3]));
    }
    if (w != map.width || h != map.height) {
      return fail(error, lines.number(),
                  "scenario is for a " + std::to_string(w) + " x " + std::to_string(h) + " map, the map is " +
                      std::to_string(map.width) + " x " + std::to_string(map.height));
    }
    if (!parseInt(f[4], q.sx) || !parseInt(f[5], q.sy) || !parseInt(f[6], q.gx) || !parseInt(f[7], q.gy)) {
      return fail(error, lines.number(), "bad coordinates in " + quoted(line));
    }
    if (!parseNumber(f[8], optimal) || optimal < 0) {
      return fail(error, lines.number(), "bad optimal length " + quoted(f[8]));
    }
    out.push_back(q);
  }
  if (!versioned) return fail(error, lines.number() + 1, "missing 'version N' line");
  return true;
}

bool parseGridFile(std::string_view text, Grid& out, ParseError& error) {
  Lines lines(text);
  std::string_view line;
  std::vector<std::string_view> f;
  // Skips blank lines before the size; f then holds the fields of the first line that has some.
  do {
    if (!lines.next(line)) return fail(error, lines.number() + 1, "missing 'W H' line");
    f = splitFields(line);
  } while (f.empty());
  int width = 0, height = 0;
  if (f.size() != 2 || !parseInt(f[0], width) || !parseInt(f[1], height)) {
    return fail(error, lines.number(), "expected 'W H', found " + quoted(line));
  }
  if (!checkSize(width, height, lines.number(), error)) return false;

  out.width = width;
  out.height = height;
  out.cells.assign(static_cast<size_t>(width) * height, 1);
  for (int row = 0; row < height; ++row) {
    if (!lines.next(line)) {
      return fail(error, lines.number() + 1,
                  "grid ends after " + std::to_string(row) + " of " + std::to_string(height) + " rows");
    }
    // The row is counted in full before a cell is stored. Blanks are optional, so "0 1 1" and
    // "011" are both three cells, and the line's length says nothing about the width.
    size_t cellsOnLine = 0;
    for (char c : line) {
      if (isBlank(c)) continue;
      if (c != '0' && c != '1') {
        return fail(error, lines.number(), "cell " + quoted(std::string_view(&c, 1)) + " is not 0 or 1");
      }
      ++cellsOnLine;
    }
    if (cellsOnLine != static_cast<size_t>(width)) {
      return fail(error, lines.number(),
                  "row has " + std::to_string(cellsOnLine) + " cells, width is " + std::to_string(width));
    }
    size_t col = 0;
    for (char c : line) {
      // col has no bound check of its own; the count above, equal to width, keeps it inside the
      // row.
      if (!isBlank(c)) out.cells[static_cast<size_t>(row) * width + col++] = c - '0';
    }
  }
  while (lines.next(line)) {
    if (!isBlankLine(line)) return fail(error, lines.number(), "text after the last grid row");
  }
  return true;
}

// Takes no map, so it can check only that a line has four integers, not where they lie. Text
// without any query is accepted and gives an empty list.
bool parseQueries(std::string_view text, std::vector<Query>& out, ParseError& error) {
  out.clear();
  Lines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const auto f = splitFields(line);
    if (f.empty()) continue;
    Query q;
    if (f.size() != 4 || !parseInt(f[0], q.sx) || !parseInt(f[1], q.sy) || !parseInt(f[2], q.gx) ||
        !parseInt(f[3], q.gy)) {
      return fail(error, lines.number(), "expected 'sx sy gx gy', found " + quoted(line));
    }
    out.push_back(q);
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string& out, ParseError& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, 0, "cannot open the file");
  out.clear();
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually falls short and puts the stream in a failed state, yet gcount still
    // tells how many bytes came, so they are appended before the loop tests the stream.
    out.append(buffer, static_cast<size_t>(in.gcount()));
    // Tested after each 64 KiB block, so an oversized file is given up at most one block past the
    // limit instead of being loaded whole.
    if (out.size() > kMaxFileBytes) {
      return fail(error, 0, "file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    }
  }
  // Reaching the end of the file also stops the loop; bad() singles out a real read error.
  if (in.bad()) return fail(error, 0, "read error");
  return true;
}

}  // namespace kvpath
