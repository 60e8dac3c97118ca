#!/usr/bin/env python3
"""Figures of the source tree: lines per folder, the largest files, and the include arrows
between folders and between the layers (folders in the order of tools/CheckLayers.cmake) (how many includes of B's
headers A holds; an arrow from a layer to one above it runs up the stack).

    tools/layout_figures.py [source root, default src] [layer table, default tools/CheckLayers.cmake]
"""
import os
import re
import sys
from collections import Counter

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(root):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.cpp', '.h', '.h.in')):
                yield os.path.join(folder, name)


def folder_of(path, root):
    return os.path.dirname(os.path.relpath(path, root)) or '.'


def read_layers(table):
    """The order of the folders (bottom first); a file's layer is its folder."""
    text = open(table, encoding='utf-8').read()
    ranks = re.search(r'set\(RANKS ([^)]*)\)', text).group(1).split()
    def layer_of(stem):
        folder = stem.split('/')[0] if '/' in stem else None
        return folder if folder in ranks else None
    return ranks, layer_of


def stem_of(path):
    return re.sub(r'\.(h|cpp|h\.in)$', '', path)


def strongly_connected(graph):
    """Tarjan's algorithm: the sets of nodes that reach each other."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            circle = set()
            while True:
                top = stack.pop()
                on_stack.discard(top)
                circle.add(top)
                if top == node:
                    break
            result.append(circle)
    sys.setrecursionlimit(10000)
    for node in list(graph):
        if node not in index:
            visit(node)
    return result


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else 'src'
    table = sys.argv[2] if len(sys.argv) > 2 else 'tools/CheckLayers.cmake'
    ranks, layer_of = read_layers(table) if os.path.exists(table) else (None, None)
    layer_arrows = Counter()
    units = {}  # a unit (header and source of one stem) -> the units it includes
    lines = Counter()
    sizes = []
    arrows = Counter()
    for path in sources(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read().splitlines()
        folder = folder_of(path, root)
        lines[folder] += len(text)
        sizes.append((len(text), os.path.relpath(path, root)))
        for line in text:
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            units.setdefault(stem_of(os.path.relpath(path, root)), set()).add(stem_of(target))
            target_folder = os.path.dirname(target)
            if not target_folder:  # a header beside the file
                continue
            if target_folder != folder:
                arrows[(folder, target_folder)] += 1
            if layer_of:
                here = layer_of(stem_of(os.path.relpath(path, root)))
                there = layer_of(stem_of(target))
                if here and there and here != there:
                    layer_arrows[(here, there)] += 1
    print('Lines per folder')
    for folder, n in sorted(lines.items(), key=lambda kv: -kv[1]):
        print(f'  {n:6d}  {folder}')
    print(f'  {sum(lines.values()):6d}  (all)')
    print('Largest files')
    for n, path in sorted(sizes, reverse=True)[:12]:
        print(f'  {n:6d}  {path}')
    print('Include arrows between folders (from -> to: includes)')
    for (a, b), n in sorted(arrows.items()):
        back = arrows.get((b, a))
        mark = '  <-> both ways' if back else ''
        print(f'  {a} -> {b}: {n}{mark}')
    circles = [c for c in strongly_connected(units) if len(c) > 1]
    print('Units (a header and its source) that include each other in a circle')
    for circle in sorted(circles, key=len, reverse=True):
        print(f'  {len(circle)}: ' + ' '.join(sorted(circle)))
    if not circles:
        print('  none')
    if layer_of:
        print('Include arrows between layers (from -> to: includes)')
        up = 0
        for (a, b), n in sorted(layer_arrows.items(), key=lambda kv: (ranks.index(kv[0][0]), ranks.index(kv[0][1]))):
            mark = '  UP THE STACK' if ranks.index(b) > ranks.index(a) else ''
            up += n if mark else 0
            print(f'  {a} -> {b}: {n}{mark}')
        print(f'  includes up the stack: {up}')


if __name__ == '__main__':
    main()
