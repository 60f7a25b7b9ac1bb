"""Small builders for scene and prefab JSON, and a writer that keeps number lists on one line."""
import json
import pathlib
import re


def num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(v):
    return v if isinstance(v, (int, float)) else [num(x) for x in v]

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"


def _placed(o, name, tag, layer, active, pos, rot, scale):
    """Adds the keys an object and a prefab instance share, in the order the files show them."""
    for key, value in (("name", name), ("tag", tag), ("layer", layer), ("active", active)):
        if value is not None:
            o[key] = value
    for key, value in (("position", pos), ("rotation", rot), ("scale", scale)):
        if value is not None:
            o[key] = vec(value)
    return o


def obj(name=None, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, layer=None):
    o = _placed({}, name, tag, layer, active, pos, rot, scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(prefab, name=None, pos=None, rot=None, scale=None, active=None, overrides=None, tag=None):
    o = _placed({"prefab": prefab}, name, tag, None, active, pos, rot, scale)
    if overrides:
        o["overrides"] = overrides
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def mesh(kind, color, shadow=None):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if shadow is not None:
        c["castShadow"] = shadow
    return c


def shape(name, kind, color, pos=(0, 0, 0), scale=1, rot=None, shadow=None, extra=None, children=None, active=None):
    comps = [mesh(kind, color, shadow)]
    if extra:
        comps += extra
    return obj(name, pos=pos, rot=rot, scale=scale, comps=comps, children=children, active=active)


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": vec(size)}
    if any(center):
        c["center"] = vec(center)
    if trigger:
        c["isTrigger"] = True
    return c


def nav_obstacle(size, center=(0, 0, 0)):
    c = {"type": "NavObstacle", "size": vec(size)}
    if any(center):
        c["center"] = vec(center)
    return c


def solid(size, center=(0, 0, 0)):
    """A solid box that blocks the player and keeps customers out (local units)."""
    return [box_collider(size, center), nav_obstacle(size, center)]


def effect(color, duration=1.0, count=20, size=0.15, speed=3.0, loop=False, play_on_awake=False):
    c = {"type": "ParticleEffect", "color": color, "duration": duration, "count": count, "size": size,
         "speed": speed}
    if loop:
        c["loop"] = True
    c["playOnAwake"] = play_on_awake
    return c


def _fmt(x, indent):
    flat = json.dumps(x, separators=(", ", ": "))
    if not isinstance(x, (dict, list)) or len(flat) + indent <= 110:
        return flat
    pad = " " * (indent + 1)
    if isinstance(x, list):
        return "[\n" + ",\n".join(pad + _fmt(v, indent + 1) for v in x) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + _fmt(v, indent + 1) for k, v in x.items()) + \
        "\n" + " " * indent + "}"


def dumps(doc):
    # Small objects and vectors on one line, the hierarchy indented.
    return _fmt(doc, 0) + "\n"


def write(rel, doc):
    path = CONTENT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(doc))
    print("wrote", path, len(path.read_text()), "bytes")
