#!/usr/bin/env python3
"""The texts that ship beside the programs: the licence, the third-party notices and the
readme in both languages, as the build made them, and their generators on small fixtures.

  release_texts_test.py BIN_DIR BUILD_DIR SOURCE_DIR [unittest options]

BIN_DIR holds the built programs and texts, BUILD_DIR/link-maps the programs' linker maps,
SOURCE_DIR is the repository.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

BIN_DIR, BUILD_DIR, SOURCE_DIR = (os.path.abspath(path) for path in sys.argv[1:4])
PACKAGING = os.path.join(SOURCE_DIR, "packaging")
MAKE_NOTICES = os.path.join(PACKAGING, "make_notices.py")
MAKE_README = os.path.join(PACKAGING, "make_readme.py")
PROGRAMS = (("ixtarolo.exe", "ixtarolo"), ("zarerodi.scr", "zarerodi"),
            ("ixtarolo-cli.exe", "ixtarolo-cli"))


def Read(name):
    with open(os.path.join(BIN_DIR, name), "rb") as source:
        return source.read()


def Run(command):
    return subprocess.run([sys.executable] + command, capture_output=True, text=True)


def RealMapArguments():
    return [f"{name}={BUILD_DIR}/link-maps/{target}.map" for name, target in PROGRAMS]


class LineEnds(unittest.TestCase):
    def test_every_text_ends_its_lines_with_crlf(self):
        for name in ("LICENSE", "THIRD-PARTY-NOTICES.txt", "LEEME.txt", "README.txt"):
            with self.subTest(name):
                data = Read(name)
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "a bare LF")
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), "a bare CR")


class Licence(unittest.TestCase):
    def test_mit_licence_names_the_maker_and_year_of_the_version_data(self):
        with open(os.path.join(SOURCE_DIR, "common/version/version.h")) as header:
            copyright = re.search(r'#define IXZ_COPYRIGHT "Copyright \(C\) (\d{4}) (.*)"',
                                  header.read())
        text = Read("LICENSE").decode("ascii")
        self.assertTrue(text.startswith("MIT License\r\n"))
        self.assertIn(f"Copyright (c) {copyright[1]} {copyright[2]}\r\n", text)
        self.assertIn("THE SOFTWARE IS PROVIDED \"AS IS\"", text)


def Sections(text):
    """The headings' underline positions and the lines both languages share (the commands)."""
    lines = text.split("\r\n")
    headings = [i for i, line in enumerate(lines) if line and set(line) == {"="}]
    commands = [line for line in lines if line.startswith("  ")
                and ("ixtarolo-cli\" " in line or line.startswith("  certutil "))]
    return len(headings), commands


class Readme(unittest.TestCase):
    def setUp(self):
        self.spanish = Read("LEEME.txt")
        self.english = Read("README.txt")

    def test_windows_1252_not_utf8(self):
        for letter in "áéíóú":
            self.assertIn(letter.encode("cp1252"), self.spanish)
        self.assertNotIn(b"\xc3", self.spanish)
        self.assertFalse(self.spanish.startswith(b"\xef\xbb\xbf"))
        self.spanish.decode("cp1252")
        self.english.decode("cp1252")

    def test_both_carry_the_same_sections_and_commands(self):
        spanish = Sections(self.spanish.decode("cp1252"))
        english = Sections(self.english.decode("cp1252"))
        self.assertEqual(spanish, english)
        self.assertGreaterEqual(spanish[0], 8)
        self.assertEqual(len(spanish[1]), 3)

    def test_each_names_the_files_the_release_holds_and_the_other_language(self):
        cases = (("LEEME.txt", self.spanish, "README.txt"), ("README.txt", self.english, "LEEME.txt"))
        for name, data, other in cases:
            with self.subTest(name):
                text = data.decode("cp1252")
                for word in ("ixtarolo.exe", "ixtarolo-cli.exe", "zarerodi.scr", "LICENSE",
                             "THIRD-PARTY-NOTICES.txt", "SHA256SUMS", other,
                             "HKEY_CURRENT_USER\\Software\\Microsoft\\Screensavers\\Solavintra Vuzivivi",
                             "ixtarolo-1.2012.4.2-win32.zip", "uninstall.exe"):
                    self.assertIn(word, text)
                self.assertNotIn("@", text)

    def test_commands_are_those_of_ixtarolo_cli_help(self):
        help_text = Read("ixtarolo-cli.exe")  # the usage text is in the program's bytes
        commands = [line.split('ixtarolo-cli" ')[1] for line in
                    Sections(self.english.decode("cp1252"))[1] if 'ixtarolo-cli" ' in line]
        self.assertEqual(len(commands), 2)
        for command in commands:
            self.assertIn(f"ixtarolo-cli {command.split()[0]} ".encode(), help_text, command)


class ReadmeGenerator(unittest.TestCase):
    CASES = (
        # name, source, message the generator stops with
        ("EnglishMissing", "es: Hola\n\nes# Título\nen# Title\n", "no en lines"),
        ("SpanishMissing", "en# Title\n\nen: Hello\n", "no es lines"),
        ("HeadingMixedWithText", "es# Título\nen: Text\n", "a heading and text lines"),
        ("UnknownTag", "fr: Bonjour\nen: Hello\n", "must start with"),
        ("NoWindows1252Form", "es: Hola \u2713\nen: Hello\n", "no Windows-1252 form"),
    )

    def test_refuses_a_source_the_two_files_would_not_share(self):
        for name, source, message in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "texts.txt")
                with open(path, "w", encoding="utf-8") as sink:
                    sink.write(source)
                result = Run([MAKE_README, path, "1.0", folder])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "README.txt")))

    def test_writes_each_language_with_shared_lines(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "texts.txt")
            with open(path, "w", encoding="utf-8") as sink:
                sink.write("; note\nes# Año @VERSION@\nen# Year @VERSION@\n\n"
                           "es: Uno\n**:   both\nen: One\n")
            result = Run([MAKE_README, path, "1.2", folder])
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(folder, "LEEME.txt"), "rb") as source:
                self.assertEqual(source.read(), "Año 1.2\r\n=======\r\n\r\nUno\r\n  both\r\n"
                                 .encode("cp1252"))
            with open(os.path.join(folder, "README.txt"), "rb") as source:
                self.assertEqual(source.read(), b"Year 1.2\r\n========\r\n\r\n  both\r\nOne\r\n")


# A map as GNU ld writes it, with one line of the tool chain's and of the build's own.
def FixtureMap(archive):
    return ("Archive member included to satisfy reference by file (symbol)\n\n"
            "lib/libown.a(own.cpp.obj)\n                              main.obj (Own())\n"
            f"{archive}(member.o)\n                              lib/libown.a(own.cpp.obj) (x)\n"
            "/tool/lib/libmingw32.a(lib32_libmingw32_a-crtexewin.o)\n"
            "                              /tool/lib/crt2.o (WinMain)\n\n"
            "Discarded input sections\n\n"
            "Linker script and memory map\n\n"
            "LOAD /tool/lib/crt2.o\nLOAD main.obj\nLOAD lib/libown.a\n"
            f"LOAD {archive}\nLOAD /tool/lib/libmingw32.a\n")


class NoticesGenerator(unittest.TestCase):
    def Generate(self, archive, copyrights):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", self.folder]))
        for package, text in copyrights.items():
            os.makedirs(os.path.join(self.folder, "doc", package))
            with open(os.path.join(self.folder, "doc", package, "copyright"), "w") as sink:
                sink.write(text)
        map_path = os.path.join(self.folder, "program.map")
        with open(map_path, "w") as sink:
            sink.write(FixtureMap(archive))
        self.out = os.path.join(self.folder, "NOTICES.txt")
        return Run([MAKE_NOTICES, "--doc-dir", os.path.join(self.folder, "doc"),
                    "--build-dir", os.path.join(self.folder, "build"), "--out", self.out,
                    f"program.exe={map_path}"])

    def test_program_linking_an_unlisted_library_stops_the_build(self):
        result = self.Generate("/tool/lib/libunknown.a", {"mingw-w64-i686-dev": "ZPL"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("program.exe links /tool/lib/libunknown.a, which has no notice", result.stderr)
        self.assertFalse(os.path.exists(self.out))

    def test_zlib_notice_only_when_linked(self):
        cases = (("/tool/lib/libz.a", True), ("/tool/lib/libkernel32.a", False))
        for archive, with_zlib in cases:
            with self.subTest(archive):
                result = self.Generate(archive, {"mingw-w64-i686-dev": "The ZPL text.\n",
                                                 "libz-mingw-w64-dev": "The zlib licence.\n"})
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(self.out, encoding="utf-8-sig") as source:
                    text = source.read()
                self.assertIn("1. MinGW-w64 runtime", text)
                self.assertIn("The ZPL text.", text)
                self.assertEqual("2. zlib" in text, with_zlib)
                self.assertEqual("The zlib licence." in text, with_zlib)
                # The build's own archives and objects need no notice.
                self.assertNotIn("libown", text)

    def test_missing_copyright_file_stops_the_build(self):
        result = self.Generate("/tool/lib/libz.a", {"mingw-w64-i686-dev": "ZPL"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("libz-mingw-w64-dev/copyright", result.stderr)

    def test_gcc_copyright_without_the_exception_stops_the_build(self):
        result = self.Generate("/tool/lib/libstdc++.a", {
            "mingw-w64-i686-dev": "ZPL", "g++-mingw-w64-i686-posix":
                "GCC is Copyright (C) FSF.\nThe libbacktrace library is BSD.\n"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("GCC RUNTIME LIBRARY EXCEPTION", result.stderr)


class RealNotices(unittest.TestCase):
    """The notices of the programs as they are linked, with the tool chain installed."""

    def setUp(self):
        self.listed = Run([MAKE_NOTICES, "--doc-dir", "/usr/share/doc", "--build-dir", BUILD_DIR,
                           "--out", os.path.join(tempfile.mkdtemp(), "NOTICES.txt"), "--list"] +
                          RealMapArguments())
        self.assertEqual(self.listed.returncode, 0, self.listed.stderr)
        self.text = Read("THIRD-PARTY-NOTICES.txt").decode("utf-8-sig")

    def test_each_linked_file_is_shipped_by_the_package_its_notice_comes_from(self):
        rows = [line.split("\t") for line in self.listed.stdout.splitlines()]
        self.assertTrue(rows)
        for program, path, package in rows:
            with self.subTest(f"{program} {os.path.basename(path)}"):
                owner = subprocess.run(["dpkg", "-S", os.path.realpath(path)],
                                       capture_output=True, text=True)
                self.assertEqual(owner.returncode, 0, owner.stderr)
                self.assertEqual(owner.stdout.split(":")[0], package)

    def test_every_program_carries_the_runtime_notices(self):
        self.assertTrue(Read("THIRD-PARTY-NOTICES.txt").startswith(b"\xef\xbb\xbf"))
        names = ", ".join(name for name, _ in PROGRAMS)
        for title, words in (("1. GCC runtime libraries", "GCC RUNTIME LIBRARY EXCEPTION"),
                             ("2. MinGW-w64 runtime", "License: ZPL-2.1")):
            with self.subTest(title):
                self.assertIn(f"{title}", self.text)
                self.assertIn(words, self.text)
                section = self.text[self.text.index(title):]
                self.assertIn(f"   Linked into: {names}\r\n", section[:400])
        # No shipped program links zlib.
        self.assertNotIn("zlib", self.text)

    def test_built_file_is_the_one_the_maps_give(self):
        out = os.path.join(tempfile.mkdtemp(), "NOTICES.txt")
        result = Run([MAKE_NOTICES, "--doc-dir", "/usr/share/doc", "--build-dir", BUILD_DIR,
                      "--out", out] + RealMapArguments())
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as source:
            self.assertEqual(source.read(), Read("THIRD-PARTY-NOTICES.txt"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
