#!/usr/bin/env python3
"""Fails, naming file:line, when an include crosses a layer the design forbids:
game code (scripts/, scenes/) reaching into app/ or the platform layer, the engine reaching
into game code, app/ or the platform layer, or the renderer knowing the ad network.

    check_layers.py [ROOT]     ROOT defaults to the repository this file lives in
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*[<"]([^>"]+)[>"]|__has_include\s*\(\s*[<"]([^>"]+)[>"]')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')

# (files under this folder, except under these, may not include under these)
RULES = [
    ('scripts/', (), ('app/', 'engine/platform/')),
    ('scenes/', (), ('app/', 'engine/platform/')),
    ('engine/', ('engine/platform/',), ('app/', 'scripts/', 'scenes/', 'engine/platform/')),
    ('engine/render/', (), ('engine/ads/',)),
]


def resolve(root, rel_file, target):
    """The include as a path from ROOT: relative to the including file when it exists there
    (or climbs out with ..), else from ROOT as the build's include path has it."""
    here = os.path.dirname(rel_file)
    local = os.path.normpath(os.path.join(here, target))
    if target.startswith('.') or os.path.exists(os.path.join(root, local)):
        return local.replace(os.sep, '/')
    return os.path.normpath(target).replace(os.sep, '/')


def check(root):
    bad = []
    for top in ('engine', 'scripts', 'scenes'):
        for dirpath, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                with open(path, encoding='utf-8', errors='replace') as f:
                    for n, line in enumerate(f, 1):
                        for m in INCLUDE.finditer(line):
                            inc = resolve(root, rel, m.group(1) or m.group(2))
                            for folder, except_, banned in RULES:
                                if not rel.startswith(folder) or any(rel.startswith(e) for e in except_):
                                    continue
                                hit = next((b for b in banned if inc.startswith(b)), None)
                                if hit:
                                    bad.append(f'{rel}:{n}: includes {inc}: {folder} may not use {hit}')
    return bad


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    if not os.path.isdir(os.path.join(root, 'engine')):
        print(f'{root}: no engine/ folder here', file=sys.stderr)
        return 2
    bad = check(root)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
