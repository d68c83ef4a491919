#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Keeps the examples of README.md and docs/*.md true.

    check-docs.py commands SOURCE_DIR TOOLS_DIR
        Runs every shell command shown in a command block and compares what
        it prints with the output shown under it.
    check-docs.py extract SOURCE_DIR OUT_DIR
        Writes every C++ example to OUT_DIR as a source of its own, and the
        output shown under it, if any, beside it; prints the sources' paths.
    check-docs.py run DIR
        Runs every example that shows an output, extracted into DIR/sources
        and built into DIR, and compares what it prints.

A command block is an indented block (four spaces) whose lines starting with
"$ " are commands; the lines after a command, up to the next one, are what it
prints on its standard output and error together, in the source directory,
with TOOLS_DIR first on PATH. Indented blocks without "$ " lines are not run.

A C++ example is a fenced block marked cpp. One that defines main is built
into a program; one that does not is compiled alone. A fenced block marked
text right after it, with at most blank lines between, is what the program
prints.
"""

import os
import re
import subprocess
import sys
from pathlib import Path


def pages(source_dir):
    """The pages whose examples are checked, README first."""
    source = Path(source_dir)
    return [source / "README.md"] + sorted((source / "docs").glob("*.md"))


def command_blocks(path):
    """Yields (line number, command, expected output) for each command."""
    lines = path.read_text().splitlines()
    in_fence = False
    current = None  # [line number, command, output lines]
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            in_fence = not in_fence
        indented = line.startswith("    ") and not in_fence
        if indented and line[4:].startswith("$ "):
            if current:
                yield current
            current = [number, line[6:], []]
        elif current and (indented or not line.strip()):
            current[2].append(line[4:])
        elif current:
            yield current
            current = None
    if current:
        yield current


def normalise(lines):
    """Drops trailing blanks and blank lines, which a page cannot show."""
    lines = [line.rstrip() for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def check_commands(source_dir, tools_dir):
    environment = dict(os.environ)
    environment["PATH"] = tools_dir + os.pathsep + environment["PATH"]
    failures = ran = 0
    for page in pages(source_dir):
        for number, command, expected in command_blocks(page):
            ran += 1
            result = subprocess.run(["bash", "-c", command], cwd=source_dir,
                                    env=environment, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True)
            actual = normalise(result.stdout.splitlines())
            if actual != normalise(expected):
                failures += 1
                print("%s:%d: '%s' printed:\n%s\ninstead of:\n%s\n" % (
                    page, number, command, "\n".join(actual),
                    "\n".join(normalise(expected))))
    print("check-docs: %d of %d commands printed what the pages show"
          % (ran - failures, ran))
    return 1 if failures or not ran else 0


def cpp_examples(path):
    """Yields (line number of the code, code, expected output or None)."""
    lines = path.read_text().splitlines()
    blocks = []  # (kind, first code line number, code lines, end line)
    index = 0
    while index < len(lines):
        fence = re.match(r"```(\w*)\s*$", lines[index])
        if not fence:
            index += 1
            continue
        end = index + 1
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        blocks.append((fence.group(1), index + 2, lines[index + 1:end], end))
        index = end + 1
    for position, (kind, first, code, end) in enumerate(blocks):
        if kind != "cpp":
            continue
        expected = None
        if position + 1 < len(blocks):
            next_kind, next_first, next_code, _ = blocks[position + 1]
            between = lines[end + 1:next_first - 2]
            if next_kind == "text" and not any(l.strip() for l in between):
                expected = next_code
        yield first, "\n".join(code) + "\n", expected


def extract(source_dir, out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for stale in out.glob("*.cpp"):
        stale.unlink()
    for stale in out.glob("*.expected"):
        stale.unlink()
    for page in pages(source_dir):
        for count, (first, code, expected) in enumerate(cpp_examples(page), 1):
            name = "%s-%d" % (page.stem.lower(), count)
            kind = "program" if re.search(r"\bint\s+main\s*\(", code) \
                else "fragment"
            source = out / ("%s.%s.cpp" % (name, kind))
            source.write_text('#line %d "%s"\n%s' % (first, page, code))
            if expected is not None:
                (out / (name + ".expected")).write_text(
                    "\n".join(expected) + "\n")
            print(source)
    return 0


def run(out_dir):
    failures = ran = 0
    for expected_file in sorted(Path(out_dir, "sources").glob("*.expected")):
        program = Path(out_dir, expected_file.stem)
        ran += 1
        if not program.exists():
            failures += 1
            print("%s was not built" % program)
            continue
        result = subprocess.run([str(program)], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        actual = normalise(result.stdout.splitlines())
        expected = normalise(expected_file.read_text().splitlines())
        if result.returncode != 0 or actual != expected:
            failures += 1
            print("%s exited with %d and printed:\n%s\ninstead of:\n%s\n" % (
                program.name, result.returncode, "\n".join(actual),
                "\n".join(expected)))
    print("check-docs: %d of %d examples printed what the pages show"
          % (ran - failures, ran))
    return 1 if failures or not ran else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "commands":
        return check_commands(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "extract":
        return extract(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "run":
        return run(argv[2])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
