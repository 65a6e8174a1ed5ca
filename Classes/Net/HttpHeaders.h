#pragma once
// Reading the few response header lines the download manager acts on. Header lines come from the
// server, so every parse is bounded by the line and rejects anything malformed.

#include <cstdint>
#include <string_view>

// The first byte position of a "Content-Range: bytes <first>-<last>/<size>" header line (name
// case-insensitive, trailing CR LF allowed), or -1 when the line is not such a header or is
// malformed.
int64_t parseContentRangeStart(std::string_view line);

// True for the empty line that ends a response's header block ("\r\n" or "\n").
bool isHeaderBlockEnd(std::string_view line);

// True for a status line ("HTTP/..."), which starts the header block of a new response.
bool isStatusLine(std::string_view line);
