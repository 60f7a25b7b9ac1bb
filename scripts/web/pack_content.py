#!/usr/bin/env python3
"""Copies the content folder for the web page's data file, with the JSON files' white space outside
strings removed: the scenes are written indented for people to read and diff, which more than
triples what a browser downloads. Values and their text stay byte for byte as written.

Usage: pack_content.py SOURCE_DIR DEST_DIR
"""
import pathlib
import shutil
import sys


def minify(text):
    out = []
    in_string = False
    escaped = False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif ch not in " \t\r\n":
            out.append(ch)
    return "".join(out)


def main(source, dest):
    source, dest = pathlib.Path(source), pathlib.Path(dest)
    if dest.exists():
        shutil.rmtree(dest)
    for path in sorted(source.rglob("*")):
        target = dest / path.relative_to(source)
        if path.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        elif path.suffix == ".json":
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(minify(path.read_text(encoding="utf-8")), encoding="utf-8")
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(path, target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
