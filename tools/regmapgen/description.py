"""Reading a description, with errors that say where the fault is."""

import itertools
import re
import tomllib
from dataclasses import dataclass

REQUIRED = object()


class DescriptionError(Exception):
    """A fault in a description; the text names the file and the register."""


def require(condition, item, message):
    """For faults found after parsing; `item` is anything with a `where`."""
    if not condition:
        raise DescriptionError(f"{item.where}: {message}")


class Section:
    """One TOML table. Its keys are taken one by one, and `finish` refuses those that nobody took."""

    def __init__(self, values, where):
        self.where = where
        if not isinstance(values, dict):
            self.fail("must be a table")
        self._values = dict(values)

    def fail(self, message):
        raise DescriptionError(f"{self.where}: {message}")

    def require(self, condition, message):
        if not condition:
            self.fail(message)

    def take(self, key, *types, default=REQUIRED):
        if key not in self._values:
            self.require(default is not REQUIRED, f"'{key}' is missing")
            return default
        value = self._values.pop(key)
        self.require(type(value) in types, f"'{key}' must be {' or '.join(t.__name__ for t in types)}")
        return value

    def number(self, key, low, high, default=REQUIRED):
        value = self.take(key, int, default=default)
        self.require(value is None or low <= value <= high, f"'{key}' must lie between {low:#x} and {high:#x}")
        return value

    def choice(self, key, choices, default=REQUIRED):
        value = self.take(key, int, str, default=default)
        self.require(value in choices, f"'{key}' must be one of {', '.join(map(repr, choices))}")
        return value

    def text(self, key, pattern, default=REQUIRED):
        value = self.take(key, str, default=default)
        self.require(value == default or re.fullmatch(pattern, value), f"'{key}' must match {pattern}")
        return value

    def registers(self):
        """Takes the rows of `registers`, each as a section that is named by its position and offset."""
        for position, values in enumerate(self.take("registers", list, default=[]), start=1):
            offset = values.get("offset") if isinstance(values, dict) else None
            label = f"register 0x{offset:03X}" if type(offset) is int else "register without offset"
            yield Section(values, f"{self.where}: {label} (row {position})")

    def finish(self):
        self.require(not self._values, f"unknown key {', '.join(map(repr, self._values))}")


@dataclass(frozen=True)
class Description:
    stem: str  # the include path without its extension
    comment: list[str]  # the lines that open the file
    section: Section


def parse(text, where, stem):
    try:
        values = tomllib.loads(text)
    except tomllib.TOMLDecodeError as error:
        raise DescriptionError(f"{where}: {error}") from error
    opening = itertools.takewhile(lambda line: line.startswith("#"), text.splitlines())
    return Description(stem, [line[1:].rstrip() for line in opening], Section(values, where))


def load(path, root):
    stem = path.resolve().relative_to(root.resolve()).with_suffix("").as_posix()
    return parse(path.read_text(encoding="utf-8"), str(path), stem)
