#!/usr/bin/env python3
"""Writes scenes/bench/BenchPictures.json and its art: the level prefab (13 pictures drawn, 9
files) and 21 pictures of its own, a full-screen backdrop and 20 props of a few kinds in
varied colours, so 30 different SVG files are rasterised for the first frame. bench/startup.sh
times the first frame of this scene. Run it again after changing it; the output is committed."""
import json, os, random

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "bench")
art = os.path.join(root, "art")
os.makedirs(art, exist_ok=True)
rng = random.Random(14)
INK = "#2b1d14"

def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')

def shade(c, f):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(v * f))) for v in (r, g, b))

def crate(c):
    return svg(100, 100, f'''  <rect x="8" y="8" width="90" height="90" rx="6" fill="{INK}" fill-opacity="0.25"/>
  <rect x="3" y="3" width="88" height="88" rx="6" fill="{c}" stroke="{INK}" stroke-width="4"/>
  <path d="M10 12 L84 82 M84 12 L10 82" stroke="{shade(c, 0.7)}" stroke-width="8"/>
  <rect x="12" y="12" width="70" height="70" fill="none" stroke="{INK}" stroke-width="3"/>
  <path d="M8 40 V10 H50" fill="none" stroke="{shade(c, 1.3)}" stroke-width="3" stroke-linecap="round"/>''')

def barrel(c):
    return svg(80, 110, f'''  <ellipse cx="44" cy="60" rx="36" ry="48" fill="{INK}" fill-opacity="0.25"/>
  <path d="M10 10 Q2 55 10 100 H68 Q78 55 68 10 Z" fill="{c}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M6 32 H74 M5 78 H75" stroke="{shade(c, 0.6)}" stroke-width="7"/>
  <ellipse cx="39" cy="10" rx="29" ry="6" fill="{shade(c, 1.2)}" stroke="{INK}" stroke-width="3"/>
  <path d="M18 20 Q13 55 18 90" fill="none" stroke="{shade(c, 1.35)}" stroke-width="3" stroke-linecap="round"/>''')

def rock(c):
    pts = " ".join(f"{x},{y}" for x, y in [(10, 70), (18, 30), (45, 12), (80, 22), (95, 60), (82, 88), (30, 92)])
    return svg(100, 100, f'''  <polygon points="{pts}" transform="translate(4 5)" fill="{INK}" fill-opacity="0.25"/>
  <polygon points="{pts}" fill="{c}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M22 36 Q35 20 48 18" fill="none" stroke="{shade(c, 1.35)}" stroke-width="4" stroke-linecap="round"/>
  <path d="M60 70 Q72 64 80 52" fill="none" stroke="{shade(c, 0.7)}" stroke-width="3" stroke-linecap="round"/>''')

def plant(c):
    leaves = "".join(f'  <path d="M50 80 Q{30 + i * 10} {40 - (i % 3) * 10} {20 + i * 15} {15 + (i % 2) * 12} Q{48 + i * 3} 40 50 80 Z" '
                     f'fill="{c}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n' for i in range(5))
    return svg(100, 120, f'''  <ellipse cx="54" cy="112" rx="32" ry="6" fill="{INK}" fill-opacity="0.25"/>
{leaves}  <path d="M28 80 H72 L66 114 H34 Z" fill="#b5533c" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M32 86 H60" stroke="#e08a6c" stroke-width="3" stroke-linecap="round"/>''')

kinds = [crate, barrel, rock, plant]
palette = ["#c98a3e", "#8b5a2b", "#5fa843", "#8ec9e8", "#b5533c", "#e0b84a", "#7d6b9c", "#9aa0a6"]
objects = []
with open(os.path.join(art, "backdrop.svg"), "w") as f:
    f.write(svg(600, 1000, '''  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8ec9e8"/><stop offset="1" stop-color="#d7eef8"/></linearGradient>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e8c98a"/><stop offset="1" stop-color="#c98a3e"/></linearGradient>
  </defs>
  <rect width="600" height="1000" fill="url(#sky)"/>
  <circle cx="110" cy="150" r="60" fill="#f6dc8a"/>
  <path d="M0 560 Q150 500 300 540 T600 520 V1000 H0 Z" fill="url(#ground)"/>
  <path d="M0 600 Q200 570 400 600 T600 590" fill="none" stroke="#8b5a2b" stroke-width="4" stroke-opacity="0.4"/>'''))
objects.append({"name": "backdrop", "at": [0, 0, 5], "sprite": {"svg": "art/backdrop.svg", "size": [6, 10]}})
for i in range(20):
    kind = kinds[i % len(kinds)]
    name = f"prop{i + 1:02d}"
    with open(os.path.join(art, name + ".svg"), "w") as f:
        f.write(kind(palette[(i * 3 + i // 4) % len(palette)]))
    w = rng.choice([0.6, 0.8, 1.0, 1.2])
    h = w * {crate: 1.0, barrel: 1.375, rock: 1.0, plant: 1.2}[kind]
    objects.append({"name": name, "at": [round(-2.4 + (i % 5) * 1.2, 2), round(2.0 - (i // 5) * 1.3, 2), 1],
                    "sprite": {"svg": f"art/{name}.svg", "size": [w, round(h, 3)]}})
scene = {"include": "prefabs/level", "objects": objects}
with open(os.path.join(root, "BenchPictures.json"), "w") as f:
    f.write("// Written by bench/picture_scene.py: 30 different pictures for the first frame (bench/startup.sh).\n")
    f.write(json.dumps(scene, indent=1) + "\n")
