#!/usr/bin/env python3
"""Checks every #include of the tree's own headers against the table of allowed edges between modules.

  check.py [--root DIR] [--table FILE]

Prints one line per include the table does not allow (file:line: FROM -> TO is not allowed) and
exits 1; exits 2 when the table itself is wrong. The table's format is described at its top.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
TRANSITIONAL = "[to be removed]"


class TableError(Exception):
    pass


class Table:
    def __init__(self, path):
        self.path = path
        self.groups = {}  # name -> [module]
        self.allowed = {}  # module -> {module: transitional}
        self.transitional_rules = []  # (line, from, to)
        self._read(path)

    def _logical_lines(self, path):
        """Lines without comments, an indented line continuing the one before, with line numbers."""
        lines = []
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                text = raw.split("#", 1)[0].rstrip()
                if not text.strip():
                    continue
                if raw[0] in " \t" and lines:
                    lines[-1][1] += " " + text.strip()
                else:
                    lines.append([number, text.strip()])
        return lines

    def _read(self, path):
        pending = []  # (line, from, [names], transitional)
        transitional = False
        for number, text in self._logical_lines(path):
            if text == TRANSITIONAL:
                transitional = True
            elif text.startswith("@"):
                name, sep, rest = text.partition("=")
                if not sep or not name.strip()[1:]:
                    raise TableError(f"{path}:{number}: a group is written @NAME = MODULE...")
                self.groups[name.strip()] = rest.split()
            elif "->" in text:
                left, _, right = text.partition("->")
                if len(left.split()) != 1:
                    raise TableError(f"{path}:{number}: a rule has one module left of '->'")
                pending.append((number, left.strip(), right.split(), transitional))
            else:
                raise TableError(f"{path}:{number}: neither a rule, a group nor '{TRANSITIONAL}'")
        for number, source, _, transitional in pending:
            if transitional:
                continue
            if source in self.allowed:
                raise TableError(f"{path}:{number}: {source} has a rule already")
            self.allowed[source] = {}
        for number, source, names, transitional in pending:
            if source not in self.allowed:
                raise TableError(f"{path}:{number}: {source} is not a module (no rule of its own)")
            for target in self._expand(names, path, number):
                if transitional:
                    if target not in self.allowed[source]:
                        self.allowed[source][target] = True
                        self.transitional_rules.append((number, source, target))
                else:
                    self.allowed[source][target] = False
        # Deepest folder first, so a file finds its own module before its parent's.
        self.modules = sorted(self.allowed, key=lambda m: m.count("/"), reverse=True)
        self.roots = sorted({m.split("/")[0] for m in self.allowed})

    def _expand(self, names, path, number):
        for name in names:
            if name.startswith("@"):
                if name not in self.groups:
                    raise TableError(f"{path}:{number}: no group {name}")
                members = self.groups[name]
            else:
                members = [name]
            for member in members:
                if member not in self.allowed:
                    raise TableError(f"{path}:{number}: {member} is not a module (no rule of its own)")
                yield member

    def module_of(self, path):
        """The module of a file given relative to the root, or None."""
        folder = os.path.dirname(path)
        for module in self.modules:
            if folder == module or folder.startswith(module + "/"):
                return module
        return None


def resolve(root, including, spelled, roots, angled):
    """The included file relative to the root, as the compiler finds it, or None for a header
    that is not the tree's own (found neither beside the includer nor under a module's folder).
    <...> is the tree's own only where the tree holds the file: the include path would find it."""
    normal = os.path.normpath(spelled)
    if angled:
        inside = normal.split("/")[0] in roots and os.path.isfile(os.path.join(root, normal))
        return normal if inside else None
    beside = os.path.normpath(os.path.join(os.path.dirname(including), spelled))
    if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
        return beside
    if normal.split("/")[0] in roots:
        return normal
    return None


def sources(root, roots):
    for top in roots:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root)


def check(root, table):
    faults = []
    used = set()
    files = includes = 0
    for path in sources(root, table.roots):
        files += 1
        source = table.module_of(path)
        if source is None:
            faults.append(f"{path}: is in no module of the table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                angled = match.group(2) is not None
                spelled = match.group(2) if angled else match.group(1)
                target_path = resolve(root, path, spelled, table.roots, angled)
                if target_path is None:
                    continue
                includes += 1
                target = table.module_of(target_path)
                if target is None:
                    faults.append(f"{path}:{number}: {target_path} is in no module of the table")
                elif target != source:
                    if target in table.allowed[source]:
                        used.add((source, target))
                    else:
                        faults.append(f"{path}:{number}: {source} -> {target} is not allowed")
    unused = [(n, s, t) for n, s, t in table.transitional_rules if (s, t) not in used]
    return faults, unused, files, includes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(HERE)))
    parser.add_argument("--table", default=os.path.join(HERE, "allowed.txt"))
    args = parser.parse_args()
    try:
        table = Table(args.table)
    except (TableError, OSError) as error:
        print(error, file=sys.stderr)
        return 2
    faults, unused, files, includes = check(args.root, table)
    shown = os.path.relpath(args.table, args.root)
    if shown.startswith(".."):
        shown = args.table
    for fault in faults:
        print(fault)
    for number, source, target in unused:
        print(f"{shown}:{number}: note: {source} -> {target} is no longer used; "
              f"its allowance can go")
    if faults:
        print(f"{len(faults)} include(s) break the layering; the allowed edges are in {shown}")
        return 1
    print(f"{includes} includes in {files} files keep to {shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
