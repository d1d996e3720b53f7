"""Checks the ten language files against the code and against English:
every key the code declares (language/LanguageKeys.def) is in every file,
every text the user reads is translated (a value equal to the English one is
a fault unless it is one of the few words that stay the same), and every
placeholder of the English text is in each translation. With --list, prints
the texts equal to English per language instead."""

import configparser
import re
import sys
from collections import Counter
from pathlib import Path

LANGUAGES = ["Japanese", "Chinese", "Korean", "English", "Spanish",
             "French", "German", "Italian", "Portuguese", "Russian"]

ALL = {"Japanese", "Chinese", "Korean", "Spanish", "French", "German", "Italian", "Portuguese", "Russian"}
LATIN = {"Spanish", "French", "German", "Italian", "Portuguese"}
# Words that stay the same in translation, and the languages where they do:
# the program's name, a property name stored in drawings, and words these
# languages write as English does. Codes need no entry: a value of capitals
# and digits (BMP, DXF, A4, OK) or with no letter at all (1:2, 90) is the same
# everywhere.
SAME = {
    "ZORDraw": ALL, "SYMBOL_ID": ALL, "Zoom": LATIN,
    "Standard": {"German", "French", "Italian"}, "Ellipse": {"German", "French"},
    "Code": {"German", "French"}, "Information": {"German", "French"},
    "Visible": {"French", "Spanish"}, "Asia": {"Spanish", "Italian"},
    "Polygon": {"German"}, "Text": {"German"}, "Name": {"German"}, "Phantom": {"German"}, "Port": {"German"},
    "Version": {"German"},
    "Rectangle": {"French"}, "Triangle": {"French"}, "Arc": {"French"}, "Image": {"French"},
    "Structure": {"French"}, "Date": {"French"}, "Options": {"French"}, "Orientation": {"French"},
    "Portrait": {"French"}, "Copies": {"French"}, "Europe": {"French"}, "Fuchsia": {"French"},
    "Color": {"Spanish"}, "File": {"Italian"}, "Password": {"Italian"},
}
CODE = re.compile(r"[A-Z0-9]{1,5}|[\W\d_]*")


def bare(text):
    """A caption without its placeholders, hot key, ellipsis or colon."""
    text = PLACEHOLDER.sub("", re.sub(r"\(&\w\)|&", "", text)).strip()
    return text.removesuffix("...").removesuffix(":").strip()


def same_everywhere(text, language):
    word = bare(text)
    return CODE.fullmatch(word) is not None or language in SAME.get(word, ())


# Sections that hold no text a user reads.
NOT_TEXT = {"Font"}

KEY = re.compile(r'ZOR_LANGUAGE_KEY\(\s*(\w+)\s*,\s*"([^"]*)"\s*,\s*"([^"]*)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)')
# What FormatLanguageText fills: an optional index, then s, d, f or .Nf; and %%.
PLACEHOLDER = re.compile(r"%%|%(?:\d+:)?(?:\.\d{1,2})?[sdf]")


def read(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    # The programs compare sections and keys without regard to case.
    return {(s.lower(), k.lower()): (s, k, v) for s in parser.sections() for k, v in parser[s].items()}


def placeholders(text):
    # The index does not matter: a translation may order its arguments.
    return Counter(re.sub(r"%\d+:", "%", p) for p in PLACEHOLDER.findall(text))


def declared_keys(definitions):
    text = Path(definitions).read_text(encoding="utf-8")
    return [(m.group(2), m.group(3), m.group(4).encode().decode("unicode_escape")) for m in KEY.finditer(text)]


def check(folder, definitions, listing=False):
    failures = []
    files = {language: read(Path(folder) / f"{language}.ini") for language in LANGUAGES}
    english = files["English"]
    keys = declared_keys(definitions)
    if not keys:
        failures.append(f"{definitions}: no keys found")
    for section, key, fallback in keys:
        for language, values in files.items():
            if (section.lower(), key.lower()) not in values:
                failures.append(f"{language}: [{section}] {key} is looked up by the code and missing")
        shipped = english.get((section.lower(), key.lower()))
        if shipped and fallback and placeholders(fallback) != placeholders(shipped[2]):
            failures.append(f"[{section}] {key}: the built-in text's placeholders differ from English.ini's")
    for language, values in files.items():
        if language == "English":
            continue
        for lowered, (section, key, text) in english.items():
            if section in NOT_TEXT or lowered not in values:
                continue
            translated = values[lowered][2]
            where = f"{language}: [{section}] {key}"
            missing = placeholders(text) - placeholders(translated)
            if missing:
                failures.append(f"{where}: lacks {' '.join(sorted(missing.elements()))} of {text!r}")
            if translated == text and not same_everywhere(text, language):
                failures.append(f"{where}={text}: the same as English" if not listing else f"{where}={text}")
    return failures


def main(argv):
    listing = "--list" in argv
    args = [a for a in argv if a != "--list"]
    failures = check(args[0], args[1], listing)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} fault(s)" if failures else "every text is translated")
    return 1 if failures and not listing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
