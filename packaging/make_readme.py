#!/usr/bin/env python3
"""Writes the Windows users' readme, LEEME.txt (Spanish) and README.txt (English), from the
one source that holds every paragraph in both languages (readme-texts.txt).

  make_readme.py SOURCE VERSION OUT_DIR

The files are Windows-1252 with CRLF line ends, as Notepad shows them on every Windows. A
paragraph or heading that lacks one language stops the build, so both always carry the same
sections.
"""
import os
import sys

OutputTable = (("es", "LEEME.txt"), ("en", "README.txt"))
SHARED = "**"


def Fail(source, number, reason):
    sys.exit(f"{source}:{number}: {reason}")


def ReadBlocks(source):
    """Paragraphs as lists of (line number, tag, heading, text)."""
    blocks, block = [], []
    with open(source, encoding="utf-8") as text:
        for number, line in enumerate(text.read().split("\n"), 1):
            if line.startswith(";"):
                continue
            if not line.strip():
                if block:
                    blocks.append(block)
                block = []
                continue
            tag, mark, rest = line[:2], line[2:3], line[3:]
            if tag not in ("es", "en", SHARED) or mark not in (":", "#") or \
                    (rest and not rest.startswith(" ")) or (tag == SHARED and mark == "#"):
                Fail(source, number, "a line must start with 'es: ', 'en: ', '**: ', 'es# ' or 'en# '")
            block.append((number, tag, mark == "#", rest[1:]))
    if block:
        blocks.append(block)
    return blocks


def LanguageLines(source, block, language, version):
    number = block[0][0]
    headings = {heading for _, _, heading, _ in block}
    if len(headings) != 1:
        Fail(source, number, "a heading and text lines in one paragraph")
    tags = {tag for _, tag, _, _ in block}
    if SHARED not in tags and not {"es", "en"} <= tags:
        Fail(source, number, f"the paragraph has no {'es' if 'es' not in tags else 'en'} lines")
    lines = [text.replace("@VERSION@", version) for _, tag, _, text in block
             if tag in (language, SHARED)]
    if headings == {True}:
        return lines + ["=" * len(lines[0])]
    return lines


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_readme.py SOURCE VERSION OUT_DIR")
    source, version, out_dir = sys.argv[1:]
    blocks = ReadBlocks(source)
    for language, name in OutputTable:
        paragraphs = ["\n".join(LanguageLines(source, block, language, version))
                      for block in blocks]
        text = "\n\n".join(paragraphs) + "\n"
        try:
            data = text.replace("\n", "\r\n").encode("cp1252")
        except UnicodeEncodeError as error:
            sys.exit(f"{source}: '{text[error.start]}' has no Windows-1252 form ({name})")
        path = os.path.join(out_dir, name)
        with open(path + ".part", "wb") as sink:
            sink.write(data)
        os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
