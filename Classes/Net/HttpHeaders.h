#pragma once
// Reading the few response header lines the download manager acts on. Header lines come from the
// server, so every parse is bounded by the line and rejects anything malformed.

#include <cstdint>
#include <string>
#include <string_view>

// A "Content-Range: bytes <first>-<last>/<complete>" header line: the byte positions the body
// covers (first and last included) and the complete length, -1 for "*" (not known).
struct ContentRange {
  int64_t first = -1;
  int64_t last = -1;
  int64_t complete = -1;
};

// Reads such a line (name case-insensitive, trailing CR LF allowed). false when the line is not
// such a header or is malformed: first > last, last beyond the complete length, a number that
// does not fit, or the "bytes */<complete>" form, which names no range.
bool parseContentRange(std::string_view line, ContentRange& range);

// True for the empty line that ends a response's header block ("\r\n" or "\n").
bool isHeaderBlockEnd(std::string_view line);

// True for a status line ("HTTP/..."), which starts the header block of a new response.
bool isStatusLine(std::string_view line);

// The value of a "<name>: <value>" header line (name given in lower case, matched without regard
// to case), without the blanks around it and the line end. false when the line is another header.
bool headerValue(std::string_view line, std::string_view name, std::string_view& value);

// Whether text may be sent as an If-Range validator: a strong entity tag ("..." of visible ASCII),
// or a date as Last-Modified gives it (visible ASCII and blanks, no quote). A weak tag (W/"...")
// may not be sent, so it is no validator. At most kMaxValidatorLength bytes.
constexpr size_t kMaxValidatorLength = 256;
bool isIfRangeValidator(std::string_view text);

// The validator a resume of this answer sends: its entity tag when that is strong, else its
// Last-Modified date; "" when it has neither in a form If-Range can carry.
std::string pickIfRangeValidator(std::string_view etag, std::string_view lastModified);
