#pragma once
// `kvdata lint script RESOURCES SOURCES...`: checks script sources against a built resource tree
// and prints the command ids the sources use between them. Messages are "file:line: error: ..."
// (or "warning:"); the status is 1 when there is an error.
//
// Errors: a text id the text table (RESOURCES/data/text.bin) lacks; a map, picture, music or sound
// file that does not exist ("map/" + name, the picture's own path, "sound/" + name), a portrait
// with neither the frame "role_<id>.png" of head.plist nor the file "head/role_<id>.png"; a unit
// a command acts on (ids 2, 3, 5, 6, 26, 31, 42, 45) that no earlier id 4 creates, in a script a
// cinema plays (elsewhere a warning: it may be a unit of the stage); a buy request (29) for a ship
// the script's tutorial list lacks; a record that can never run after the first scene-ending one
// (a later scene-ending record, which is never queued, and whatever follows a command that waits
// there, since the scene changes first); in a menu background a record 9, 10, 11 or 37; in a
// script a cinema plays a record 9.
//
// Which scripts a cinema plays: "script_end", the menu backgrounds "script_main<digit>", and the
// scripts these reach with record 12; the menu backgrounds are "script_main<digit>" and the
// scripts they reach.

#include <iosfwd>
#include <string>
#include <vector>

int lintScripts(const std::string& resources, const std::vector<std::string>& sources,
                std::ostream& out, std::ostream& err);
