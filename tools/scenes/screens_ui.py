"""The settings screen and the story screen of a level, and the back key's screens' layout.

    screens_ui(level, bonus=False)
        The objects a level scene appends for them (screens.py calls it): the settings gear on the
        HUD, the settings canvas, and the story canvas with all 13 stories (the story manager picks
        the level's own, and none in a bonus level).

Buttons (unique per scene): "SettingsButton" (the gear, top right), "SoundToggle", "MusicToggle",
"HapticToggle", "PrivacyButton", "SettingsClose" (in "SettingsPanel"); "StorySkip" (in "StoryPanel").
Objects: "/SettingsHUD" (the gear, sort order 0), "/SettingsCanvas" (sort order 40: SettingScript,
its "Background" and "SettingsPanel", both hidden until opened), "/StoryCanvas" (sort order 35:
StoryManager, its "StoryPanel" hidden until the story starts).
"""
import textwrap

from lib import *

BLUE = "#0288d1"
DEEP = "#01579b"
RIBBON = "#ffb300"
GREEN = "#43a047"
GREY = "#90a4ae"
WHITE = "#ffffff"

SENTENCE_WIDTH = 26  # characters per line of a story sentence at its font size (texts never wrap)

# One story per level 1..13: (picture sprite, background colour, text colour, sentences).
STORIES = [
    ("single", "#0288d1", "#ffffff", [
        "Welcome to Float Park, the sunniest water park in town!",
        "Pump bright floats, hand them to the guests and watch them splash down the slide.",
        "Every happy guest pays: spend it to make the park grow!"]),
    ("multi", "#00897b", "#ffffff", [
        "Word of the park is out: the queues are getting longer.",
        "The double rings let two friends ride together.",
        "Hire a helper and the boxes carry themselves!"]),
    ("watermelon", "#43a047", "#fffde7", [
        "The summer heat is here and everybody wants a juicy ride.",
        "Watermelon floats are the talk of the beach.",
        "Keep the pumps busy and the slides full!"]),
    ("unicorn", "#8e24aa", "#ffffff", [
        "Look, VIP guests! They want nothing but a shiny unicorn.",
        "Pump the unicorn float by hand, stroke by stroke.",
        "A VIP pays a whole pile of money!"]),
    ("banana", "#f9a825", "#3e2723", [
        "Banana boats are coming to Float Park!",
        "Bigger groups, bigger floats and bigger smiles.",
        "Upgrade the slides so nobody waits in the sun."]),
    ("money", "#2e7d32", "#ffffff", [
        "The park is famous now: the money box is ready to fill.",
        "Save your coins and break it open for a golden shower.",
        "Then buy the next slide!"]),
    ("star", "#1565c0", "#fff59d", [
        "A new stretch of beach opens its gates.",
        "Fresh sand, fresh water, fresh slides to build.",
        "Make it shine brighter than the last one!"]),
    ("heart", "#d81b60", "#ffffff", [
        "Families love Float Park: the kids ask to come back every day.",
        "Keep every guest happy and the hearts keep coming.",
        "An angry guest walks away!"]),
    ("speed", "#00838f", "#ffffff", [
        "Faster, faster! The whole town is at the gate.",
        "Skates and speed boosts help you keep up.",
        "Open gift boxes for a lucky boost."]),
    ("gift", "#6a1b9a", "#fff8e1", [
        "It's party week at the park!",
        "Claim your daily gifts and finish tasks for rewards.",
        "Every day brings a new surprise."]),
    ("ticket", "#ef6c00", "#ffffff", [
        "Beyond the pools a fairground is waiting.",
        "Rides, tickets and lights all night long.",
        "One more park to open!"]),
    ("happy", "#0277bd", "#ffffff", [
        "The sun sets over the slides in orange and pink.",
        "Tomorrow the park is even bigger.",
        "Keep the floats flying!"]),
    ("box", "#5d4037", "#ffe082", [
        "The last crates of the season have arrived.",
        "Stack them high and pump them fast.",
        "Make this the best Float Park ever built!"]),
]


def _rect(anchor, size, offset=(0, 0), pivot=None, stretch=False):
    r = {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def _text(name, anchor, size, text, font, color=WHITE, offset=(0, 0)):
    return obj(name, comps=[_rect(anchor, size, offset), comp("UIText", text=text, fontSize=font, color=color)])


def _icon(name, sprite, size, color=WHITE, anchor=(0.5, 0.5), offset=(0, 0)):
    return obj(name, comps=[_rect(anchor, size, offset), comp("UIImage", sprite=sprite, color=color,
                                                              preserveAspect=True)])


def _wrap(sentence):
    return "\n".join(textwrap.wrap(sentence, SENTENCE_WIDTH))


# ---- settings -----------------------------------------------------------------------------------

SETTINGS = "/SettingsCanvas"
PANEL = SETTINGS + "/SettingsPanel"
SCRIPT = SETTINGS + ":SettingScript"


def _wired(method, argument=None):
    c = comp("UIButton", clickTarget=SCRIPT, method=method)
    if argument is not None:
        c["argument"] = argument
    return c


def _switch(row, label, button, method, on_sprite, off_sprite, y):
    """One row: the switch's name on the left, its button on the right showing the on or off picture."""
    return obj(row, comps=[_rect((0.5, 1), (780, 150), (0, y))], children=[
        _text("Label", (0, 0.5), (420, 120), label, 56, offset=(230, 0)),
        obj(button, comps=[_rect((1, 0.5), (220, 130), (-130, 0)), _wired(method)], children=[
            obj("On", comps=[_rect((0.5, 0.5), (220, 130)), comp("UIImage", sprite="rounded", color=GREEN)],
                children=[_icon("Icon", on_sprite, (90, 90))]),
            obj("Off", active=False, comps=[_rect((0.5, 0.5), (220, 130)),
                                            comp("UIImage", sprite="rounded", color=GREY)],
                children=[_icon("Icon", off_sprite, (90, 90))]),
        ]),
    ])


def settings_hud():
    """The gear in the top-right row of the HUD."""
    return obj("SettingsHUD", comps=[comp("Canvas", sortOrder=0)], children=[
        obj("SettingsButton", comps=[_rect((1, 1), (130, 130), (-40, -40), pivot=(1, 1)),
                                     comp("UIImage", sprite="rounded", color=BLUE),
                                     _wired("OpenCloseSetting", "true")],
            children=[_icon("Icon", "settings", (96, 96))]),
    ])


def settings_canvas():
    sw = lambda row, button: PANEL + "/" + row + "/" + button
    return obj("SettingsCanvas", comps=[
        comp("Canvas", sortOrder=40),
        comp("SettingScript",
             soundOnSprite=sw("Sound", "SoundToggle/On"), soundOffSprite=sw("Sound", "SoundToggle/Off"),
             musicOnSprite=sw("Music", "MusicToggle/On"), musicOffSprite=sw("Music", "MusicToggle/Off"),
             hapticOnSprite=sw("Haptic", "HapticToggle/On"), hapticOffSprite=sw("Haptic", "HapticToggle/Off"),
             settingsPanel=PANEL, settingsPanelBackground=SETTINGS + "/Background:UIImage"),
    ], children=[
        # Fades in to opaque: the park behind is a deep blue while the panel is open.
        obj("Background", active=False, comps=[_rect((0.5, 0.5), (0, 0), stretch=True),
                                               comp("UIImage", color="#01579b00")]),
        obj("SettingsPanel", active=False, comps=[_rect((0.5, 0.5), (900, 1060), (0, 0)),
                                                  comp("UIImage", sprite="rounded", color=BLUE)], children=[
            obj("Ribbon", comps=[_rect((0.5, 1), (980, 150), (0, 0)), comp("UIImage", sprite="rounded",
                                                                            color=RIBBON)]),
            _text("Title", (0.5, 1), (900, 130), "SETTINGS", 84, offset=(0, 0)),
            obj("SettingsClose", comps=[_rect((1, 1), (120, 120), (20, 40), pivot=(1, 1)),
                                        comp("UIImage", sprite="rounded", color="#e53935"),
                                        _wired("OpenCloseSetting", "false")],
                children=[_icon("Icon", "cross", (70, 70))]),
            _switch("Sound", "SOUND", "SoundToggle", "OpenCloseSound", "sound", "soundOff", -260),
            _switch("Music", "MUSIC", "MusicToggle", "OpenCloseMusic", "music", "musicOff", -450),
            _switch("Haptic", "VIBRATION", "HapticToggle", "OpenCloseHaptic", "haptic", "hapticOff", -640),
            obj("PrivacyButton", comps=[_rect((0.5, 0), (600, 130), (0, 110)),
                                        comp("UIImage", sprite="rounded", color=DEEP),
                                        _wired("OpenPrivacyButton")], children=[
                _icon("Icon", "lock", (70, 70), anchor=(0, 0.5), offset=(75, 0)),
                _text("Label", (0.5, 0.5), (480, 120), "PRIVACY", 56, offset=(40, 0)),
            ]),
        ]),
    ])


# ---- story --------------------------------------------------------------------------------------

STORY = "/StoryCanvas"
STORY_PANEL = STORY + "/StoryPanel"


def story_objects():
    return [dict(willChangeBackground=True, willChangeTextColor=True, backGroundColor=bg, textColor=fg,
                 storyImage=sprite, sentences=[_wrap(s) for s in sentences])
            for sprite, bg, fg, sentences in STORIES]


def story_canvas():
    p = STORY_PANEL
    return obj("StoryCanvas", comps=[
        comp("Canvas", sortOrder=35),
        comp("StoryManager", storyObjects=story_objects(), uiImage=p + "/Picture:UIImage",
             backgroundImage=p + "/Background:UIImage", sentenceText=p + "/Sentence:UIText",
             levelText=p + "/Ribbon/Level:UIText", mainObject=p, isSkipable=True, sentenceSpeed=1.2),
    ], children=[
        obj("StoryPanel", active=False, comps=[_rect((0.5, 0.5), (0, 0), stretch=True)], children=[
            obj("Background", comps=[_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIImage", color=BLUE)]),
            obj("Ribbon", comps=[_rect((0.5, 1), (1000, 170), (0, -190), pivot=(0.5, 1)),
                                 comp("UIImage", sprite="rounded", color=RIBBON)], children=[
                _text("Level", (0.5, 0.5), (960, 150), "Level 1", 88),
            ]),
            obj("Halo", comps=[_rect((0.5, 0.5), (560, 560), (0, 330)),
                               comp("UIImage", sprite="disc", color="#ffffff33", preserveAspect=True)]),
            obj("Picture", comps=[_rect((0.5, 0.5), (420, 420), (0, 330)),
                                  comp("UIImage", sprite="single", color=WHITE, preserveAspect=True)]),
            obj("Sentence", comps=[_rect((0.5, 0.5), (1000, 420), (0, -230)),
                                   comp("UIText", text="", fontSize=64, color="#ffffff00")]),
            obj("StorySkip", comps=[_rect((0.5, 0), (440, 140), (0, 170)),
                                    comp("UIImage", sprite="rounded", color=DEEP),
                                    comp("UIButton", clickTarget=STORY + ":StoryManager", method="CloseStory")],
                children=[
                    _text("Label", (0.5, 0.5), (300, 130), "SKIP", 60, offset=(-30, 0)),
                    obj("Icon", comps=[dict(_rect((1, 0.5), (70, 70), (-80, 0)), rotation=90),
                                       comp("UIImage", sprite="arrow", color=WHITE, preserveAspect=True)]),
                ]),
        ]),
    ])


def screens_ui(level=1, bonus=False):
    return [settings_hud(), settings_canvas(), story_canvas()]
