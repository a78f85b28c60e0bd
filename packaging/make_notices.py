#!/usr/bin/env python3
"""Writes THIRD-PARTY-NOTICES.txt from the linker maps of the shipped programs.

  make_notices.py --doc-dir /usr/share/doc --build-dir DIR --out FILE [--list] PROGRAM=MAP...

Every archive member and object file a map shows linked in, from outside the build folder,
must have a line in LinkedTable: its notice, or none for the import libraries of Windows'
own DLLs. Anything else stops the build, so no release goes out with a notice missing. The
texts are the copyright files Debian ships with the tool chain's packages, so they follow the
tool chain. With --list it also prints, for each such file, "PROGRAM<tab>PATH<tab>PACKAGE".
"""
import argparse
import os
import re
import sys
from dataclasses import dataclass


@dataclass(frozen=True)
class Notice:
    title: str
    # None: the whole copyright file; otherwise (first line, line after the part) pairs.
    parts: tuple


# In the order they are printed.
NoticeTable = {
    "gcc": Notice(
        "GCC runtime libraries (libstdc++, libgcc), with the GCC Runtime Library Exception",
        (("GCC is Copyright", "The libbacktrace library"),
         ("GCC RUNTIME LIBRARY EXCEPTION", "libquadmath/"))),
    "mingw-w64": Notice(
        "MinGW-w64 runtime (start-up code, libmingw32, libmingwex, msvcrt glue, winpthreads)",
        None),
    "zlib": Notice("zlib", None),
}

# File name -> (notice, Debian package that ships it). A notice of None: an import library of a
# Windows system DLL, which is part of Windows and ships with no program, so it needs no notice.
LinkedTable = {
    "libstdc++.a": ("gcc", "g++-mingw-w64-i686-posix"),
    "libgcc.a": ("gcc", "gcc-mingw-w64-i686-posix"),
    "libgcc_eh.a": ("gcc", "gcc-mingw-w64-i686-posix"),
    "crtbegin.o": ("gcc", "gcc-mingw-w64-i686-posix"),
    "crtend.o": ("gcc", "gcc-mingw-w64-i686-posix"),
    "crt2.o": ("mingw-w64", "mingw-w64-i686-dev"),
    "crt2u.o": ("mingw-w64", "mingw-w64-i686-dev"),
    "libmingw32.a": ("mingw-w64", "mingw-w64-i686-dev"),
    "libmingwex.a": ("mingw-w64", "mingw-w64-i686-dev"),
    "libmsvcrt.a": ("mingw-w64", "mingw-w64-i686-dev"),
    # winpthreads, by the name -pthread links it under.
    "libpthread.a": ("mingw-w64", "mingw-w64-i686-dev"),
    "libuuid.a": ("mingw-w64", "mingw-w64-i686-dev"),
    "libz.a": ("zlib", "libz-mingw-w64-dev"),
    "libadvapi32.a": (None, "mingw-w64-i686-dev"),
    "libgdi32.a": (None, "mingw-w64-i686-dev"),
    "libkernel32.a": (None, "mingw-w64-i686-dev"),
    "libole32.a": (None, "mingw-w64-i686-dev"),
    "liboleaut32.a": (None, "mingw-w64-i686-dev"),
    "libpowrprof.a": (None, "mingw-w64-i686-dev"),
    "libshell32.a": (None, "mingw-w64-i686-dev"),
    "libuser32.a": (None, "mingw-w64-i686-dev"),
    "libversion.a": (None, "mingw-w64-i686-dev"),
}

MEMBER = re.compile(r"^(\S.*?\.a)\(([^()]*)\)(?:\s|$)")
LOADED_OBJECT = re.compile(r"^LOAD (.*\.o(?:bj)?)$")


def LinkedFiles(map_text, build_dir):
    """The files of the map that are not the build's own: archives a member came from, and
    objects loaded whole."""
    found = set()
    in_members = False
    for line in map_text.splitlines():
        if line.startswith("Archive member included"):
            in_members = True
            continue
        if in_members and line and not line[0].isspace():
            match = MEMBER.match(line)
            if match:
                found.add(match.group(1))
            else:
                in_members = False
        match = LOADED_OBJECT.match(line)
        if match:
            found.add(match.group(1))
    # The linker runs in the build folder, so a relative path is one of the build's own files.
    outside = set()
    root = os.path.abspath(build_dir)
    for path in found:
        full = os.path.normpath(os.path.join(root, path))
        if os.path.commonpath([root, full]) != root:
            outside.add(full)
    return sorted(outside)


def NoticeText(notice, package, doc_dir):
    path = os.path.join(doc_dir, package, "copyright")
    try:
        with open(path, encoding="utf-8") as source:
            text = source.read()
    except OSError as error:
        sys.exit(f"make_notices: the notice '{notice.title}' needs {path}: {error.strerror}")
    if notice.parts is None:
        return text.rstrip("\n") + "\n"
    lines = text.splitlines()
    pieces = []
    for first, after in notice.parts:
        start = next((i for i, line in enumerate(lines) if line.startswith(first)), None)
        end = None if start is None else next(
            (i for i in range(start + 1, len(lines)) if lines[i].startswith(after)), None)
        if end is None:
            sys.exit(f"make_notices: {path} holds no part from '{first}' to '{after}'")
        pieces.append("\n".join(lines[start:end]).rstrip("\n"))
    return "\n\n\n".join(pieces) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--doc-dir", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("maps", nargs="+", metavar="PROGRAM=MAP")
    args = parser.parse_args()

    programs = []
    users = {}  # notice -> package -> programs, as they are named
    for entry in args.maps:
        program, _, map_path = entry.partition("=")
        programs.append(program)
        with open(map_path, encoding="utf-8", errors="replace") as source:
            linked = LinkedFiles(source.read(), args.build_dir)
        for path in linked:
            name = os.path.basename(path)
            if name not in LinkedTable:
                sys.exit(f"make_notices: {program} links {path}, which has no notice: "
                         f"give {name} its notice in LinkedTable of {sys.argv[0]}")
            notice, package = LinkedTable[name]
            if args.list:
                print(f"{program}\t{path}\t{package}")
            if notice is not None:
                packages = users.setdefault(notice, {})
                if program not in packages.setdefault(package, []):
                    packages[package].append(program)

    rule = "=" * 78
    named = ", ".join(programs[:-1]) + " and " + programs[-1] if len(programs) > 1 else programs[0]
    out = [
        "Third-party notices",
        "",
        f"{named} are built with the MinGW-w64 tool chain",
        "of Debian, which links parts of the libraries below into each program. Their own",
        "terms are in LICENSE. The texts below are those of the copyright files that Debian",
        "ships with the packages named.",
        "The programs also call Windows' own system libraries (kernel32, user32 and others),",
        "which are part of Windows and not of these programs.",
    ]
    number = 0
    for key, notice in NoticeTable.items():
        if key not in users:
            continue
        number += 1
        packages = users[key]
        linked_into = sorted({p for names in packages.values() for p in names}, key=programs.index)
        out += ["", "", rule, f"{number}. {notice.title}",
                f"   Linked into: {', '.join(linked_into)}",
                f"   Debian package{'s' if len(packages) > 1 else ''}: {', '.join(sorted(packages))}",
                rule, ""]
        texts = [NoticeText(notice, package, args.doc_dir) for package in sorted(packages)]
        # Packages of one source ship the same file: print it once.
        out.append("\n".join(dict.fromkeys(texts)).rstrip("\n"))
    text = "\n".join(out) + "\n"
    # UTF-8 with its mark and CRLF, as Notepad reads it right.
    with open(args.out + ".part", "w", encoding="utf-8-sig", newline="\r\n") as sink:
        sink.write(text)
    os.replace(args.out + ".part", args.out)


if __name__ == "__main__":
    main()
