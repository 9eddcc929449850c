"""Checks the description of sub-map interfaces against the maps that it names."""

from .. import naming
from ..description import Section, require
from ..id_map.parser import LAST_LINE
from .model import Group, Interface, Member


def parse(description, maps):
    """`maps` holds the parsed maps by engine and class name."""
    section = description.section
    entries = section.take("interfaces", list)
    top = _find(section, "top", maps["identifier"], default=None)
    section.require(not top or top.is_top, "'top' must name a top map")
    section.finish()
    interfaces = [_parse_interface(Section(values, f"{section.where}: interface"), maps) for values in entries]
    return Group(section.where, description.stem, interfaces, top)


def _find(section, key, maps, **default):
    name = section.text(key, naming.CLASS_NAME, **default)
    section.require(name is None or name in maps, f"'{key}': no description of that engine defines {name}")
    return maps.get(name)


def _parse_interface(section, maps):
    block = _find(section, "block", maps["identifier"])
    section.where += f" over {block.class_name}"
    section.require(not block.is_top, "'block' must have registers")
    twin = _find(section, "twin", maps["object"], default=None)
    has_twin_factory = bool(twin) and section.take("twin_factory", bool, default=True)
    lines = Section(section.take("lines", dict, default={}), f"{section.where}: lines")
    members = [
        Member(row, twin and _twin_row(row, twin), lines.number(f"reg{row.stem}", 0, LAST_LINE, default=0))
        for row in sorted(block.rows, key=lambda row: row.is_array)
    ]
    lines.finish()
    section.finish()
    for member in members:
        require(member.row.width == 32, member.row, "adapters serve 32-bit registers only")
    return Interface(section.where, block, twin, has_twin_factory, members)


def _twin_row(row, twin):
    same = [other for other in twin.rows if (other.offsets, other.access) == (row.offsets, row.access)]
    require(len(same) == 1, row, f"{twin.class_name} must have one row with these offsets and this access")
    other = same[0]
    require(_positions(other) == _positions(row), row, f"{twin.class_name} has other fields")
    require(row.direct or other.storage != "direct", row, f"{twin.class_name} has no cache for it")
    return other


def _positions(row):
    return sorted((field.low, field.high) for field in row.fields)
