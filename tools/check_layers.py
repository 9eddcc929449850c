"""Checks that each folder of src/ includes only the folders before it, the platform's interface and
standard headers that a kernel can have."""

import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')

# These allocate, throw, need type information or floating point, or talk to an operating system.
UNFIT = set(
    "any cassert cmath condition_variable deque exception filesystem format forward_list fstream future iostream "
    "istream list map mutex ostream queue regex set shared_mutex sstream stack stdexcept string thread typeindex "
    "typeinfo unordered_map unordered_set vector pthread.h unistd.h".split()
)


def faults():
    layers = re.findall(r"^add_layer\((\w+)", (SOURCES / "CMakeLists.txt").read_text(), re.MULTILINE)
    for path in sorted(p for p in SOURCES.rglob("*") if p.suffix in (".h", ".cpp")):
        layer = path.relative_to(SOURCES).parts[0]
        visible = layers[: layers.index(layer) + 1]
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if not (match := INCLUDE.match(line)):
                continue
            bracket, header = match.groups()
            folder = header.split("/")[0]
            if bracket == '"':
                allowed = folder in visible and ".." not in header
            else:
                allowed = folder == "qel" or ("/" not in header and header not in UNFIT)
            if not allowed:
                yield f"{path.relative_to(SOURCES.parent)}:{number}: {layer} may not include {header}"


if __name__ == "__main__":
    if found := list(faults()):
        sys.exit("\n".join(found))
    print("Layers: in order")
