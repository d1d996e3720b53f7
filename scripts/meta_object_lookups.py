#!/usr/bin/env python3
"""Fails when findChild, findChildren or qobject_cast names a class that Qt
cannot tell apart.

Qt tells classes apart by the meta-object that Q_OBJECT declares. A class of
ours without it is, to Qt, its nearest Qt base, so these calls would hand any
object of that base out as ours. Allowed are Qt's own classes and ours that
declare Q_OBJECT; anything else (also a template parameter, which may stand
for one of ours) goes through ChildOfType / ChildrenOfType in
app/libraries/skin/ChildrenOfType.h, or the owner keeps a pointer.

Usage: meta_object_lookups.py [--root DIR]
"""

import argparse
import os
import re
import sys

FOLDERS = ('app', 'engine', 'platform', 'tests', 'bench')
SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
LOOKUP = re.compile(r'\b(findChild|findChildren|qobject_cast)\s*<\s*(?:const\s+)?([A-Za-z_][\w:]*)')
DECLARATION = re.compile(r'\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]')
QT_CLASS = re.compile(r'Q[A-Z]\w*$')


def sources(root):
    for folder in FOLDERS:
        for path, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if not d.startswith('.')]
            for name in files:
                if name.endswith(SUFFIXES):
                    yield os.path.join(path, name)


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def declared_classes(texts):
    """Our classes, each with whether its declaration holds Q_OBJECT."""
    classes = {}
    for text in texts.values():
        found = list(DECLARATION.finditer(text))
        for i, match in enumerate(found):
            end = found[i + 1].start() if i + 1 < len(found) else len(text)
            meta = 'Q_OBJECT' in text[match.end():end]
            classes[match.group(1)] = classes.get(match.group(1), False) or meta
    return classes


def problems(root):
    texts = {path: read(path) for path in sources(root)}
    ours = declared_classes(texts)
    for path, text in sorted(texts.items()):
        for match in LOOKUP.finditer(text):
            name = match.group(2).split('::')[-1]
            allowed = ours[name] if name in ours else bool(QT_CLASS.match(name))
            if not allowed:
                line = text.count('\n', 0, match.start()) + 1
                yield f'{os.path.relpath(path, root)}:{line}: {match.group(1)}<{match.group(2)}>'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..'))
    args = parser.parse_args()
    found = list(problems(os.path.abspath(args.root)))
    for problem in found:
        print(problem)
    if found:
        print('Qt cannot tell these classes apart: use ChildOfType / ChildrenOfType, or keep a pointer.')
        return 1
    print('every meta-object lookup names a class Qt can tell apart')
    return 0


if __name__ == '__main__':
    sys.exit(main())
