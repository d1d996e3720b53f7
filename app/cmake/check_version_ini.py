"""Reads the program folder's Version.ini as a plain INI reader does."""
import configparser
import sys

LANGUAGES = ["Chinese", "English", "German", "Italian", "Japanese",
             "Korean", "French", "Portuguese", "Russian", "Spanish"]

parser = configparser.ConfigParser(interpolation=None)
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    text = f.read()
if "\n" in text.replace("\r\n", ""):
    sys.exit("lines must end in CR LF")
parser.read_string(text)
missing = [name for name in LANGUAGES if parser.get("Version", name, fallback=None) != "1"]
if missing:
    sys.exit("language flags not 1: " + ", ".join(missing))
print("Version.ini:", len(parser.sections()), "sections, all", len(LANGUAGES), "language flags set")
