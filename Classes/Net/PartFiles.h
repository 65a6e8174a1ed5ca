#pragma once
// The files of an unfinished file download: "<path>.part", the bytes received so far, and
// "<path>.part.validator", one line naming the version of the file they came from (the strong
// entity tag, else the Last-Modified date, of the answer that began the part). A resume sends the
// validator in If-Range, so the server continues the part only while its file is still that one.
//
// None of these follow a link at the last step of the path or open anything but a regular file,
// so a link or a FIFO planted under one of these names never redirects or blocks a write: a part
// that is none is refused, a validator's name is replaced.

#include <string>

// The part, opened for appending and created when missing; -1 when it cannot be opened or is not
// a regular file.
int openPart(const std::string& partPath);

// The validator kept at path; "" when there is none, it cannot be read, or it is not one a request
// may carry.
std::string readPartValidator(const std::string& path);

// Keeps validator at path in a new file, on the disk before this returns; "" only removes what has
// the name. false when it could not be written or removed.
bool keepPartValidator(const std::string& path, const std::string& validator);
