#pragma once
// Reason phrases for the status codes the download manager names in its error texts.

// The phrase for code, or "" for a code the table lacks. Never null.
const char* httpReasonPhrase(int code);
