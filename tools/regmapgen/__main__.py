"""The command line."""

import argparse
import sys
from pathlib import Path

from .description import DescriptionError, load
from .generate import generate
from .output import write_tree


def main(arguments=None):
    parser = argparse.ArgumentParser(prog="regmapgen", description="Generates C++ from register-map descriptions.")
    parser.add_argument("--root", type=Path, required=True, help="folder that include paths are relative to")
    parser.add_argument("--output", type=Path, required=True, help="folder that receives the generated files")
    parser.add_argument("descriptions", type=Path, nargs="*")
    options = parser.parse_args(arguments)
    try:
        files = generate([load(path, options.root) for path in sorted(options.descriptions)])
    except DescriptionError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    write_tree(options.output, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
