"""Checks the description of a by-identifier map and works out its names and its record order."""

import re

from .. import naming
from ..arrays import LAST_OFFSET, MOST_ELEMENTS, assign_indices, parse_array
from ..description import Section, require
from ..fields import parse_fields
from .model import Map, Placement, RecordField, Row

WIDTHS = (8, 16, 32)
LAST_KEY = 0xFFFFFF
LAST_LINE = 0xFFFF
OPERATIONS = ("get", "set", "read", "write", "flush", "refresh", "layout")  # in the order of tOperationLines
ROW_LINES = ("read", "write", "layout", "read_layout")  # in the order of tRowLines

_FIELD = re.compile(r"(?P<bits>.+?)(?: x(?P<count>[1-9]\d*))?(?: \((?P<mark>int|write-only)\))?")


def parse(description):
    section = description.section
    class_name = section.text("class", naming.CLASS_NAME)
    family = section.choice("family", ("offset", "keyed"))
    width = section.choice("width", WIDTHS, default=32)
    layouts = section.take("layouts", dict, default={})
    lines = _subsection(section, "lines")
    result = Map(
        stem=description.stem,
        comment=description.comment,
        class_name=class_name,
        name=section.text("name", r"\w+", default=class_name[1:].split("_")[-1]),
        family=family,
        version=section.text("version", naming.VERSION, default=""),
        source=section.text("source", r"\w+", default=class_name[1:].lower()),
        base=section.number("base", 0, LAST_OFFSET, default=None),
        unknown_lines=_operation_lines(lines, "unknown"),
        rows=[_parse_row(row, family, width, layouts) for row in section.registers()],
        placements=[_parse_placement(values, section) for values in section.take("maps", list, default=[])],
    )
    section.finish()
    section.require(bool(result.rows) != result.is_top, "a map has either 'registers' or 'maps'")

    assign_indices(result.rows)
    _name_views(result)
    _check_identifiers(result)
    _check_names(result)
    for row in result.rows:
        row.lines = _row_lines(_subsection(lines, row.member))
    lines.finish()
    return result


def _subsection(owner, key):
    return Section(owner.take(key, dict, default={}), f"{owner.where}: {key}")


def _numbers(section, keys):
    numbers = {key: section.number(key, 1, LAST_LINE, default=None) for key in keys}
    section.finish()
    return {key: number for key, number in numbers.items() if number}


def _operation_lines(owner, key):
    return _numbers(_subsection(owner, key), OPERATIONS)


def _row_lines(section):
    element = _operation_lines(section, "element")
    return _numbers(section, ROW_LINES) | ({"element": element} if element else {})


def _parse_placement(values, owner):
    section = Section(values, f"{owner.where}: block")
    member = section.text("name", naming.MEMBER_NAME)
    section.where += f" {member}"
    size = section.number("size", 1, LAST_OFFSET)
    count = section.number("count", 1, MOST_ELEMENTS, default=None)
    placement = Placement(
        where=section.where,
        member=member,
        instance=section.text("instance", r"\w+"),
        class_name=section.text("class", naming.CLASS_NAME),
        base=section.number("base", 0, LAST_OFFSET),
        size=size,
        count=count,
        stride=section.number("stride", size, LAST_OFFSET) if count else 0,
        line=section.number("line", 0, LAST_LINE, default=0) if count else 0,
    )
    section.finish()
    return placement


def _parse_row(section, family, default_width, layouts):
    offset = section.number("offset", 0, LAST_OFFSET)
    width = section.choice("width", WIDTHS, default=default_width)
    access = section.choice("access", ("write", "read", "read-write"))
    storage = section.choice("storage", ("shadowed", "strobe", "direct"), default="shadowed")
    all_ones = (1 << width) - 1

    reset = section.number("reset", 0, all_ones, default=0)
    section.require(not reset or storage != "direct", "a direct register has no reset value")
    self_clearing = section.number("self_clearing", 0, all_ones, default=0)
    if self_clearing:
        section.require(access != "read" and storage != "direct", "only a written shadow has self-clearing bits")
    section.require(self_clearing or storage != "strobe", "a strobe register needs self-clearing bits")

    entries = section.take("fields", list, str)
    if isinstance(entries, str):
        section.require(isinstance(layouts.get(entries), list), f"there is no layout '{entries}'")
        entries = layouts[entries]

    count = section.number("count", 1, MOST_ELEMENTS, default=None)
    offsets, block = parse_array(section, offset, count, width // 8) if count else ([offset], 1)
    row = Row(
        where=section.where,
        name=section.text("name", naming.MEMBER_NAME, default=None),
        suffix=section.text("suffix", naming.SUFFIX, default=""),
        width=width,
        access=access,
        storage=storage,
        key=section.number("key", 0, LAST_KEY) if family == "keyed" else 0,
        reset=reset,
        self_clearing=self_clearing,
        fields=_parse_field_list(entries, width, access, section),
        is_array=bool(count),
        offsets=offsets,
        block=block,
        interleave=bool(count) and section.take("interleave", bool, default=False),
    )
    section.finish()
    return row


def _parse_field_list(entries, width, access, section):
    """These fields have no numbers of their own, so they are numbered as they come."""
    table, marks = {}, []
    for entry in entries:
        parts = _FIELD.fullmatch(entry) if isinstance(entry, str) else None
        section.require(parts, f'field {entry!r} is not of the form "7:4 name"')
        count = int(parts["count"] or 1)
        table[f"{len(marks) + 1}-{len(marks) + count}"] = parts["bits"]
        marks += [parts["mark"]] * count
    section.require(marks, "a register needs a field")
    section.require("write-only" not in marks or access == "read-write", "write-only fields need a read-write register")

    fields = parse_fields(table, width, section)
    for below, above in zip(fields, fields[1:]):
        section.require(below.high < above.low, f"the field at bit {above.low} does not lie above the one before it")
    return tuple(
        RecordField(**vars(field), boolean=field.width == 1 and mark != "int", write_only=mark == "write-only")
        for field, mark in zip(fields, marks)
    )


def _name_views(described):
    views = {(row.offsets[0], row.access) for row in described.rows}
    for row in described.rows:
        paired = {(row.offsets[0], "read"), (row.offsets[0], "write")} <= views
        if row.access == "read" and (paired or described.family == "offset"):
            row.view = "R"
        elif row.access == "write" and paired:
            row.view = "W"


def _check_identifiers(described):
    taken = set()
    for row in described.rows:
        if described.family == "keyed":
            own = {row.key}
        else:
            read_view = not row.writable or any(field.write_only for field in row.fields)
            views = [view for view, present in (("write", row.writable), ("read", read_view)) if present]
            own = {(offset, view) for offset in row.offsets for view in views}
        require(taken.isdisjoint(own), row, "an earlier row has the same identifier")
        taken |= own


def _check_names(described):
    taken = set()
    names = [(item.member, item) for item in described.placements + described.rows]
    names += [(row.class_name, row) for row in described.rows]
    names += [(f"instance {item.instance}", item) for item in described.placements]
    for name, item in names:
        require(name not in taken, item, f"{name} is used twice")
        taken.add(name)
