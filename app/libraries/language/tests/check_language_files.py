"""Reads the ten language files with Python's INI reader: each must parse
strictly (no key or section twice), be UTF-8, name a font, and hold exactly
the sections and keys of the English file."""

import configparser
import re
import sys
from pathlib import Path

LANGUAGES = ["Japanese", "Chinese", "Korean", "English", "Spanish",
             "French", "German", "Italian", "Portuguese", "Russian"]


def read(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return {s: set(parser[s]) for s in parser.sections()}, parser


def main(folder):
    failures = []
    english, _ = read(Path(folder) / "English.ini")
    for language in LANGUAGES:
        keys, parser = read(Path(folder) / f"{language}.ini")
        if not parser.get("Font", "Name", fallback=""):
            failures.append(f"{language}: no font")
        for section in english.keys() | keys.keys():
            missing = english.get(section, set()) - keys.get(section, set())
            extra = keys.get(section, set()) - english.get(section, set())
            if missing or extra:
                failures.append(f"{language} [{section}]: missing {sorted(missing)}, extra {sorted(extra)}")
        for section in parser.sections():
            for key, value in parser[section].items():
                if "%" in re.sub(r"%(%|s|(\.\d{1,2})?f)", "", value):
                    failures.append(f"{language} [{section}] {key}: a placeholder other than %s, %f, %.Nf or %%")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
