#!/usr/bin/env python3
"""Holds the include rule: every #include in Engine/, Classes/, Host/ and Tools/ must follow the
arrows written in docs/architecture.md (the fenced block marked `include-rule`).

An arrow `A → B, C` lets the files of A include B and C, and whatever B and C may include in
turn. A and B are folders (`Engine/Core`, `Classes/Data`, `Host`), `Engine` (every engine
folder), or single files (`Classes/Battle/MapLayerHelper.h`): an arrow to a file lets exactly
that file in and nothing it may include; an arrow from a file, or from a folder inside a rule
folder (`Tools/kvsim`), adds to what its folder may include. A folder may always include itself. Tests/ and Bench/ may include anything.

Prints `file:line: ...` for each include that breaks the rule and exits 1; exits 0 when all hold.
"""

import argparse
import os
import re
import sys

CHECKED_ROOTS = ("Engine", "Classes", "Host", "Tools")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".mm")
ARROW = re.compile(r"\s*(?:→|->)\s*")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


class RuleError(Exception):
    pass


def read_rules(doc_path):
    """Returns {source: [targets]} from the include-rule block of the document."""
    try:
        with open(doc_path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise RuleError(f"{doc_path}: cannot read the include rule: {e.strerror}")
    block = re.search(r"^```include-rule\n(.*?)^```", text, re.M | re.S)
    if not block:
        raise RuleError(f"{doc_path}: no ```include-rule block")
    rules = {}
    first_line = text[: block.start(1)].count("\n") + 1
    for offset, raw in enumerate(block.group(1).splitlines()):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = ARROW.split(line)
        if len(parts) != 2 or not parts[0] or not parts[1]:
            raise RuleError(f"{doc_path}:{first_line + offset}: not an arrow: {raw.strip()}")
        targets = [t.strip() for t in parts[1].split(",") if t.strip()]
        rules.setdefault(parts[0].strip(), []).extend(targets)
    return rules


def is_file_node(node):
    return os.path.splitext(node)[1] in SOURCE_SUFFIXES


def folder_of(rel_path):
    """The rule folder a source file belongs to: Engine/X or Classes/X, else its top folder."""
    parts = rel_path.split("/")
    if parts[0] in ("Engine", "Classes") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


class Rule:
    def __init__(self, rules, engine_folders):
        self.rules = rules
        self.engine_folders = engine_folders
        self._closure = {}

    def folder_targets(self, node):
        """Every folder the node may include, itself included (transitive over folder arrows)."""
        if node in self._closure:
            return self._closure[node]
        seen, todo = set(), [node]
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.add(current)
            for target in self.rules.get(current, []):
                if target == "Engine":
                    todo.extend(self.engine_folders)
                elif not is_file_node(target):
                    todo.append(target)
        self._closure[node] = seen
        return seen

    def file_targets(self, node):
        return {t for t in self.rules.get(node, []) if is_file_node(t)}

    def allows(self, source_file, target_file):
        folder = folder_of(source_file)
        target_folder = folder_of(target_file)
        folders = set(self.folder_targets(folder))
        files = self.file_targets(folder)
        # A sub-folder (Tools/kvsim) or a file with arrows of its own adds to its folder's.
        parts = source_file.split("/")
        for depth in range(len(folder.split("/")) + 1, len(parts) + 1):
            node = "/".join(parts[:depth])
            if node in self.rules:
                folders |= self.folder_targets(node)
                files |= self.file_targets(node)
        return target_folder in folders or target_file in files


def list_folders(root, top):
    path = os.path.join(root, top)
    if not os.path.isdir(path):
        return []
    return sorted(f"{top}/{name}" for name in os.listdir(path) if os.path.isdir(os.path.join(path, name)))


def resolve(root, source_rel, included, known_folders):
    """The tree path (relative to root) an include names, or None when it is not one of ours."""
    if included.startswith("../") or included.startswith("./"):
        candidate = os.path.normpath(os.path.join(os.path.dirname(source_rel), included))
        return None if candidate.startswith("..") else candidate.replace(os.sep, "/")
    first = included.split("/", 1)[0]
    if "/" in included:
        if first in CHECKED_ROOTS or first in ("Tests", "Bench"):
            return included  # spelt from the source root
        for top in ("Engine", "Classes"):
            if f"{top}/{first}" in known_folders:
                return f"{top}/{included}"
    sibling = os.path.join(os.path.dirname(source_rel), included)
    if os.path.exists(os.path.join(root, sibling)):
        return os.path.normpath(sibling).replace(os.sep, "/")
    return None


def check(root, doc_path):
    """Returns the list of problems (strings) for the tree at root."""
    rules = read_rules(doc_path)
    doc_name = os.path.relpath(doc_path, root) if os.path.isabs(doc_path) else doc_path
    engine = list_folders(root, "Engine")
    classes = list_folders(root, "Classes")
    named = {n for n in rules} | {t for ts in rules.values() for t in ts}
    named_folders = {n for n in named if not is_file_node(n) and n.count("/") == 1}
    engine_folders = sorted(set(engine) | {n for n in named_folders if n.startswith("Engine/")})
    known = set(engine_folders) | set(classes) | {n for n in named_folders if n.startswith("Classes/")}
    problems = []

    # "Data/X.h" must name one folder: the engine's and the game's folder names never meet.
    engine_names = {f.split("/")[1] for f in known if f.startswith("Engine/")}
    for f in sorted(known):
        if f.startswith("Classes/") and f.split("/")[1] in engine_names:
            problems.append(f"{f}: Engine/{f.split('/')[1]} has the same name; includes would be ambiguous")
    for f in engine + classes:
        if f not in named:
            problems.append(f"{f}: folder has no arrows in {doc_name} (write where it sits in the include rule)")

    rule = Rule(rules, engine_folders)
    for top in CHECKED_ROOTS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                try:
                    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                        lines = f.readlines()
                except OSError as e:
                    problems.append(f"{rel}: cannot read: {e.strerror}")
                    continue
                for number, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(root, rel, m.group(1), known)
                    if target is None:
                        continue
                    if target.split("/")[0] in ("Tests", "Bench"):
                        problems.append(f"{rel}:{number}: includes \"{m.group(1)}\": product code never includes tests or benchmarks")
                    elif not rule.allows(rel, target):
                        problems.append(
                            f"{rel}:{number}: includes \"{m.group(1)}\" ({folder_of(target)}), which "
                            f"{folder_of(rel)} may not include (include rule in {doc_name})")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="source tree (default: this checkout)")
    parser.add_argument("--rules", help="document holding the include rule (default: ROOT/docs/architecture.md)")
    args = parser.parse_args()
    doc = args.rules or os.path.join(args.root, "docs", "architecture.md")
    try:
        problems = check(args.root, doc)
    except RuleError as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    if problems:
        print(f"check-includes: {len(problems)} include(s) break the rule", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
