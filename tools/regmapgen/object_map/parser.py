"""Checks the description of a register-object map and works out offsets and indices."""

import re

from .. import naming
from ..arrays import LAST_OFFSET, MOST_ELEMENTS, assign_indices, parse_array
from ..description import Section, require
from ..fields import parse_fields
from .model import Accessor, Embedded, Map, Row

WIDTHS = (8, 16, 32, 64)
MOST_LOCKS = 0xFF
FILE_WORD = r"[\w/.]+"
SOURCE_FOLDERS = {"controller": "", "module": "pxie_vx/rbm/"}
# How the map's own accessors name a register: by offset (setReg0x38Bit5), by index (setReg3Bit5), or not at all.
MAP_ACCESSORS = ("offset", "index", "none")
# Accessors that a map lists by name: the verb opens the name, and says what kind of register it suits.
ACCESSOR_NAME = r"(set|write|refresh|read|strobe)[A-Z0-9]\w*"


def parse(description):
    section = description.section
    class_name = section.text("class", naming.CLASS_NAME)
    family = section.choice("family", SOURCE_FOLDERS)
    width = section.choice("width", WIDTHS, default=32)
    layouts = section.take("layouts", dict, default={})
    map_source = section.text("map_source", FILE_WORD, default=SOURCE_FOLDERS[family] + class_name)
    register_source = class_name.lower() if family == "controller" else map_source
    transport = section.choice("transport", ("window", "link"), default="window")
    by_default = "none" if family == "controller" else "index" if transport == "link" else "offset"
    result = Map(
        stem=description.stem,
        comment=description.comment,
        class_name=class_name,
        family=family,
        transport=transport,
        map_accessors=section.choice("map_accessors", MAP_ACCESSORS, default=by_default),
        register_source=section.text("register_source", FILE_WORD, default=register_source),
        map_source=map_source,
        version=section.text("version", naming.VERSION, default=""),
        unknown_field=section.choice("unknown_field", ("width", "word"), default="width"),
        embedded=[_parse_embedded(values, section) for values in section.take("maps", list, default=[])],
        rows=[_parse_row(row, position, width, layouts) for position, row in enumerate(section.registers())],
    )
    accessors = section.take("accessors", list, default=[])
    section.finish()
    result.accessors.extend(_parse_accessor(values, result, section) for values in accessors)

    assign_indices(result.rows)
    for row in result.rows:
        require(row.stated_index in (None, row.indices[0]), row, f"its index is {row.indices[0]}, not as stated")
    _check_names(result)
    locks = {row.lock for row in result.rows if row.lock}
    section.require(len(locks) == result.lock_count, "lock numbers must run from 1 without a gap")
    if result.transport == "link":
        for row in result.rows:
            require(row.width == 8, row, "a link carries 8-bit registers only")
    if result.version:
        _check_access_identifiers(result.rows)
    return result


def _parse_accessor(values, described, owner):
    """{ name = "setReg0A2Bits3To0", offset = 0x0A2, bits = "3:0" }: a field (or, without `bits`, the whole
    register) of the row at `offset` (with `suffix`). With `offsets` instead, the accessor takes the element of any
    of the arrays that start there."""
    section = Section(values, f"{owner.where}: accessor")
    name = section.text("name", ACCESSOR_NAME)
    section.where += f" {name}"
    verb = re.match(ACCESSOR_NAME, name)[1]
    suffix = section.text("suffix", naming.SUFFIX, default="")
    starts = section.take("offsets", list, default=None)
    is_element = starts is not None
    if not is_element:
        starts = [section.number("offset", 0, LAST_OFFSET)]
    text = section.text("bits", r"\d+(:\d+)?", default=None)
    section.finish()

    rows = []
    for start in starts:
        class_name = f"tReg{naming.register_stem(start, is_element, suffix)}"
        found = [row for row in described.rows if row.class_name == class_name]
        section.require(found, f"there is no {'array' if is_element else 'register'} {class_name}")
        rows += found
    field = None
    if text is not None:
        high, low = (int(bit) for bit in (text.split(":") * 2)[:2])
        for row in rows:
            match = [each for each in row.fields if (each.high, each.low) == (high, low)]
            section.require(match, f"{row.class_name} has no field of bits {text}")
            field = match[0]
    for row in rows:
        cached, direct = row.storage != "direct", row.storage == "direct"
        suits = {
            "set": row.writable and cached,
            "write": row.writable,
            "refresh": row.readable and cached,
            "read": row.readable and direct,
            "strobe": row.writable and direct and field is not None and field.width == 1,
        }[verb]
        section.require(suits, f"'{verb}' does not suit {row.class_name}")
    return Accessor(name, verb, rows, field, is_element)


def _parse_embedded(values, owner):
    section = Section(values, f"{owner.where}: embedded map")
    member = section.text("name", naming.MEMBER_NAME)
    section.where += f" {member}"
    class_name = section.text("class", naming.CLASS_NAME)
    base = section.number("base", 0, LAST_OFFSET)
    section.finish()
    return Embedded(section.where, member, class_name, base)


def _parse_row(section, position, default_width, layouts):
    offset = section.number("offset", 0, LAST_OFFSET, default=None)
    width = section.choice("width", WIDTHS, default=default_width)
    access = section.choice("access", ("write", "read", "read-write"))
    storage = section.choice("storage", ("cached", "direct", "through"), default="cached")
    section.require(storage != "through" or access != "read", "a read register cannot be written through")
    all_ones = (1 << width) - 1

    reset, reset_value = _parse_reset(section, access, storage, all_ones)
    section.require(reset != "hardware" or offset is not None, "a placeholder cannot be read from the hardware")
    self_clearing = section.number("self_clearing", 0, all_ones, default=0)
    if self_clearing:
        section.require(access != "read" and storage != "direct", "only a written cache has self-clearing bits")

    table = section.take("fields", dict, str, default={})
    if isinstance(table, str):
        section.require(isinstance(layouts.get(table), dict), f"there is no layout '{table}'")
        table = layouts[table]

    count = section.number("count", 1, MOST_ELEMENTS, default=None)
    is_array = count is not None
    offsets, block = parse_array(section, offset, count, width // 8) if is_array else ([offset], 1)

    if offset is None:
        class_name, member = None, f"placeholder{position}_"
    else:
        stem = naming.register_stem(offset, is_array, section.text("suffix", naming.SUFFIX, default=""))
        class_name, member = f"tReg{stem}", section.text("name", naming.MEMBER_NAME, default=f"reg{stem}")

    row = Row(
        where=section.where,
        class_name=class_name,
        member=member,
        width=width,
        access=access,
        storage=storage,
        reset=reset,
        reset_value=reset_value,
        self_clearing=self_clearing,
        fields=parse_fields(table, width, section),
        is_array=is_array,
        offsets=offsets,
        block=block,
        interleave=is_array and section.take("interleave", bool, default=False),
        lock=section.number("lock", 0, MOST_LOCKS, default=0) if is_array else 0,
        stated_index=section.take("index", int, default=None),
    )
    section.finish()
    return row


def _parse_reset(section, access, storage, all_ones):
    """The reset rule and the value that it loads. The first rule that a row may have is its default."""
    if storage == "direct":
        rules = ["none"]
    elif storage == "through":
        rules = ["none", "zero"]
    elif access == "read":
        rules = ["zero", "none"]
    else:
        rules = ["keep", "zero", "none"] + (["hardware"] if access == "read-write" else [])
    reset = section.take("reset", int, str, default=rules[0])
    if isinstance(reset, str):
        section.require(reset in rules, f"reset '{reset}' does not suit a {storage} {access} register")
        return reset, 0
    section.require("keep" in rules, f"a {storage} {access} register cannot have a reset value")
    section.require(0 <= reset <= all_ones, "the reset value does not fit the register")
    return "load", reset


def _check_names(described):
    taken = set()
    names = [(item.member, item) for item in described.embedded + described.rows]
    names += [(row.class_name, row) for row in described.rows if not row.is_placeholder]
    for name, item in names:
        require(name not in taken, item, f"{name} is used twice; rows at one offset need a 'suffix'")
        taken.add(name)


def _check_access_identifiers(rows):
    """User mode names a register by offset and view, and a field by its lowest bit."""
    views = set()
    for row in rows:
        if row.is_placeholder:
            continue
        low = naming.first_repeat(field.low for field in row.fields)
        require(low is None, row, f"two fields start at bit {low} and would share an identifier")
        own = {(offset, row.writable) for offset in row.offsets}
        require(views.isdisjoint(own), row, "an earlier row has the same identifier")
        views |= own
