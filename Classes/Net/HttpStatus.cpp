/*
 * Maps a status code to a fixed phrase by binary search over a table built at compile time. The
 * table's order is checked during compilation, and the lookup relies on it. The returned pointers
 * refer to string literals, so they stay valid for the whole run and must not be freed. Nothing is
 * written after compilation, so the lookup may run on several threads at once without a lock.
 */
#include "Net/HttpStatus.h"

#include <algorithm>
#include <iterator>

namespace {

// Kept to plain literal members so that the whole table can be constexpr, which the compile-time
// order check needs.
struct StatusPhrase {
  int code;
  const char* phrase;
};

// Sorted by code, for the binary search below. The 12xxx entries name network errors; no HTTP status
// reaches them, but the table keeps every name it has always had.
constexpr StatusPhrase kPhrases[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information (for DNS)"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Moved Temporarily"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Redirect Keep Verb"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Bad Request"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timed-Out"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request, URI Too Large"},
    {415, "Unsupported Media Type"},
    {416, "Requested Range not satisfiable"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Server Unavailable"},
    {504, "Gateway Timed-Out"},
    {505, "HTTP Version not supported"},
    {12001, "Out of Handles"},
    {12002, "Timeout"},
    {12003, "Extended Error"},
    {12004, "Internal Error"},
    {12005, "Invalid URL"},
    {12006, "Unrecognized Scheme"},
    {12007, "Name Not Resolved"},
    {12008, "Protocol Not Found"},
    {12009, "Invalid Option"},
    {12010, "Bad Option Length"},
    {12011, "Option not Settable"},
    {12012, "Shutdown"},
    {12013, "Incorrect User Name"},
    {12014, "Incorrect Password"},
    {12015, "Login Failure"},
    {12016, "Invalid Option"},
    {12017, "Operation Cancelled"},
    {12018, "Incorrect Handle Type"},
    {12019, "Inccorect Handle State"},
    {12020, "Not Proxy Request"},
    {12021, "Registry Value Not Found"},
    {12022, "Bad Registry Parameter"},
    {12023, "No Direct Access"},
    {12024, "No Content"},
    {12025, "No Callback"},
    {12026, "Request Pending"},
    {12027, "Incorrect Format"},
    {12028, "Item Not Found"},
    {12029, "Cannot Connect"},
    {12030, "Connection Aborted"},
    {12031, "Connection Reset"},
    {12032, "Force Retry"},
    {12033, "Invalid Proxy Request"},
    {12034, "Need UI"},
    {12035, "Not Defined in WinInet"},
    {12036, "Handle Exists"},
    {12037, "See Cert Date Invalid"},
    {12038, "See Cert CN Invalid"},
    {12039, "HTTP to HTTPS on Redir"},
    {12040, "HTTPs to HTTP on Redir"},
    {12041, "Mixed Security"},
    {12042, "Chg Post is Non Secure"},
    {12043, "Post is Non Secure"},
    {12044, "Client Auth Cert Needed"},
    {12045, "Invalid CA (Cert)"},
    {12046, "Client Auth Not Setup"},
    {12047, "Async Thread Failed"},
    {12048, "Redirect Scheme Changed"},
    {12049, "Dialog Pending"},
    {12050, "Retry Dialog"},
    {12052, "Https Http Submit Redir"},
    {12053, "Insert Cdrom"},
    {12110, "Transfer in Progress"},
    {12111, "FTP Dropped"},
    {12171, "Failed DueToSecurityCheck"},
};

// An entry inserted out of order stops the build here; without this check the search would
// silently miss codes that are in the table. Two entries with the same code would still pass,
// since neither is less than the other, and the lookup would then return the first of them.
static_assert(std::is_sorted(std::begin(kPhrases), std::end(kPhrases),
                             [](const StatusPhrase& a, const StatusPhrase& b) { return a.code < b.code; }));

}  // namespace

const char* httpReasonPhrase(int code) {
  // lower_bound gives the first entry whose code is not below the one asked for, which need not be
  // an exact match: 404 lands on its own entry, 306 lands on 307, and 506 lands on 12001.
  auto it = std::lower_bound(std::begin(kPhrases), std::end(kPhrases), code,
                             [](const StatusPhrase& entry, int value) { return entry.code < value; });
  // The end test has to come first, because a code above the last entry, such as 12172, yields the
  // end iterator, which must not be dereferenced. The equality test then turns near misses such as
  // 306 into "".
  return (it != std::end(kPhrases) && it->code == code) ? it->phrase : "";
}
