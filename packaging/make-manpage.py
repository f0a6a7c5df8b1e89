#!/usr/bin/env python3
"""Writes the manual page shuntling(6), gzipped, from the game's own --help and the README.

  make-manpage.py BINARY README VERSION DATE OUT.6.gz

Every option the binary lists gets an entry; where the README's flag table says more about it, the
README's text is used. A README flag the binary does not know stops the build, so neither can drift.
"""
import gzip
import re
import subprocess
import sys

OPTION = re.compile(r"^  (-\S.*?)\s{2,}(\S.*)$")


# The README's few typographic characters, as roff names them, so any man reader shows them.
GLYPHS = {"\u2014": "\\(em", "\u2013": "\\(en", "\u00d7": "\\(mu", "\u2026": "...", "\u2019": "'"}


def roff(text):
    """Markdown-ish text to roff: `code` bold, links as their text, roff's specials escaped."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    text = text.replace("-", "\\-")
    text = re.sub(r"\*\*([^*]+)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    for glyph, name in GLYPHS.items():
        text = text.replace(glyph, name)
    lines = []
    for line in text.split("\n"):
        lines.append("\\&" + line if line.startswith((".", "'")) else line)
    return "\n".join(lines)


def flags_of(item):
    return frozenset(word for word in item.split() if word.startswith("--"))


def parse_help(text):
    """Groups of (heading, [(option, description)]) and the closing paragraph."""
    groups, tail, columns = [("", [])], [], []
    for line in text.splitlines():
        if line.startswith("Usage:") or line.startswith("  (no options)"):
            continue
        match = OPTION.match(line)
        if match:
            groups[-1][1].append((match.group(1), match.group(2)))
            columns.append(match.start(2))
        elif line.startswith("  -"):
            # An option too long for its column has one space before its text: it is split where
            # the option before it starts its text.
            column = columns[-1] if columns else len(line)
            if column >= len(line) or line[column - 1] != " ":
                sys.exit("make-manpage: cannot read the option line '" + line + "'")
            groups[-1][1].append((line[2:column].strip(), line[column:].strip()))
        elif line.endswith(":") and not line.startswith(" "):
            groups.append((line[:-1], []))
            columns = []
        elif line.strip():
            tail.append(line.strip())
    return groups, " ".join(tail)


def readme_section(readme, title):
    match = re.search(r"^## " + re.escape(title) + r"\n(.*?)(?=^## |\Z)", readme, re.S | re.M)
    if not match:
        sys.exit("make-manpage: the README has no section '" + title + "'")
    return match.group(1).strip()


def paragraphs(section):
    return [" ".join(p.split()) for p in re.split(r"\n\s*\n", section) if p.strip()]


def readme_flags(readme):
    """The flag table's rows: ([item, ...], text)."""
    rows = []
    for line in readme_section(readme, "Flags").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not cells[0].startswith("`"):
            continue
        rows.append((re.findall(r"`([^`]+)`", cells[0]), cells[1]))
    return rows


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    binary, readme_path, version, date, out = sys.argv[1:]
    help_text = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    groups, saved_data = parse_help(help_text)
    rows = readme_flags(readme)

    known = {flags_of(option) for _, options in groups for option, _ in options}
    for items, _ in rows:
        for item in items:
            if flags_of(item) not in known:
                sys.exit("make-manpage: the README's flag '" + item + "' is not in " + binary + " --help")

    intro = paragraphs(readme.split("\n## ")[0].split("\n", 1)[1])[0]
    page = [
        '.TH SHUNTLING 6 "%s" "shuntling %s" "Games"' % (date, version),
        ".SH NAME",
        "shuntling \\- a casual 3D sliding\\-block puzzle",
        ".SH SYNOPSIS",
        ".B shuntling",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        roff(intro),
        ".PP",
        "Without options the game opens its window.",
        ".SH OPTIONS",
    ]
    used = set()
    for heading, options in groups:
        if heading:
            page.append(".SS " + roff(heading))
        for option, description in options:
            row = next((r for r in rows if any(flags_of(i) == flags_of(option) for i in r[0])), None)
            if row is None:
                page += [".TP", "\\fB" + roff(option) + "\\fR", roff(description)]
            elif id(row) not in used:
                used.add(id(row))
                page += [".TP", "\\fB" + roff(", ".join(row[0])) + "\\fR", roff(row[1])]
    # After the table the README says how a bad command line is refused (from its "A bad flag" on).
    refusal = paragraphs(readme_section(readme, "Flags"))[-1]
    page += [".SH DIAGNOSTICS", roff(refusal[refusal.find("A bad flag"):])]
    page += [".SH FILES", roff(saved_data), ".PP"]
    page += [roff(p) for p in paragraphs(readme_section(readme, "Saved data"))[:1]]
    page += [".PP", "The game's levels, sounds and fonts are in \\fI/usr/share/shuntling\\fR."]
    page += [".SH ENVIRONMENT", ".TP", "\\fBSHUNTLING_DATA_DIR\\fR",
             "the folder of the saved data in the window, when \\fB\\-\\-data\\fR is not given.",
             ".TP", "\\fBSHUNTLING_ASSET_ROOT\\fR", "a folder of game data to use instead of the installed one."]
    text = "\n".join(page) + "\n"
    # No name or time in the gzip header, so the same sources give the same file.
    with open(out, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=9, mtime=0) as z:
            z.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
