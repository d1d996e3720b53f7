"""The language check finds each kind of fault in a copy of the shipped files
and lets the shipped files and the words that stay the same pass."""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_language_texts as check  # noqa: E402

SHIPPED = HERE.parents[3] / "app" / "Language"
KEYS = HERE.parent / "LanguageKeys.def"


class CheckLanguageTexts(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        for language in check.LANGUAGES:
            shutil.copy(SHIPPED / f"{language}.ini", self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def replace(self, language, old, new):
        path = self.folder / f"{language}.ini"
        text = path.read_text(encoding="utf-8")
        self.assertIn(old, text)
        path.write_text(text.replace(old, new, 1), encoding="utf-8")

    def test_each_fault_is_found(self):
        cases = [
            ("German", "NRotate.Caption=Drehen\n", "NRotate.Caption=Rotate\n", "NRotate.Caption=Rotate: the same"),
            ("French", "de %s ?\n", "?\n", "lacks %s"),
            ("Russian", "DisplayScale=Масштаб: %.0f%%", "DisplayScale=Масштаб: %.0f", "lacks %%"),
            ("Chinese", "PartListQuantity=数量\n", "", "PartListQuantity is looked up by the code and missing"),
            ("Japanese", "NEllipse.Caption=楕円", "NEllipse.Caption=Ellipse", "NEllipse.Caption=Ellipse: the same"),
        ]
        for language, old, new, fault in cases:
            with self.subTest(language=language):
                self.tearDown()
                self.setUp()
                self.replace(language, old, new)
                failures = check.check(self.folder, KEYS)
                self.assertTrue(any(language in f and fault in f for f in failures), failures)

    def test_the_shipped_files_and_the_words_that_stay_pass(self):
        self.assertEqual(check.check(SHIPPED, KEYS), [])
        self.replace("Italian", "NZoom.Caption=Zoom", "NZoom.Caption=Zoom")
        self.replace("German", "NEllipse.Caption=Ellipse", "NEllipse.Caption=Ellipse")
        self.replace("Spanish", "NOpen.Caption=&Abrir...", "NOpen.Caption=&Abrir %1:s...")
        self.assertEqual(check.check(self.folder, KEYS), [])


if __name__ == "__main__":
    unittest.main()
