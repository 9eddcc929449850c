"""Field tables: `3 = "5"`, `4 = "13:8 source"`, and runs such as `2-9 = "8"`."""

import re
from dataclasses import dataclass

from . import naming

HIGHEST_NUMBER = 127  # a field identifier has seven bits for the number
WIDEST_FIELD = 32  # field values travel as 32-bit words

_NUMBERS = re.compile(r"(\d+)(?:-(\d+))?")
_BITS = re.compile(rf"(\d+)(?::(\d+))?(?: +({naming.MEMBER_NAME}))?")


@dataclass(frozen=True)
class Field:
    number: int
    high: int
    low: int
    name: str | None = None

    @property
    def width(self):
        return self.high - self.low + 1


def _parse_entry(key, value, section):
    numbers = _NUMBERS.fullmatch(key)
    bits = _BITS.fullmatch(value) if isinstance(value, str) else None
    section.require(numbers and bits, f"field {key} = {value!r} is not of the form 1 = \"7:4 name\"")
    first, last = int(numbers[1]), int(numbers[2] or numbers[1])
    high, low, name = int(bits[1]), int(bits[2] or bits[1]), bits[3]
    section.require(1 <= first <= last <= HIGHEST_NUMBER, f"field {key}: numbers run from 1 to {HIGHEST_NUMBER}")
    section.require(low <= high, f"field {key}: the high bit comes first")
    section.require(first == last or not name, f"field {key}: a run cannot have a name")
    width = high - low + 1
    section.require(width <= WIDEST_FIELD, f"field {key} is wider than {WIDEST_FIELD} bits")
    return [Field(first + i, high + i * width, low + i * width, name) for i in range(last - first + 1)]


def parse_fields(table, register_width, section):
    """The fields of one register in the order of their numbers. Faults are reported against `section`."""
    fields = [field for key, value in table.items() for field in _parse_entry(key, value, section)]
    for field in fields:
        section.require(field.high < register_width, f"field {field.number} lies outside the {register_width} bits")
    number = naming.first_repeat(field.number for field in fields)
    section.require(number is None, f"field {number} is given twice")
    noun = naming.first_repeat(["Register"] + [noun for field in fields for noun in naming.accessor_nouns(field)])
    section.require(noun is None, f"two fields would both be called {noun}")
    return tuple(sorted(fields, key=lambda field: field.number))
