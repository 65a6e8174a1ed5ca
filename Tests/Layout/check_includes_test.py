#!/usr/bin/env python3
"""The include check against small planted trees: each case writes a few files, runs the check
with either the real rule of docs/architecture.md or a rule of its own, and expects the exact
complaints (file:line) or none."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(SOURCE, "scripts", "check-includes.py")
REAL_RULES = os.path.join(SOURCE, "docs", "architecture.md")

# Folders every planted tree has, so that "Core/..." or "Data/..." name a folder of ours.
FOLDERS = ["Engine/Base", "Engine/Core", "Engine/Sprites", "Engine/Platform", "Classes/Common",
           "Classes/Data", "Classes/App", "Classes/Battle", "Host/Desktop"]


def small_rule(arrows):
    return "# Rule\n\n```include-rule\n" + "\n".join(arrows) + "\n```\n"


SMALL = small_rule([
    "Engine/Core → Engine/Base",
    "Engine/Sprites → Engine/Core",
    "Engine/Platform → Engine/Sprites",
    "Classes/Common → Engine",
    "Classes/Data → Classes/Common",
    "Classes/Battle → Classes/Data, Classes/App/Exits.h",
    "Classes/App → Classes/Battle",
    "Host → Classes/App",
])

# (name, rule text or None for the real one, {file: text}, expected complaints as "file:line" prefixes)
CASES = [
    ("a right include passes", SMALL,
     {"Engine/Sprites/Sprite.cpp": '#include "Sprites/Sprite.h"\n#include "Core/Node.h"\n#include "Base/Ref.h"\n'},
     []),
    ("an include against an arrow is named with its line", SMALL,
     {"Engine/Core/Node.cpp": '#include "Core/Node.h"\n\n#include "Sprites/Sprite.h"\n'},
     ["Engine/Core/Node.cpp:3:"]),
    ("arrows are followed through", SMALL,
     {"Classes/App/Shell.cpp": '#include "Data/Save.h"\n#include "Base/Ref.h"\n#include "Platform/App.h"\n'},
     []),
    ("an arrow to a file lets in that file only", SMALL,
     {"Classes/Battle/Map.cpp": '#include "App/Exits.h"\n#include "App/Shell.h"\n'},
     ["Classes/Battle/Map.cpp:2:"]),
    ("the engine never includes the game", SMALL,
     {"Engine/Platform/Run.cpp": '#include "Data/Save.h"\n'},
     ["Engine/Platform/Run.cpp:1:"]),
    ("a relative include is resolved from the file", SMALL,
     {"Classes/Common/Helper.cpp": '#include "../App/Shell.h"\n#include "Helper.h"\n', "Classes/Common/Helper.h": ""},
     ["Classes/Common/Helper.cpp:1:"]),
    ("a include spelt from the source root is checked too", SMALL,
     {"Classes/Data/Save.cpp": '#include <Classes/App/Shell.h>\n'},
     ["Classes/Data/Save.cpp:1:"]),
    ("product code never includes tests", SMALL,
     {"Classes/Data/Save.cpp": '#include "Tests/Support/TempDir.h"\n'},
     ["Classes/Data/Save.cpp:1:"]),
    ("includes that are not ours are left alone", SMALL,
     {"Engine/Base/Log.cpp": '#include <SDL.h>\n#include "pugixml.hpp"\n#include <vector>\n'},
     []),
    ("a folder with no arrows is refused", SMALL,
     {"Classes/Shop/Yard.cpp": ""},
     ["Classes/Shop: folder has no arrows"]),
    ("a game folder named like an engine folder is refused", SMALL,
     {"Classes/Core/Thing.cpp": ""},
     ["Classes/Core: Engine/Core has the same name", "Classes/Core: folder has no arrows"]),
    # The real rule, with wrong includes planted where the layout forbids them.
    ("real rule: the base folder includes nothing above it", None,
     {"Engine/Base/Planted.cpp": '#include "Base/Ref.h"\n#include "Core/Node.h"\n'},
     ["Engine/Base/Planted.cpp:2:"]),
    ("real rule: the data folder does not include the shell", None,
     {"Classes/Data/Planted.cpp": '#include "Common/Fonts.h"\n#include "App/AppDelegate.h"\n'},
     ["Classes/Data/Planted.cpp:2:"]),
    ("real rule: units reach the battle through its map layer header only", None,
     {"Classes/Units/Ship.cpp": '#include "Battle/MapLayerHelper.h"\n#include "Battle/GameScene.h"\n'},
     ["Classes/Units/Ship.cpp:2:"]),
    ("real rule: the battle reaches scripts through the script manager only", None,
     {"Classes/Battle/Planted.cpp": '#include "Script/ScriptManager.h"\n#include "Script/ScriptCmd_Dialogue.h"\n#include "Menu/UIMainMenu.h"\n'},
     ["Classes/Battle/Planted.cpp:2:", "Classes/Battle/Planted.cpp:3:"]),
    ("real rule: only the console's game entries reach the game", None,
     {"Classes/Console/ConsoleGameEntries.cpp": '#include "Data/GameData.h"\n#include "Menu/UIMainMenu.h"\n',
      "Classes/Console/ConsoleView.cpp": '#include "Text/LabelBMFont.h"\n#include "Data/GameData.h"\n'},
     ["Classes/Console/ConsoleView.cpp:2:"]),
    ("real rule: of the tools only the battle simulator reaches the loading steps", None,
     {"Tools/kvsim/Run.cpp": '#include "App/ContentLoading.h"\n#include "App/AppDelegate.h"\n',
      "Tools/kvpath/Main.cpp": '#include "App/ContentLoading.h"\n'},
     ["Tools/kvpath/Main.cpp:1:", "Tools/kvsim/Run.cpp:2:"]),
    ("real rule: nothing but the hosts includes the shell", None,
     {"Host/Desktop/main.cpp": '#include "App/AppDelegate.h"\n',
      "Classes/Menu/UIMainMenu.cpp": '#include "App/SoundArchive.h"\n'},
     ["Classes/Menu/UIMainMenu.cpp:1:"]),
]


def run_check(root, rules_path):
    result = subprocess.run([sys.executable, CHECK, "--root", root, "--rules", rules_path],
                            capture_output=True, text=True, timeout=60)
    return result.returncode, [line for line in result.stdout.splitlines() if line]


class IncludeCheckCases(unittest.TestCase):
    def test_cases(self):
        for name, rule, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for folder in FOLDERS:
                    os.makedirs(os.path.join(root, folder), exist_ok=True)
                for path, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w") as f:
                        f.write(text)
                if rule is None:
                    rules_path = REAL_RULES
                else:
                    rules_path = os.path.join(root, "rules.md")
                    with open(rules_path, "w") as f:
                        f.write(rule)
                code, complaints = run_check(root, rules_path)
                self.assertEqual(len(complaints), len(expected), "\n".join(complaints))
                for line, prefix in zip(complaints, expected):
                    self.assertTrue(line.startswith(prefix), f"{line!r} does not start with {prefix!r}")
                self.assertEqual(code, 1 if expected else 0, "\n".join(complaints))

    def test_a_rule_that_is_not_an_arrow_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            rules_path = os.path.join(root, "rules.md")
            with open(rules_path, "w") as f:
                f.write(small_rule(["Engine/Core includes Engine/Base"]))
            result = subprocess.run([sys.executable, CHECK, "--root", root, "--rules", rules_path],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 2)
            self.assertIn("rules.md:4: not an arrow", result.stderr)

    def test_a_document_without_the_rule_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            rules_path = os.path.join(root, "rules.md")
            with open(rules_path, "w") as f:
                f.write("# Nothing here\n")
            result = subprocess.run([sys.executable, CHECK, "--root", root, "--rules", rules_path],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 2)
            self.assertIn("no ```include-rule block", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
