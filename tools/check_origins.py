"""Checks that every code src/ records into a status names its origin: a set with the code alone would record the
path the compiler saw instead of the class's file word."""

import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"
COMMENT = re.compile(r"//.*")


def arguments(text, start):
    """The text between the parenthesis at start and its partner, or None when it does not close."""
    depth = 0
    for index in range(start, len(text)):
        depth += {"(": 1, ")": -1}.get(text[index], 0)
        if depth == 0:
            return text[start + 1 : index]
    return None



def top_level_commas(text):
    depth, count = 0, 0
    for char in text:
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(char, 0)
        count += char == "," and depth == 0
    return count


def faults():
    for path in sorted(p for p in SOURCES.rglob("*") if p.suffix in (".h", ".cpp")):
        text = "\n".join(COMMENT.sub("", line) for line in path.read_text().splitlines())
        # The status and the code alone: the origin would default to the compiler's path.
        for match in re.finditer(r"(?<![\w.>:])setTStatus2\s*\(", text):
            inner = arguments(text, match.end() - 1)
            if inner is not None and top_level_commas(inner) < 2:
                number = text.count("\n", 0, match.start()) + 1
                yield f"{path.relative_to(SOURCES.parent)}:{number}: name the origin of {inner.strip()}"


if __name__ == "__main__":
    if found := list(faults()):
        sys.exit("\n".join(found))
    print("Origins: named")
