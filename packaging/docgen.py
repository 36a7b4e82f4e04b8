#!/usr/bin/env python3
"""Manual pages, bash completion and the package's documents, made from the
programs' own --help so that they never say anything the programs do not.

A help text has this shape (tiksu, its commands, Tiksuno3, Tiksora, Mittano):

    Käyttö: PROGRAM SYNOPSIS
    one line saying what it is
    more lines of description
    Heading:
      TERM  text
            text continued
    a closing line
"""

import argparse
import datetime
import gzip
import os
import re
import subprocess
import sys

HEADING = re.compile(r"^(\S[^:]*):$")
ENTRY = re.compile(r"^  (\S.*?)(?: {2,}(\S.*))?$")
CONTINUATION = re.compile(r"^ {3,}(\S.*)$")
USAGE = "Käyttö: "
COMMANDS = "Komennot"


class Help:
    def __init__(self, text, source):
        lines = text.rstrip("\n").split("\n")
        if not lines or not lines[0].startswith(USAGE):
            sys.exit(f"docgen: {source}: the help does not start with '{USAGE}'")
        self.synopsis = lines[0][len(USAGE):].strip()
        self.description = []
        self.sections = []  # (heading, [[term, text]])
        self.notes = []
        for line in lines[1:]:
            heading = HEADING.match(line)
            if heading:
                self.sections.append((heading.group(1), []))
                continue
            if not self.sections:
                if line.strip():
                    self.description.append(line.strip())
                continue
            entries = self.sections[-1][1]
            more = CONTINUATION.match(line)
            if more and entries:
                entries[-1][1] = (entries[-1][1] + " " + more.group(1)).strip()
                continue
            entry = ENTRY.match(line)
            if entry:
                entries.append([entry.group(1), entry.group(2) or ""])
            elif line.strip():
                self.notes.append(line.strip())
        if not self.description:
            sys.exit(f"docgen: {source}: the help says nothing after its usage line")

    def section(self, heading):
        for name, entries in self.sections:
            if name == heading:
                return entries
        return []


def run_help(program, *words):
    # Without a display a program that opened a window would fail at once
    # instead of waiting; a sanitizer build's leak report is no help here.
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    result = subprocess.run([program, *words, "--help"], capture_output=True, env=env, timeout=120)
    source = " ".join([os.path.basename(program), *words, "--help"])
    if result.returncode != 0:
        sys.exit(f"docgen: {source} ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
    return Help(result.stdout.decode("utf-8"), source)


# Manual pages -----------------------------------------------------------------

def roff(text):
    text = text.replace("\\", "\\e")
    return "\\&" + text if text[:1] in (".", "'") else text


def roff_command_line(text):
    return roff(text).replace("-", "\\-")


def roff_term(term):
    """An option in bold and its value in italics; an argument in italics."""
    if term.startswith("-"):
        name, _, value = term.partition(" ")
        page = "\\fB" + roff_command_line(name) + "\\fR"
        return page + (" \\fI" + roff(value) + "\\fR" if value else "")
    return "\\fI" + roff(term) + "\\fR"


HEADINGS = {"Valinnat": "VALINNAT", "Argumentit": "ARGUMENTIT", "Komennot": "KOMENNOT", "Tiedostot": "TIEDOSTOT"}


def page_entries(out, entries, term_markup):
    for term, text in entries:
        out.append(".TP")
        out.append(term_markup(term))
        out.append(roff(text) if text else "\\&")


def write_gzip(path, data):
    # No name and no time in the header: the same page gives the same bytes.
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as packed:
            packed.write(data)


def build_date():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    moment = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch else \
        datetime.datetime.now(datetime.timezone.utc)
    return moment


def man_page(args):
    help_ = run_help(args.program)
    name = args.name or os.path.basename(args.program)
    names = ", ".join([name, *args.alias])
    out = ["'\\\" -*- coding: UTF-8 -*-",
           f".\\\" Made from `{name} --help` by packaging/docgen.py.",
           f".TH {name.upper()} 1 \"{build_date():%Y-%m-%d}\" \"Tiksuno3 {args.version}\" \"Käyttäjän komennot\"",
           ".nh",
           ".ad l",
           ".SH NIMI",
           f"{names} \\- {roff(help_.description[0])}",
           ".SH YLEISKATSAUS",
           f"\\fB{roff_command_line(name)}\\fR " + roff_command_line(help_.synopsis[len(name):].strip()),
           ".SH KUVAUS"]
    out += [roff(line) for line in help_.description[1:]] or [roff(help_.description[0])]
    for heading, entries in help_.sections:
        out.append(".SH " + HEADINGS.get(heading, heading.upper()))
        markup = (lambda term: "\\fB" + roff(term) + "\\fR") if heading == COMMANDS else roff_term
        page_entries(out, entries, markup)
    for note in help_.notes:
        out += [".PP", roff(note)]
    if args.subcommands:
        # Every command with its own help, as `PROGRAM COMMAND --help` prints it.
        out.append(".SH KOMENTOJEN OHJEET")
        for command, _ in help_.section(COMMANDS):
            sub = run_help(args.program, command)
            out.append(".SS \"" + roff_command_line(name + " " + sub.synopsis[len(name):].strip()) + "\"")
            out += [roff(line) for line in sub.description]
            for heading, entries in sub.sections:
                out += [".PP", roff(heading) + ":"]
                page_entries(out, entries, roff_term)
            for note in sub.notes:
                out += [".PP", roff(note)]
    if args.see_also:
        out += [".SH KATSO MYÖS", ", ".join(f"\\fB{roff(page)}\\fR(1)" for page in args.see_also)]
    write_gzip(args.out, ("\n".join(out) + "\n").encode("utf-8"))


# Bash completion --------------------------------------------------------------

def word_list(argument, text):
    """The fixed words an argument takes: "pass|start" in its name, or a
    description that is nothing but a list ("A, B, C tai D"), perhaps after a
    lead ("ryhmä: A, B, C")."""
    name = argument.strip("[]")
    if "|" in name:
        return name.split("|")
    pieces = re.split(r", | tai ", text.split(": ")[-1])
    if len(pieces) >= 3 and all(re.fullmatch(r"[^\s,]+", piece) for piece in pieces):
        return pieces
    return []


FILE_VALUES = {"F", "TIEDOSTO"}
FOLDER_VALUES = {"KANSIO"}


def shell_words(words):
    return " ".join(words)


def completion(args):
    top = run_help(args.program)
    program = os.path.basename(args.program)
    commands = [term for term, _ in top.section(COMMANDS)]
    top_options = [term.split(" ")[0] for term, _ in top.section("Valinnat")]
    function = "_" + re.sub(r"\W", "_", program)
    out = [f"# bash completion for {program}; made from `{program} --help` and each",
           f"# `{program} COMMAND --help` by packaging/docgen.py.",
           f"{function}()",
           "{",
           "    local cur prev words cword",
           "    _init_completion || return",
           "    if ((cword == 1)); then",
           f"        COMPREPLY=($(compgen -W \"{shell_words(commands + top_options)}\" -- \"$cur\"))",
           "        return",
           "    fi",
           "    local options= values= files= folders=",
           "    local -a lists=()",
           "    case ${words[1]} in"]
    for command in commands:
        sub = run_help(args.program, command)
        options, values, files, folders = ["--help"], [], [], []
        for term, _ in sub.section("Valinnat"):
            name, _, value = term.partition(" ")
            options.append(name)
            if value:
                values.append(name)
                if value in FILE_VALUES:
                    files.append(name)
                elif value in FOLDER_VALUES:
                    folders.append(name)
        lists = [shell_words(word_list(term, text)) for term, text in sub.section("Argumentit")]
        out.append(f"        {command})")
        out.append(f"            options=\"{shell_words(options)}\" values=\"{shell_words(values)}\"")
        out.append(f"            files=\"{shell_words(files)}\" folders=\"{shell_words(folders)}\"")
        out.append("            lists=(" + " ".join(f"\"{words}\"" for words in lists) + ")")
        out.append("            ;;")
    out += ["        *) return ;;",
            "    esac",
            "    # The value of an option: a file, a folder, or nothing to offer.",
            "    if [[ $prev == --* && \" $values \" == *\" $prev \"* ]]; then",
            "        if [[ \" $files \" == *\" $prev \"* ]]; then",
            "            _filedir",
            "        elif [[ \" $folders \" == *\" $prev \"* ]]; then",
            "            _filedir -d",
            "        fi",
            "        return",
            "    fi",
            "    if [[ $cur == -* ]]; then",
            "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))",
            "        return",
            "    fi",
            "    # Which argument this word is: the words before it that are neither",
            "    # options nor their values.",
            "    local i position=0",
            "    for ((i = 2; i < cword; i++)); do",
            "        if [[ ${words[i]} == --* ]]; then",
            "            [[ ${words[i]} != *=* && \" $values \" == *\" ${words[i]} \"* ]] && ((i++))",
            "            continue",
            "        fi",
            "        ((position++))",
            "    done",
            "    if [[ -n ${lists[position]-} ]]; then",
            "        COMPREPLY=($(compgen -W \"${lists[position]}\" -- \"$cur\"))",
            "    else",
            "        _filedir",
            "    fi",
            "} &&",
            f"    complete -F {function} {program}",
            ""]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


# Package documents ------------------------------------------------------------

def changelog(args):
    moment = build_date()
    text = (f"tiksuno3 ({args.version}) unstable; urgency=medium\n\n"
            f"  * Tiksuno3 {args.version}.\n\n"
            f" -- {args.maintainer}  {moment:%a, %d %b %Y %H:%M:%S %z}\n")
    write_gzip(args.out, text.encode("utf-8"))


def copyright_file(args):
    with open(args.license, "rb") as f:
        raw = f.read()
    try:
        licence = raw.decode("utf-8-sig")
    except UnicodeDecodeError:
        licence = raw.decode("cp1252")
    body = []
    for line in licence.replace("\r\n", "\n").rstrip("\n").split("\n"):
        body.append(" " + line.rstrip() if line.strip() else " .")
    text = ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            "Upstream-Name: Tiksuno3\n"
            f"Upstream-Contact: {args.maintainer}\n"
            f"Source: {args.homepage}\n\n"
            "Files: *\n"
            f"Copyright: {build_date():%Y} {args.holder}\n"
            "License: Tiksuno3\n\n"
            "License: Tiksuno3\n" + "\n".join(body) + "\n")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="what", required=True)
    man = sub.add_parser("man")
    man.add_argument("program")
    man.add_argument("--name")
    man.add_argument("--version", required=True)
    man.add_argument("--alias", action="append", default=[])
    man.add_argument("--see-also", action="append", default=[])
    man.add_argument("--subcommands", action="store_true")
    man.add_argument("--out", required=True)
    comp = sub.add_parser("completion")
    comp.add_argument("program")
    comp.add_argument("--out", required=True)
    log = sub.add_parser("changelog")
    log.add_argument("--version", required=True)
    log.add_argument("--maintainer", required=True)
    log.add_argument("--out", required=True)
    cop = sub.add_parser("copyright")
    cop.add_argument("--license", required=True)
    cop.add_argument("--maintainer", required=True)
    cop.add_argument("--homepage", required=True)
    cop.add_argument("--holder", required=True)
    cop.add_argument("--out", required=True)
    args = parser.parse_args()
    {"man": man_page, "completion": completion, "changelog": changelog, "copyright": copyright_file}[args.what](args)


if __name__ == "__main__":
    main()
