#!/usr/bin/env python3
"""Runs clang-tidy over the sources of one folder as one file.

Each source alone made clang-tidy read and match every header it includes,
the standard library's and the test framework's above all, again for each
source: most of its time. Together, a folder's sources share one reading of
them. Every source is still checked as the main file (the static analyzer
follows paths only there), and each finding names its source's own file and
line.

The file is written where the build keeps it, under copies of the tree's
.clang-tidy files, so that the configuration that holds for the sources'
folder holds for it.

Usage: clang_tidy_together.py CLANG_TIDY BUILD_FOLDER TOGETHER_FILE
                              HEADER_FILTER SOURCE...
"""
import bisect
import json
import os
import re
import shlex
import subprocess
import sys

# clang-tidy forgets the includes it has seen when a macro is defined, so
# that a source's includes do not count as repeats of the one before it.
BOUNDARY = b"#define RULE_WRITER_NEXT_SOURCE\n#undef RULE_WRITER_NEXT_SOURCE\n"


# Options whose value is the next word.
VALUED = {"-D", "-I", "-U", "-include", "-iquote", "-isystem", "-x", "-Xclang"}


def compile_options(entry):
    """The options a source is built with, each with its value: without the
    compiler, the source, the object file and the dependency file."""
    words = iter((entry.get("arguments") or shlex.split(entry["command"]))[1:])
    options = []
    for word in words:
        if word in ("-o", "-MF", "-MT", "-MQ"):
            next(words, None)
        elif word in VALUED:
            options.append((word, next(words, "")))
        elif word not in (entry["file"], "-c", "-MD"):
            options.append((word,))
    return options


def together_arguments(build_folder, sources):
    """Every option any of the sources is built with, once, in order, and
    each source's folder for the headers it names beside itself; and the
    folder the build runs in."""
    with open(os.path.join(build_folder, "compile_commands.json")) as file:
        entries = {os.path.realpath(entry["file"]): entry for entry in json.load(file)}
    options = []
    folder = build_folder
    for source in sources:
        entry = entries.get(os.path.realpath(source))
        if entry is None:
            sys.exit(f"clang_tidy_together: cannot check '{source}': "
                     "the build has no command for it")
        folder = entry["directory"]
        beside = ("-iquote", os.path.dirname(os.path.realpath(source)))
        for option in compile_options(entry) + [beside]:
            if option not in options:
                options.append(option)
    return [word for option in options for word in option], folder


def write_together(together, sources):
    """Writes the sources one after another; returns the line each starts on."""
    starts = []
    line = 1
    os.makedirs(os.path.dirname(together), exist_ok=True)
    with open(together, "wb") as out:
        for source in sources:
            with open(source, "rb") as file:
                text = file.read()
            if not text.endswith(b"\n"):
                text += b"\n"
            out.write(BOUNDARY)
            line += BOUNDARY.count(b"\n")
            starts.append(line)
            out.write(text)
            line += text.count(b"\n")
    return starts


def main(clang_tidy, build_folder, together, header_filter, *sources):
    arguments, folder = together_arguments(build_folder, sources)
    starts = write_together(together, sources)
    run = subprocess.run(
        [clang_tidy, "--quiet", f"--header-filter={header_filter}", together, "--"]
        + arguments,
        cwd=folder, capture_output=True, check=False)

    def place_in_source(match):
        line = int(match.group(1))
        part = bisect.bisect_right(starts, line) - 1
        if part < 0:
            return match.group(0)
        return f"{sources[part]}:{line - starts[part] + 1}:".encode()

    place = re.compile(re.escape(together.encode()) + rb":(\d+):")
    sys.stdout.buffer.write(place.sub(place_in_source, run.stdout))
    sys.stderr.buffer.write(place.sub(place_in_source, run.stderr))
    return run.returncode


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__.split("\n\n")[-1].strip())
    sys.exit(main(*sys.argv[1:]))
