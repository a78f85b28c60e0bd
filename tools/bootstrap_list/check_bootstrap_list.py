#!/usr/bin/env python3
"""Every command that a shell script of the repository runs comes from a package that
tools/bootstrap.sh installs, or from Debian's required set, which every Debian system has.

    check_bootstrap_list.py BOOTSTRAP_SCRIPT PATH...

BOOTSTRAP_SCRIPT --list prints the packages it installs; each PATH is a script or a folder
whose *.sh files (and scripts with a shell #! line) are read. A script run only by hand may
name, in a comment line "Not installed by the bootstrap, ...: CMD...", commands it expects
the user to have; no build or test may run it. A command found on no package,
or on a package that is neither listed (nor pulled in by one listed) nor required, is reported
with the script and line.
A machine that kept a package installed by hand would otherwise hide a missing install step.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

# Words that start a command but are the shell's own.
SHELL_WORDS = set("""
    if then else elif fi do done while until for in case esac select function time
    ! { } [[ ]] . : [ alias bg bind break builtin caller cd command compgen complete continue
    declare dirs disown echo enable eval exec exit export false fc fg getopts hash help
    history jobs kill let local logout mapfile popd printf pushd pwd read readarray readonly
    return set shift shopt source suspend test times trap true type typeset ulimit umask
    unalias unset wait
""".split())
# Words after which the next word is the command run (`env X=1 cmd`, `nice cmd`, ...).
PREFIX_WORDS = {"exec", "command", "env", "nice", "nohup", "setsid", "sudo", "time", "!", "then",
                "else", "elif", "do", "if", "while", "until", "{"}
SEPARATORS = re.compile(r"^[;&|()\n]+$")
HEREDOC = re.compile(r"<<-?\s*(['\"]?)(\w+)\1")


def shell_script(path):
    if path.endswith(".sh"):
        return True
    try:
        with open(path, "rb") as handle:
            first = handle.readline()
    except OSError:
        return False
    return first.startswith(b"#!") and re.search(rb"\b(ba)?sh\b", first) is not None


def scripts_under(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, subfolders, files in os.walk(path):
                subfolders[:] = sorted(d for d in subfolders if d not in (".git", "build"))
                for name in sorted(files):
                    full = os.path.join(folder, name)
                    if shell_script(full):
                        yield full
        else:
            yield path


def without_heredocs(text):
    """The script with the bodies of its here-documents left out (they are data)."""
    kept, ending = [], None
    for line in text.split("\n"):
        if ending is not None:
            if line.strip() == ending:
                ending = None
            kept.append("")
            continue
        match = HEREDOC.search(line)
        if match:
            ending = match.group(2)
        kept.append(line)
    return "\n".join(kept)


def tokens_of(text):
    lexer = shlex.shlex(text, posix=True, punctuation_chars=";&|()<>\n")
    lexer.whitespace = " \t\r"
    lexer.commenters = "#"
    lexer.wordchars += "$[]{}!*?@%:=,.+-/~^"
    line = 1
    try:
        for token in lexer:
            yield lexer.lineno if token != "\n" else line, token
            line = lexer.lineno
    except ValueError:
        return  # an unclosed quote: the rest is not a command line we can read


def joined_lines(text):
    """Continuation lines joined, with as many empty lines after them, so numbers stay right."""
    return re.sub(r"(?:[^\n]*\\\n)+[^\n]*",
                  lambda m: m.group(0).replace("\\\n", " ") + "\n" * m.group(0).count("\\\n"),
                  text)


def commands_in(text, first_line=1):
    """(line, word) for each word that stands where the shell runs a command."""
    text = without_heredocs(joined_lines(text))
    at_start, skip_next, arithmetic, in_case, pattern = True, False, 0, 0, False
    array, condition, previous = False, False, ""
    for line, token in tokens_of(text):
        line += first_line - 1
        if arithmetic:  # inside (( ... )): numbers and variables, no commands
            arithmetic += token.count("((") - token.count("))")
            continue
        if condition:  # the words of [[ ... ]]
            condition = token != "]]"
            continue
        if token == "[[":
            condition = True
            at_start = False
            continue
        if array:  # the words of name=( ... )
            array = ")" not in token
            continue
        if token.startswith("(") and previous.endswith("="):
            array = ")" not in token
            previous = token
            continue
        previous = token
        if SEPARATORS.match(token) or token in ("((", "$(("):
            if "((" in token and ")" not in token:
                arithmetic = 1
                continue
            if in_case and ";;" in token:
                pattern = True
            elif pattern and ")" in token:
                pattern = False
            # After a closing parenthesis come redirections or a separator, not a command.
            at_start, skip_next = token.strip(")") != "", False
            continue
        if re.match(r"^[<>]+$", token):
            skip_next = True  # a redirection's file name follows
            continue
        # Commands inside $( ... ) of a word, quoted or not.
        for inner in re.findall(r"\$\(([^()]*)\)?", token):
            yield from commands_in(inner, line)
        if skip_next:
            skip_next = False
            continue
        if token == "case":
            in_case += 1
            at_start = False
            continue
        if in_case and token == "in" and not pattern:
            pattern = True
            continue
        if token == "esac":
            in_case -= 1
            pattern = False
            continue
        if pattern or not at_start:
            continue
        if re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", token):
            continue  # an assignment before the command
        if token in PREFIX_WORDS:
            continue
        at_start = False
        if token in ("for", "select"):
            continue  # a variable name and its words follow
        yield line, token


DECLARED = re.compile(r"^# Not installed by the bootstrap\b[^:]*:(.*)$", re.M)


def declared_commands(text):
    return {word for line in DECLARED.findall(text) for word in line.split()}


def defined_functions(text):
    return set(re.findall(r"^\s*(?:function\s+)?([A-Za-z_][A-Za-z0-9_-]*)\s*\(\)", text, re.M))


# Debian's own folders only: what a user put in /usr/local or a home folder is no package.
DEBIAN_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"


def owners_of(commands):
    """{command: its package, "?PATH" when no package owns it, None when not on PATH}.
    One dpkg-query for all of them: each call reads every package's file list."""
    found = {command: shutil.which(command, path=DEBIAN_PATH) for command in commands}
    candidates = {}
    for command, path in found.items():
        if path:
            real = os.path.realpath(path)
            # With merged /usr, dpkg knows /bin/grep and the PATH finds /usr/bin/grep.
            for candidate in (path, real, *(re.sub(r"^/usr(/s?bin/)", r"\1", p) for p in (path, real))):
                candidates.setdefault(candidate, set()).add(command)
    result = subprocess.run(["dpkg-query", "-S", *sorted(candidates)], capture_output=True, text=True)
    owners = {}
    for line in result.stdout.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        package, path = line.split(": ", 1)
        for command in candidates.get(path.strip(), ()):
            owners.setdefault(command, re.sub(r":(amd64|all)$", "", package.split(",")[0].strip()))
    return {command: owners.get(command, "?" + path if path else None) for command, path in found.items()}


def installed_with(packages):
    """The packages and everything they depend on, as apt-get installs them."""
    result = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"] + sorted(packages),
        capture_output=True, text=True)
    names = {line.strip() for line in result.stdout.splitlines() if not line.startswith(" ")}
    return {re.sub(r":(amd64|all)$", "", name) for name in names if not name.startswith("<")}


def required_packages(packages):
    """Those of the packages that every Debian system has (priority required, or essential)."""
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Priority} ${Essential}\n",
                             *sorted(packages)], capture_output=True, text=True)
    return {fields[0] for fields in (line.split() for line in result.stdout.splitlines())
            if len(fields) >= 2 and (fields[1] == "required" or fields[-1] == "yes")}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 64
    bootstrap, paths = argv[1], argv[2:]
    listed = subprocess.run(["bash", bootstrap, "--list"], capture_output=True, text=True, check=True)
    packages = installed_with(listed.stdout.split())
    scripts = list(scripts_under(paths))
    texts = {script: open(script, encoding="utf-8", errors="replace").read() for script in scripts}
    functions = set().union(*(defined_functions(text) for text in texts.values()))
    uses = [(script, line, word) for script, text in texts.items() for line, word in commands_in(text)
            if not (word in SHELL_WORDS or word in functions or word in declared_commands(text)
                    or "/" in word or "$" in word
                    or word.startswith("-") or not re.match(r"^[A-Za-z0-9][A-Za-z0-9._+-]*$", word))]
    owners = owners_of({word for _, _, word in uses})
    required = required_packages({p for p in owners.values() if p and not p.startswith("?")})
    faults = []
    for script, line, word in uses:
        package = owners[word]
        where = f"{script}:{line}: {word}"
        if package is None:
            faults.append(f"{where}: not installed here, and so from no package the bootstrap installs")
        elif package.startswith("?"):
            faults.append(f"{where}: {package[1:]} belongs to no Debian package")
        elif package not in packages and package not in required:
            faults.append(f"{where}: from package {package}, which the bootstrap does not install")
    for fault in faults:
        print(fault)
    print(f"bootstrap-list: {len(uses)} commands in {len(scripts)} scripts, {len(faults)} not installed by the bootstrap")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
