"""The screens and HUD buttons every level scene shares beyond the money panel: each subsystem adds
its own builder's objects here (rewards window, gifts, settings, stories, ...)."""


def screens(level=1, bonus=False):
    """Objects appended to a level scene after its HUD. `level` is the scene's level number (the bonus
    scenes pass the level they follow), `bonus` whether it is a bonus level."""
    objs = []
    return objs
