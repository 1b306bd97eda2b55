#!/usr/bin/env python3
"""Packs the content tree for the browser build.

    pack-content.py CONTENT OUT

Writes two packs into OUT: the first holds what the first screen needs (the
scene layouts, the fonts, the scripts, the languages' descriptors and every
asset the first scene's layout names), the second everything else, which the
page fetches in the background once the first frame is drawn. A pack is a
4-byte little-endian length, a JSON index of that length ([[path, size], ...],
paths relative to the content root) and the files' bytes one after another. Also writes
content.js, which tells the page the packs' file names (named after their
hash, so a new build is never mixed with an old cached pack) and sizes.

Files whose name starts with a dot (the recipe's stamps) are left out.
"""

import hashlib
import json
import os
import struct
import sys

# Always in the first pack: small, and needed before any scene is shown.
FIRST_FOLDERS = ("Scenes", "Fonts", "Tour")


def content_files(root):
    files = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if not name.startswith("."):
                files.append(os.path.relpath(os.path.join(folder, name), root))
    return files


def strings_in(document):
    if isinstance(document, str):
        yield document
    elif isinstance(document, dict):
        for value in document.values():
            yield from strings_in(value)
    elif isinstance(document, list):
        for value in document:
            yield from strings_in(value)


def first_screen(root, files):
    """The first scene's layout and every file it names, followed through the
    layouts (templates) it names in turn. A name is a store path without an
    extension; a folder's name stands for the files directly in it."""
    by_store_path = {}
    by_folder = {}
    for f in files:
        by_store_path.setdefault(os.path.splitext(f)[0], []).append(f)
        by_folder.setdefault(os.path.dirname(f), []).append(f)
    with open(os.path.join(root, "Scenes", "Build.json")) as build:
        scenes = json.load(build).get("scenes", [])
    if not scenes:
        return set()
    first = os.path.splitext(scenes[0])[0]
    chosen = set()
    todo = list(by_store_path.get(first, []))
    while todo:
        f = todo.pop()
        if f in chosen:
            continue
        chosen.add(f)
        if not f.endswith(".json"):
            continue
        with open(os.path.join(root, f)) as layout:
            document = json.load(layout)
        for text in strings_in(document):
            text = text.strip("/")
            todo.extend(by_store_path.get(text, []))
            todo.extend(by_folder.get(text, []))
    return chosen


def write_pack(root, files, out, stem):
    index = json.dumps([[f, os.path.getsize(os.path.join(root, f))] for f in files],
                       separators=(",", ":")).encode()
    digest = hashlib.sha256(index)
    body = bytearray(struct.pack("<I", len(index)) + index)
    for f in files:
        with open(os.path.join(root, f), "rb") as data:
            chunk = data.read()
        digest.update(chunk)
        body += chunk
    name = "%s-%s.pack" % (stem, digest.hexdigest()[:12])
    with open(os.path.join(out, name), "wb") as pack:
        pack.write(body)
    return {"file": name, "bytes": len(body), "files": len(files)}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith("content-") and old.endswith(".pack"):
            os.remove(os.path.join(out, old))
    files = content_files(root)
    first = first_screen(root, files)
    first |= {f for f in files if f.split(os.sep)[0] in FIRST_FOLDERS}
    # The languages' descriptors, so a stored language holds from the first screen.
    first |= {f for f in files if f.split(os.sep)[0] == "Languages" and f.count(os.sep) == 2
              and os.path.basename(f) == "Language.json"}
    packs = {
        "first": write_pack(root, [f for f in files if f in first], out, "content-first"),
        "rest": write_pack(root, [f for f in files if f not in first], out, "content-rest"),
    }
    with open(os.path.join(out, "content.js"), "w") as script:
        script.write("// Made by tools/web/pack-content.py: the content packs of this build.\n")
        script.write("var animalsPacks = %s;\n" % json.dumps(packs, indent=2))
    for kind, pack in packs.items():
        print("%s pack: %d files, %.1f MB" % (kind, pack["files"], pack["bytes"] / 1e6))


if __name__ == "__main__":
    main()
