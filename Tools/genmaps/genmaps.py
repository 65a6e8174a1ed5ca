#!/usr/bin/env python3
"""usage: genmaps.py [--check] <resource folder>

Writes the sample battle maps and sea maps as Tiled saves them (TMX 1.8, csv layers).

    genmaps.py Content/iphone           writes map/*.tmx, map/*.tsx and sea/*.tmx below it
    genmaps.py --check Content/iphone   exits 1 when a file there differs from what this script
                                        writes (the checked-in maps are its output)

The maps are described below as plain data (islands, base, oil fields, launch tiles, routes,
objects, properties); the script turns them into the collision layer "layer1", the island layers,
the route layers "lineN" and the object groups, and refuses a description that breaks the map
conventions of docs/battle-maps.md (a route over land, a route the tracer would not follow, an
entrance off the edge, ...). Output is byte-for-byte the same on every run.
"""

import sys
from pathlib import Path

TILE = 32

# The shared collision and marker tileset: (label, properties). Local ids follow the list order.
BLOCK_TILES = [
    ("water", {"block": ("int", "0")}),
    ("land", {"block": ("int", "1")}),
    ("oil", {"block": ("int", "2")}),
    ("base", {"block": ("int", "3")}),
    ("launch", {"block": ("int", "-1")}),
    ("route", {"block": ("int", "0")}),
    ("entrance", {"block": ("int", "0"), "enemy_entrance": ("string", "1")}),
]
BLOCK = {label: i for i, (label, _) in enumerate(BLOCK_TILES)}

# Island art: drawn only, no properties.
ISLAND_TILES = ["sand", "grass", "rock", "arch"]
ISLAND = {label: i for i, label in enumerate(ISLAND_TILES)}

BLOCKS_TSX = "map_blocks.tsx"
ISLANDS_TSX = "map_islands.tsx"
BLOCKS_FIRSTGID = 1
ISLANDS_FIRSTGID = BLOCKS_FIRSTGID + len(BLOCK_TILES)


def rect(c0, r0, c1, r1):
    """Cells of a rectangle, corners included."""
    return [(c, r) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]


def polyline(points):
    """Cells of a path of horizontal and vertical runs through the given corner cells."""
    cells = [points[0]]
    for (c0, r0), (c1, r1) in zip(points, points[1:]):
        if c0 != c1 and r0 != r1:
            raise ValueError(f"route run {points} is not straight")
        dc = (c1 > c0) - (c1 < c0)
        dr = (r1 > r0) - (r1 < r0)
        c, r = c0, r0
        while (c, r) != (c1, r1):
            c, r = c + dc, r + dr
            cells.append((c, r))
    return cells


# An island: a block of land, sand at its rim and grass inside. A "top" island of arches is drawn
# over the ships and leaves the water under it open, so ships sail under it.
def island(c0, r0, c1, r1):
    return {"cells": rect(c0, r0, c1, r1), "arch": False}


def arch(c0, r0, c1, r1):
    return {"cells": rect(c0, r0, c1, r1), "arch": True}


def cloud(x, y, speed, direction=None, scale=None):
    props = {"speed": ("float", speed)}
    if direction is not None:
        props["dir"] = ("string", direction)
    if scale is not None:
        props["scale"] = ("float", scale)
    return ("cloud", x, y, props)


def smoke(x, y, direction=None):
    return ("smoke", x, y, {} if direction is None else {"dir": ("int", str(direction))})


def entrance(cell, rows, direction, ident):
    x, y = centre(cell, rows)
    return ("entrance", x, y, {"dir": ("int", str(direction)), "id": ("int", str(ident))})


def point(x, y, time=None):
    return ("", x, y, {} if time is None else {"time": ("float", time)})


def centre(cell, rows):
    """Map points of a cell's centre, origin at the bottom left."""
    c, r = cell
    return c * TILE + TILE // 2, (rows - r) * TILE - TILE // 2


MAPS = {}

# Stage 1: two routes from the west edge, the second with a dead-end branch off its run; two oil
# fields; launch tiles beside the base; three clouds (leftward, rightward, and one with neither
# "dir" nor "scale"); smoke; two air-drop points.
MAPS["map1"] = dict(
    size=(60, 40),
    properties={"background": "sea_day"},
    islands=[
        [island(22, 12, 33, 18), island(44, 26, 48, 31)],
        [island(18, 25, 26, 30), island(42, 3, 47, 7)],
        [arch(36, 14, 37, 16)],
    ],
    base=(52, 20),
    oil=[(38, 6), (36, 31)],
    launch=[(49, 18), (49, 20), (49, 22)],
    routes=[
        dict(path=[(0, 10), (37, 10), (37, 19), (47, 19)]),
        dict(path=[(0, 34), (40, 34), (40, 21), (47, 21)], branches=[[(30, 35), (30, 38)]]),
    ],
    effect=lambda rows: [
        cloud(900, 1100, "12", "left", "1.5"),
        cloud(300, 500, "8", "right", "0.8"),
        cloud(1400, 800, "10"),
        smoke(880, 760, 30),
        entrance((0, 10), rows, 90, 1),
        entrance((0, 34), rows, 90, 2),
    ],
    airdrop=[(1300, 900), (1200, 420)],
)

# Stage 2: three routes (the third, from the north edge, is the escort's) passing under an arch;
# two oil fields; launch tiles; a foreground image over the sea; a sea map with a few settings.
MAPS["map2"] = dict(
    size=(64, 42),
    properties={"background": "sea_storm", "foreground": "sea/storm_fog"},
    islands=[
        [island(28, 15, 36, 24), island(8, 3, 14, 8)],
        [island(47, 19, 53, 26), island(8, 33, 14, 38)],
        [arch(44, 30, 45, 34)],
    ],
    base=(10, 21),
    oil=[(34, 6), (34, 37)],
    launch=[(13, 18), (13, 24), (15, 21)],
    routes=[
        dict(path=[(63, 12), (20, 12), (20, 20), (13, 20)]),
        dict(path=[(63, 32), (24, 32), (24, 22), (13, 22)]),
        dict(path=[(40, 0), (40, 27), (26, 27), (26, 25)]),
    ],
    effect=lambda rows: [
        cloud(1500, 1200, "15", "left", "1.2"),
        cloud(200, 300, "9", "right"),
        entrance((63, 12), rows, 270, 1),
        entrance((63, 32), rows, 270, 2),
    ],
    airdrop=[(700, 700), (1400, 400)],
)

# Stage 3: the target ship waits at the west entrance of route 1; two fire-point groups, "fp0"
# (the barrage's, round the base) and "fp9", each with tied times (a time counts the barrage's
# frames, and 30 and 30.5 both count as 30); no oil fields, no launch tiles
# (bought ships start at the base), no air drops; a shader name; smoke with and without "dir".
MAPS["map3"] = dict(
    size=(56, 36),
    properties={"background": "sea_day", "shader": "heat_haze"},
    islands=[
        [island(14, 11, 22, 24)],
        [island(35, 3, 40, 9), island(35, 26, 40, 31)],
        [arch(26, 5, 27, 7)],
    ],
    base=(46, 18),
    oil=[],
    launch=[],
    routes=[
        dict(path=[(0, 6), (30, 6), (30, 16), (43, 16)]),
        dict(path=[(0, 29), (30, 29), (30, 20), (43, 20)]),
    ],
    effect=lambda rows: [
        cloud(1000, 900, "10", "left"),
        cloud(500, 300, "14", "right", "1.3"),
        smoke(580, 560, 45),
        smoke(1200, 940),
        entrance((0, 6), rows, 90, 1),
        entrance((0, 29), rows, 90, 2),
    ],
    firepoints={
        0: [point(1100, 600, "0"), point(1250, 700, "30"), point(1250, 500, "30.5")],
        9: [point(900, 1000, "20"), point(900, 150, "20")],
    },
)

# The tutorial: no routes; the tutorial's enemy sits at (25, rows / 2) and the player's saved
# ships line up on column columns - 20 around row rows / 2, both in open water.
MAPS["mapTuto"] = dict(
    size=(52, 36),
    properties={"background": "sea_base"},
    islands=[
        [island(12, 3, 18, 9)],
        [island(12, 26, 18, 32)],
        [arch(40, 15, 41, 20)],
    ],
    base=(8, 18),
    oil=[],
    launch=[(10, 16), (10, 20)],
    routes=[],
    effect=lambda rows: [cloud(800, 900, "10", "left")],
    open_cells=[(25, 18)] + [(32, r) for r in range(1, 35)],
)

# Sea maps: read only for their properties. Image names are below "sea/" without ".png".
SEAS = {
    "sea_base": {"wave_name": "sea_wave", "sea_name": "sea_bed"},
    "sea_day": {
        "wave_name": ("string", "day_wave"),
        "sea_name": ("string", "day_bed"),
        "move_duration": ("float", "40"),
        "wave_duration": ("float", "2.5"),
        "wave_move": ("float", "-24"),
        "wave_scale": ("float", "1.05"),
        "wave_opacity_max": ("int", "160"),
        "wave_opacity_min": ("int", "90"),
        "wave_opacity_duration": ("float", "0.1"),
    },
    "sea_storm": {"sea_name": ("string", "storm_bed"), "wave_duration": ("float", "1.5"),
                  "wave_opacity_max": ("int", "200")},
}


def esc(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def properties_xml(props, indent):
    if not props:
        return []
    lines = [f"{indent}<properties>"]
    for name, value in props.items():
        kind, text = value if isinstance(value, tuple) else ("string", value)
        type_attr = "" if kind == "string" else f' type="{kind}"'
        lines.append(f'{indent} <property name="{esc(name)}"{type_attr} value="{esc(text)}"/>')
    lines.append(f"{indent}</properties>")
    return lines


def csv(grid, columns):
    rows = [",".join(str(g) for g in grid[r * columns:(r + 1) * columns]) for r in range(len(grid) // columns)]
    return ",\n".join(rows)


def tileset_xml(name, labels, props_of):
    count = len(labels)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<tileset version="1.8" tiledversion="1.8.2" name="{name}" tilewidth="{TILE}" tileheight="{TILE}"'
        f' tilecount="{count}" columns="{count}">',
        f' <image source="{name}.png" width="{TILE * count}" height="{TILE}"/>',
    ]
    for i in range(count):
        props = props_of(i)
        if props:
            lines.append(f' <tile id="{i}">')
            lines += properties_xml(props, "  ")
            lines.append(" </tile>")
    lines.append("</tileset>")
    return "\n".join(lines) + "\n"


def trace(cells, entrance_cell, columns, rows):
    """The route the game reads from a route layer: from the entrance, the first free neighbour in
    the order up, right, down, left, then the diagonals, until none is left."""
    order = [(0, -1), (1, 0), (0, 1), (-1, 0), (1, 1), (-1, 1), (1, -1), (-1, -1)]
    route = [entrance_cell]
    seen = {entrance_cell}
    while True:
        c, r = route[-1]
        for dc, dr in order:
            n = (c + dc, r + dr)
            if 0 <= n[0] < columns and 0 <= n[1] < rows and n in cells and n not in seen:
                route.append(n)
                seen.add(n)
                break
        else:
            return route


def build_map(name, m):
    columns, rows = m["size"]
    land = set()
    arches = set()
    island_layers = []
    for layer in m["islands"]:
        grid = [0] * (columns * rows)
        for isl in layer:
            cells = set(isl["cells"])
            for (c, r) in isl["cells"]:
                if isl["arch"]:
                    tile = ISLAND["arch"]
                    arches.add((c, r))
                else:
                    rim = any((c + dc, r + dr) not in cells for dc in (-1, 0, 1) for dr in (-1, 0, 1))
                    tile = ISLAND["sand"] if rim else ISLAND["grass"]
                    land.add((c, r))
                grid[r * columns + c] = ISLANDS_FIRSTGID + tile
        island_layers.append(grid)

    def check(cond, what):
        if not cond:
            raise SystemExit(f"genmaps: {name}: {what}")

    inside = lambda cell: 1 <= cell[0] < columns - 1 and 1 <= cell[1] < rows - 1
    markers = {m["base"]: "base", **{c: "oil" for c in m["oil"]}, **{c: "launch" for c in m["launch"]}}
    for cell, what in markers.items():
        check(inside(cell) and cell not in land, f"{what} tile {cell} is not in open water inside the edge")

    blocks = [BLOCK["water"]] * (columns * rows)
    for (c, r) in land:
        blocks[r * columns + c] = BLOCK["land"]
    for (c, r), what in markers.items():
        blocks[r * columns + c] = BLOCK[what]
    for cell in m.get("open_cells", []):
        check(blocks[cell[1] * columns + cell[0]] == BLOCK["water"], f"cell {cell} must stay open water")

    route_layers = []
    for n, route in enumerate(m["routes"], start=1):
        main = polyline(route["path"])
        branches = [polyline(b) for b in route.get("branches", [])]
        cells = set(main)
        for b in branches:
            cells |= set(b)
        first = main[0]
        on_edge = first[0] in (0, columns - 1) or first[1] in (0, rows - 1)
        check(on_edge, f"line{n} starts at {first}, not on the edge")
        for cell in cells:
            check(0 <= cell[0] < columns and 0 <= cell[1] < rows, f"line{n} leaves the map at {cell}")
            check(blocks[cell[1] * columns + cell[0]] == BLOCK["water"],
                  f"line{n} crosses {BLOCK_TILES[blocks[cell[1] * columns + cell[0]]][0]} at {cell}")
        traced = trace(cells, first, columns, rows)
        check(traced == main, f"line{n} would be read as {traced[:6]}..., not along its path")
        grid = [0] * (columns * rows)
        for (c, r) in cells:
            grid[r * columns + c] = BLOCKS_FIRSTGID + BLOCK["route"]
        grid[first[1] * columns + first[0]] = BLOCKS_FIRSTGID + BLOCK["entrance"]
        route_layers.append(grid)

    height = rows * TILE
    layer_id = 1
    object_id = 1
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        None,  # the map element, once the ids are known
    ]
    lines += properties_xml(m["properties"], " ")
    lines.append(f' <tileset firstgid="{BLOCKS_FIRSTGID}" source="{BLOCKS_TSX}"/>')
    lines.append(f' <tileset firstgid="{ISLANDS_FIRSTGID}" source="{ISLANDS_TSX}"/>')

    def tile_layer(layer_name, grid, props=None):
        nonlocal layer_id
        out = [f' <layer id="{layer_id}" name="{layer_name}" width="{columns}" height="{rows}">']
        out += properties_xml(props or {}, "  ")
        out += ['  <data encoding="csv">', csv(grid, columns), "</data>", " </layer>"]
        layer_id += 1
        return out

    for i, grid in enumerate(island_layers, start=1):
        top = all(isl["arch"] for isl in m["islands"][i - 1])
        lines += tile_layer(f"island{i}", grid, {"top": ("bool", "true")} if top else None)
    lines += tile_layer("layer1", [BLOCKS_FIRSTGID + b for b in blocks])
    for n, grid in enumerate(route_layers, start=1):
        lines += tile_layer(f"line{n}", grid)

    def object_group(group_name, objects):
        nonlocal layer_id, object_id
        out = [f' <objectgroup id="{layer_id}" name="{group_name}">']
        for obj_name, x, y, props in objects:
            check(0 <= x <= columns * TILE and 0 <= y <= height, f"{group_name} object at ({x}, {y}) is off the map")
            name_attr = f' name="{obj_name}"' if obj_name else ""
            out.append(f'  <object id="{object_id}"{name_attr} x="{x}" y="{height - y}">')
            out += properties_xml(props, "   ")
            out += ["   <point/>", "  </object>"]
            object_id += 1
        out.append(" </objectgroup>")
        layer_id += 1
        return out

    lines += object_group("effect", m["effect"](rows))
    for digit, points in sorted(m.get("firepoints", {}).items()):
        lines += object_group(f"fp{digit}", points)
    if m.get("airdrop"):
        lines += object_group("airdrop", [point(x, y) for x, y in m["airdrop"]])
    lines.append("</map>")
    lines[1] = (f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down"'
                f' width="{columns}" height="{rows}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0"'
                f' nextlayerid="{layer_id}" nextobjectid="{object_id}">')
    return "\n".join(lines) + "\n"


def build_sea(props):
    # A small map of empty water: only its properties are read.
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down"'
        f' width="4" height="4" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="2" nextobjectid="1">',
    ]
    lines += properties_xml(props, " ")
    lines += [' <layer id="1" name="sea" width="4" height="4">', '  <data encoding="csv">',
              csv([0] * 16, 4), "</data>", " </layer>", "</map>"]
    return "\n".join(lines) + "\n"


def outputs():
    files = {
        f"map/{BLOCKS_TSX}": tileset_xml("map_blocks", [t[0] for t in BLOCK_TILES], lambda i: BLOCK_TILES[i][1]),
        f"map/{ISLANDS_TSX}": tileset_xml("map_islands", ISLAND_TILES, lambda i: {}),
    }
    for name, m in MAPS.items():
        files[f"map/{name}.tmx"] = build_map(name, m)
    for name, props in SEAS.items():
        files[f"sea/{name}.tmx"] = build_sea(props)
    return files


def main(argv):
    if len(argv) == 2 and argv[1] == "--help":
        sys.stdout.write(__doc__)
        return 0
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != 2 and not check or argv[-1].startswith("--"):
        sys.stderr.write(__doc__)
        return 2
    root = Path(argv[-1])
    stale = []
    for relative, text in outputs().items():
        path = root / relative
        if check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(relative)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for relative in stale:
        sys.stderr.write(f"genmaps: {root / relative} is not what Tools/genmaps/genmaps.py writes; run it again\n")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
