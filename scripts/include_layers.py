#!/usr/bin/env python3
"""Prints the include graph between the layers of the code and what breaks their order.

Four levels: the folders of engine/model, the engine's libraries, the
programs' shell (its concept folders under app/shell, then the programs in
app/programs), and the tiers platform, engine and app. Each level lists its layers bottom first; a
file may include its own layer and the layers below it. Layers on one rank
are peers and include none of each other.

    include_layers.py [--root DIR] [--check]

Without --check it prints every level's graph, its cycles and its upward
includes. With --check it prints only the faults and exits 1 when there is
any, so that the build's tests catch a new cycle.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cxx', '.def', '.inc')
# Tests and their helpers reach across layers on purpose.
SKIPPED_FOLDERS = {'tests', 'check', 'build'}

# Bottom first; a tuple is one rank of peers.
MODEL_LAYERS = ['records', 'math', 'styles', 'geometry', 'elements', ('connectors', 'grid', 'ole'), 'document']
ENGINE_LAYERS = ['model', 'view', 'editing', 'tools', 'exchange', 'control']
# The shell's parts reach each other only through workspace/; only the main
# window, the start and the programs see everything. desktop/ is what the
# programs ask of the desktop (starting programs, the trash, messages between
# programs) and knows nothing of the shell.
SHELL_LAYERS = ['desktop', 'workspace', ('drawing', 'library', 'commands', 'properties', 'backup', 'frame'),
                'mainwindow', 'start', 'programs']
TIERS = ['platform', 'engine', 'app']


def ranks(layers):
    rank = {}
    for index, entry in enumerate(layers):
        for name in entry if isinstance(entry, tuple) else (entry,):
            rank[name] = index
    return rank


def source_files(folder):
    for path, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith('.'))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(path, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as source:
        return INCLUDE.findall(source.read())


def include_roots(root):
    """The folders quoted includes are looked up in, each with its tier."""
    roots = [(os.path.join(root, 'platform'), 'platform'), (os.path.join(root, 'engine'), 'engine'),
             (os.path.join(root, 'engine', 'control'), 'engine')]
    app = os.path.join(root, 'app')
    for path, dirs, _ in os.walk(app):
        dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith('.')]
        roots.append((path, 'app'))
    return roots


def resolve(target, path, roots):
    """The file a quoted include names: beside the including file, else in the first root that has it."""
    for folder in [os.path.dirname(path)] + [folder for folder, _ in roots]:
        candidate = os.path.normpath(os.path.join(folder, target))
        if os.path.exists(candidate):
            return candidate
    return None


def folder_graph(root, base, layer_of):
    """Edges between the layers of the files under base, with the files that make them."""
    roots = include_roots(root)
    edges = defaultdict(list)
    for path in source_files(base):
        own = layer_of(os.path.relpath(path, base))
        if own is None:
            continue
        for target in includes(path):
            found = resolve(target, path, roots)
            if found is None or os.path.commonpath([found, base]) != base:
                continue
            other = layer_of(os.path.relpath(found, base))
            if other is not None and other != own:
                edges[(own, other)].append(f'{os.path.relpath(path, root)} -> {target}')
    return edges


def first_folder(relative):
    parts = os.path.normpath(relative).split(os.sep)
    return parts[0] if len(parts) > 1 and not parts[0].startswith('..') else None


def shell_layer(relative, rank):
    """The shell level's layer of a path under app: a concept folder of shell/, or the programs."""
    parts = os.path.normpath(relative).split(os.sep)
    if len(parts) > 2 and parts[0] == 'shell' and parts[1] in rank:
        return parts[1]
    if len(parts) > 1 and parts[0] == 'programs':
        return 'programs'
    return None


def tier_graph(root):
    roots = include_roots(root)
    edges = defaultdict(list)
    for tier in TIERS:
        for path in source_files(os.path.join(root, tier)):
            for target in includes(path):
                if os.path.exists(os.path.join(os.path.dirname(path), target)):
                    continue
                found = [t for folder, t in roots if os.path.exists(os.path.join(folder, target))]
                if found and tier not in found and all(TIERS.index(t) > TIERS.index(tier) for t in found):
                    edges[(tier, found[0])].append(f'{os.path.relpath(path, root)} -> {target}')
    return edges


def cycles(edges):
    """The strongly connected groups of more than one layer, each sorted."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(graph[node]):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(set(graph) | {b for _, b in edges}):
        if node not in index:
            visit(node)
    return sorted(found)


def upward(edges, rank):
    return {edge: files for edge, files in edges.items() if rank.get(edge[1], -1) >= rank.get(edge[0], -1)}


def report(title, edges, rank, check):
    faults = 0
    found = cycles(edges)
    up = upward(edges, rank) if rank else {}
    if not check:
        print(f'{title}: includes between layers (files)')
        for (a, b), files in sorted(edges.items()):
            print(f'  {a} -> {b}: {len(set(f.split(" -> ")[0] for f in files))}')
    for group in found:
        print(f'{title}: cycle {" <-> ".join(group)}')
        faults += 1
    for a, b in sorted(edge for edge in edges if edge[0] < edge[1] and (edge[1], edge[0]) in edges):
        print(f'{title}: two-way {a} <-> {b}')
    for (a, b), files in sorted(up.items()):
        print(f'{title}: upward {a} -> {b}')
        for line in files:
            print(f'    {line}')
        faults += 1
    if not check and not faults:
        print(f'{title}: no cycle, no upward include')
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--check', action='store_true', help='print only faults; exit 1 on any')
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    model_rank = ranks(MODEL_LAYERS)
    model = os.path.join(root, 'engine', 'model')
    faults = report('engine/model', folder_graph(root, model, lambda rel: first_folder(rel) if first_folder(rel)
                                                 in model_rank else None), model_rank, args.check)
    engine_rank = ranks(ENGINE_LAYERS)
    engine = os.path.join(root, 'engine')
    faults += report('engine', folder_graph(root, engine, lambda rel: first_folder(rel) if first_folder(rel)
                                            in engine_rank else None), engine_rank, args.check)
    shell_rank = ranks(SHELL_LAYERS)
    faults += report('shell', folder_graph(root, os.path.join(root, 'app'), lambda rel: shell_layer(rel, shell_rank)),
                     shell_rank, args.check)
    faults += report('tiers', tier_graph(root), ranks(TIERS), args.check)
    return 1 if args.check and faults else 0


if __name__ == '__main__':
    sys.exit(main())
