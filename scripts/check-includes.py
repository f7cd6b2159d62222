#!/usr/bin/env python3
"""Fails when the engine's sub-folders include each other in a cycle.

Each folder under engine/ is a node; an #include "engine/B/..." in a file of engine/A is an edge
A -> B. A cycle means two folders cannot be understood (or split off) one without the other.
Prints every cycle found with one include that makes each of its edges, and exits 1; exits 0 when
the folders form a hierarchy.
"""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
engine = os.path.join(root, "engine")
include = re.compile(r'^\s*#\s*include\s+"engine/([^/"]+)/')
edges = {}
for folder, _, files in os.walk(engine):
    rel = os.path.relpath(folder, engine)
    if rel == ".":
        continue
    own = rel.split(os.sep)[0]
    for name in files:
        if not name.endswith((".h", ".cpp", ".inl")):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = include.match(line)
                if m and m.group(1) != own:
                    edges.setdefault(own, {}).setdefault(m.group(1), f"engine/{rel}/{name}:{number}")

cycles = []
def visit(node, path, on_path, done):
    on_path.add(node)
    path.append(node)
    for nxt in sorted(edges.get(node, {})):
        if nxt in on_path:
            cycles.append(path[path.index(nxt):] + [nxt])
        elif nxt not in done:
            visit(nxt, path, on_path, done)
    path.pop()
    on_path.discard(node)
    done.add(node)

done = set()
for node in sorted(edges):
    if node not in done:
        visit(node, [], set(), done)

if not cycles:
    print(f"engine folders: {len(edges)} with includes, no cycles")
    sys.exit(0)
for cycle in cycles:
    print("include cycle: " + " -> ".join(cycle))
    for a, b in zip(cycle, cycle[1:]):
        print(f"  {a} -> {b}: {edges[a][b]}")
sys.exit(1)
