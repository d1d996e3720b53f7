#!/usr/bin/env python3
"""The include-layer check fails on a cycle or an upward include, and passes a clean tree."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'include_layers.py')

# Every case starts from this clean tree: each layer includes only below it.
CLEAN = {
    'platform/io/Stream.h': '',
    'engine/model/math/Point.h': '',
    'engine/model/elements/Element.h': '#include "model/math/Point.h"\n#include "io/Stream.h"\n',
    'engine/model/document/Document.h': '#include "model/elements/Element.h"\n',
    'engine/model/tests/AnyTest.cpp': '#include "model/document/Document.h"\n#include "view/View.h"\n',
    'engine/view/View.h': '#include "model/document/Document.h"\n',
    'app/shell/workspace/IWorkspace.h': '#include "view/View.h"\n',
    'app/shell/drawing/Drawing.h': '#include "IWorkspace.h"\n',
    'app/shell/mainwindow/Main.h': '#include "Drawing.h"\n',
    'app/shell/mainwindow/tests/MainTest.cpp': '#include "Main.h"\n',
    'app/programs/draw/Draw.cpp': '#include "Main.h"\n',
}

CASES = [
    # (name, extra files, fault the check must name or None)
    ('clean', {}, None),
    ('model folders in a cycle', {'engine/model/elements/Linker.h': '#include "model/document/Document.h"\n'},
     'engine/model: cycle document <-> elements'),
    ('model folder including upward', {'engine/model/math/Walk.cpp': '#include "model/elements/Element.h"\n'},
     'engine/model: upward math -> elements'),
    ('peers including each other', {'engine/model/grid/Grid.h': '',
                                    'engine/model/ole/Ole.cpp': '#include "model/grid/Grid.h"\n'},
     'engine/model: upward ole -> grid'),
    ('engine library including upward', {'engine/model/elements/Paint.cpp': '#include "view/View.h"\n'},
     'engine: upward model -> view'),
    ('shell part including the main window', {'app/shell/library/Pane.cpp': '#include "Main.h"\n'},
     'shell: upward library -> mainwindow'),
    ('shell parts including each other', {'app/shell/commands/Edit.cpp': '#include "Drawing.h"\n'},
     'shell: upward commands -> drawing'),
    ('the desktop including the workspace', {'app/shell/desktop/Shell.cpp': '#include "IWorkspace.h"\n'},
     'shell: upward desktop -> workspace'),
    ('the main window including a program', {'app/shell/mainwindow/Steps.cpp': '#include "Draw.cpp"\n'},
     'shell: upward mainwindow -> programs'),
    ('platform including the engine', {'platform/io/Load.cpp': '#include "model/elements/Element.h"\n'},
     'tiers: upward platform -> engine'),
]


class IncludeLayersTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
                    out.write(text)
            return subprocess.run([sys.executable, SCRIPT, '--check', '--root', root], capture_output=True, text=True)

    def test_cases(self):
        for name, extra, fault in CASES:
            with self.subTest(name):
                result = self.run_check({**CLEAN, **extra})
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                    self.assertEqual(result.stdout, '')
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(fault, result.stdout)


if __name__ == '__main__':
    unittest.main()
