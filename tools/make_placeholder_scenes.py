#!/usr/bin/env python3
"""Writes the first scene and the level scenes that have no park of their own yet.

Every level scene gets ground, the player, the camera, the game manager and the level sign, so each
one loads and plays (the player walks). Scenes listed in HAND_MADE have generators of their own under
tools/scenes (level1.py, levels.py, amusement.py, bonus1.py) and are skipped.
Run from the repository root: tools/make_placeholder_scenes.py
"""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
HAND_MADE = {"Level1", "Bonus1"} | {f"Level{n}" for n in range(2, 26)}


def write(name, scene):
    path = CONTENT / "scenes" / f"{name}.json"
    path.write_text(json.dumps(scene, indent=1) + "\n")


def ui_rect(anchor, size, offset=(0, 0), stretch=False):
    return {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}


def intro():
    return {"objects": [
        {"name": "Main Camera", "position": [0, 10, -10], "rotation": [45, 0, 0],
         "components": [{"type": "Camera", "clearColor": "#4fc3f7"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Background", "components": [ui_rect((0.5, 0.5), (0, 0), stretch=True),
                                                  {"type": "UIPanel", "color": "#29b6f6"}]},
            {"name": "Title", "components": [ui_rect((0.5, 0.7), (900, 200)),
                                             {"type": "UIText", "text": "FLOAT PARK", "fontSize": 120, "color": "#ffffff"}]},
            {"name": "LoadingBarBack", "components": [ui_rect((0.5, 0.3), (700, 60)),
                                                      {"type": "UIPanel", "color": "#01579b"}],
             "children": [
                {"name": "LoadingBar", "components": [ui_rect((0.5, 0.5), (0, 0), stretch=True),
                                                      {"type": "UIImage", "color": "#ffeb3b", "fillAmount": 0, "fillMethod": 1}]}]},
            {"name": "OfflinePanel", "active": False, "components": [ui_rect((0.5, 0.5), (0, 0), stretch=True),
                                                                     {"type": "UIPanel", "color": "#000000c0"}],
             "children": [
                {"name": "OfflineText", "components": [ui_rect((0.5, 0.6), (900, 200)),
                                                       {"type": "UIText", "text": "No internet connection", "fontSize": 64}]},
                {"name": "RetryButton", "components": [ui_rect((0.5, 0.4), (400, 140)),
                                                       {"type": "UIPanel", "color": "#66bb6a"},
                                                       {"type": "UIButton", "clickTarget": "/Intro:Intro",
                                                        "method": "TryToConnectInternet"}],
                 "children": [{"name": "RetryText", "components": [ui_rect((0.5, 0.5), (0, 0), stretch=True),
                                                                   {"type": "UIText", "text": "Retry", "fontSize": 64}]}]}]},
        ]},
        {"name": "Intro", "components": [{"type": "Intro", "loadingBar": "/Canvas/LoadingBarBack/LoadingBar",
                                          "loadingDelay": 1.5, "offlinePanel": "/Canvas/OfflinePanel"}]},
    ]}


def level(name, bonus):
    return {"objects": [
        {"name": "GameManager", "components": [
            {"type": "AutoSave"},
            {"type": "GameManager", "isBonusLevel": bonus},
            {"type": "CustomEventManager"},
            {"type": "AudioSource"},
            {"type": "SoundManager"},
            {"type": "InternetConnectionManager", "checkDuration": 5}]},
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#7ed957", "castShadow": False},
                        {"type": "NavSurface"}]},
        {"name": "Pool", "position": [8, -0.45, 8], "scale": [8, 1, 6],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#29b6f6", "castShadow": False}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, 0],
         "components": [{"type": "CharacterMover", "radius": 0.45},
                        {"type": "JoystickMovement", "speed": 6}],
         "children": [
            {"name": "Body", "position": [0, 0.9, 0], "scale": [0.9, 0.9, 0.9],
             "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": "#ff7043"}]},
            {"name": "Head", "position": [0, 1.95, 0], "scale": [0.6, 0.6, 0.6],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#ffcc80"}]}]},
        {"name": "Main Camera", "position": [0, 14, -11], "rotation": [52, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "clearColor": "#81d4fa"},
                        {"type": "FollowCamera", "target": "/Player", "speed": 6}]},
        {"name": "LevelSign", "position": [0, 3, 10],
         "components": [{"type": "TextLabel", "text": "LEVEL", "fontSize": 1.2, "color": "#ffffff"},
                        {"type": "LevelSignboard", "text": "/LevelSign"}]},
        {"name": "Exit", "position": [0, 0, -18], "scale": [4, 0.1, 1],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#ffffff"}]},
    ]}


def main():
    names = json.loads((CONTENT / "buildlist.json").read_text())
    write("Intro", intro())
    for name in names[1:]:
        if name in HAND_MADE:
            continue
        write(name, level(name, "Bonus" in name))


if __name__ == "__main__":
    main()
