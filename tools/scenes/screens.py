"""The screens and HUD buttons every level scene shares beyond the money panel: each subsystem adds
its own builder's objects here (rewards window, gifts, settings, stories, ...)."""


def screens(level=1, bonus=False):
    """Objects appended to a level scene after its HUD. `level` is the scene's level number (the bonus
    scenes pass the level they follow), `bonus` whether it is a bonus level."""
    objs = []
    objs += __import__("skins_ui").skin_objects()
    objs += __import__("gifts_ui").gifts(level, bonus)
    objs += __import__("tasks_ui").tasks(level, bonus)
    objs += __import__("daily_ui").daily(level, bonus)
    objs += __import__("screens_ui").screens_ui(level, bonus)
    return objs
