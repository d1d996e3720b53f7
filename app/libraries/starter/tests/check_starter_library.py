"""The starter library as the build wrote it, read by Python's SQLite and PIL:
each file intact, the tables and columns the programs query, and every
symbol picture a 48 x 48 BMP."""
import io
import sqlite3
import sys
from pathlib import Path

LANGUAGES = ["Japanese", "Chinese", "Korean", "English", "Spanish", "French", "German", "Italian",
             "Portuguese", "Russian"]
NAMES = ["NAME_ALL_" + l for l in LANGUAGES]
COLUMNS = {
    "SymbolDB.sqlite": {
        "CLASS_DB": ["id", "CLASS_ID"] + [n + s for n in NAMES for s in ("_1", "_2", "_3")],
        "SYMBOL_DB": ["ID", "SYMBOL_ID", "NAME_ADD", "CODE_ALL_English", "SYMBOL_IMAGE", "SYMBOL_DATA"] + NAMES
        + ["name_add_" + l for l in LANGUAGES],
        "SYMBOL_CLASS_DB": ["SYMBOL_ID", "CLASS_ID", "SYMBOL_INDEX"],
        "SERIES_DB": ["SERIES_ID", "SERIES_NAME"],
        "MODEL_DB": ["ID", "SERIES_ID", "MODEL_NO", "SYMBOL_LINK", "ALL_AREA", "AREA1", "AREA2", "AREA3", "AREA4"],
        "Version": ["ModelName", "VersionID"],
    },
    "CircuitLib.sqlite": {
        "CLASS_DB": ["ID", "CLASS_Parent"] + NAMES,
        "Circuit_DB": ["CLASS_ID", "CIRCUIT_DATA"] + NAMES,
    },
    "PartsLib.sqlite": {
        "CLASS_DB": ["id", "CLASS_ID"] + [n + s for n in NAMES for s in ("_1", "_2", "_3")],
        "PARTS_DB": ["Class_ID", "PARTS_DATA"] + NAMES,
    },
}


def main(folder):
    failures = []
    for file, tables in COLUMNS.items():
        db = sqlite3.connect("file:%s?mode=ro" % (Path(folder) / file), uri=True)
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            failures.append(file + ": integrity check failed")
        if db.execute("PRAGMA journal_mode").fetchone()[0] != "delete":
            failures.append(file + ": not a rollback journal")
        for table, columns in tables.items():
            have = {row[1] for row in db.execute("PRAGMA table_info(%s)" % table)}
            missing = [c for c in columns if c not in have]
            if missing:
                failures.append("%s %s lacks %s" % (file, table, missing))
    try:
        from PIL import Image
    except ImportError:
        print("python3-pil is not installed: the pictures were not checked")
        Image = None
    if Image:
        db = sqlite3.connect(Path(folder) / "SymbolDB.sqlite")
        for symbol, picture in db.execute("SELECT SYMBOL_ID, SYMBOL_IMAGE FROM SYMBOL_DB"):
            image = Image.open(io.BytesIO(picture))
            if image.format != "BMP" or image.size != (48, 48):
                failures.append("%s: a %s picture of %s" % (symbol, image.format, image.size))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
