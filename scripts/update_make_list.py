#!/usr/bin/env python3
"""Writes the updater's list for every file below a folder.

Usage: update_make_list.py FOLDER BASE_URL [OUTPUT]
Each file becomes one <File> entry: its name, size, MD5 (upper case), its
folder relative to FOLDER (backslash-separated) and BASE_URL + its relative
path. Files named in FOLDER/register.txt (one relative path a line) get
<Register>YES</Register>. Writes OUTPUT (default: stdout) in UTF-8.
"""
import hashlib
import os
import sys
import urllib.parse
from xml.sax.saxutils import escape


def entries(folder, base_url):
    register = set()
    marker = os.path.join(folder, "register.txt")
    if os.path.isfile(marker):
        with open(marker, encoding="utf-8") as f:
            register = {line.strip() for line in f if line.strip()}
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(top, name)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            if rel == "register.txt":
                continue
            with open(path, "rb") as f:
                digest = hashlib.md5(f.read()).hexdigest().upper()
            local = os.path.dirname(rel).replace("/", "\\")
            yield (name, os.path.getsize(path), "YES" if rel in register else "NO", local,
                   base_url.rstrip("/") + "/" + urllib.parse.quote(rel), digest)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<UpdateList>"]
    for name, length, register, local, url, digest in entries(sys.argv[1], sys.argv[2]):
        lines.append("  <File>")
        for tag, value in (("FileName", name), ("Length", length), ("Register", register),
                           ("LocalPath", local), ("URL", url), ("MD5", digest)):
            lines.append("    <%s>%s</%s>" % (tag, escape(str(value)), tag))
        lines.append("  </File>")
    lines.append("</UpdateList>")
    text = "\n".join(lines) + "\n"
    if len(sys.argv) == 4:
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
