"""Pictures of the game services, share and rate screens (see content/art/README.md for the style)."""
from svg import Svg

# Asset-list rules of these pictures: (glob under content/art/, pivot, what uses it).
RULES = []


def main():
    pass
