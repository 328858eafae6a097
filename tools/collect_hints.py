#!/usr/bin/env python3
"""Builds resources/HelpEn.json and resources/HelpRu.json from every level's scenes/NNN/hint.json
({"en": "...", "ru": "..."}), keyed by level number (the scene's place in the level table).

    tools/collect_hints.py          write the two files
    tools/collect_hints.py --check  exit 1 when they are not what the hint files say
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_table():
    """The level order from scenes/levels.txt (the format tools/level_table.cmake reads: one scene
    name a line, "-Name" for a scene kept out of the play order, '#' starts a comment)."""
    path = os.path.join(ROOT, "scenes", "levels.txt")
    table = []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line or line.startswith("-"):
            continue
        if not re.fullmatch(r"Level\d{3}", line):
            raise SystemExit(f"{path}:{number}: '{line}' is not a level scene name")
        if line in table:
            raise SystemExit(f"{path}:{number}: {line} is already listed")
        table.append(line)
    return table


def without_comments(text):
    """The text with // and /* */ comments blanked out (newlines kept, so JSON errors keep their
    line), as the game's own reader allows them; a "//" inside a string stays."""
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch for ch in text[i:end] if ch == "\n"))
            i = end
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def build():
    table = level_table()
    en, ru, problems = [], [], []
    for folder in sorted(os.listdir(os.path.join(ROOT, "scenes"))):
        path = os.path.join(ROOT, "scenes", folder, "hint.json")
        if not os.path.isfile(path):
            continue
        scene = "Level" + folder
        if scene not in table:
            continue  # a scene the table never reaches has no level number to key a hint by
        try:
            hint = json.loads(without_comments(open(path, encoding="utf-8").read()))
        except ValueError as e:
            problems.append(f"{path}: {e}")
            continue
        if not isinstance(hint, dict) or not isinstance(hint.get("en"), str) or not isinstance(hint.get("ru"), str) \
                or not hint["en"].strip() or not hint["ru"].strip():
            problems.append(f'{path}: needs "en" and "ru" texts')
            continue
        key = str(table.index(scene) + 1)
        en.append((int(key), {"key": key, "value": hint["en"]}))
        ru.append((int(key), {"key": key, "value": hint["ru"]}))
    out = {}
    for name, items in (("HelpEn", en), ("HelpRu", ru)):
        items.sort(key=lambda t: t[0])
        out[name] = json.dumps({"items": [i for _, i in items]}, ensure_ascii=False, indent=2) + "\n"
    return out, problems


def main():
    out, problems = build()
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    check = "--check" in sys.argv[1:]
    stale = []
    for name, text in out.items():
        path = os.path.join(ROOT, "resources", name + ".json")
        have = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if have != text:
            stale.append(path)
            if not check:
                open(path, "w", encoding="utf-8").write(text)
    if check and stale:
        print("out of date (run tools/collect_hints.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
