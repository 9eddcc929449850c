"""A checked description of sub-map interfaces."""

from dataclasses import dataclass

from ..id_map import model as by_id
from ..object_map import model as by_object


@dataclass(frozen=True)
class Member:
    """One register or array of an interface: its row in the block, and the same row in the twin."""

    row: by_id.Row
    twin: by_object.Row | None
    line: int  # recorded when its adapter cannot be allocated

    @property
    def name(self):
        return f"reg{self.row.stem}"

    @property
    def meaning(self):
        """A second name, where either description gives the row one."""
        if self.twin and self.twin.member != f"r{self.twin.class_name[2:]}":
            return self.twin.member
        return self.row.name

    def field_name(self, field):
        same = (other.name for other in self.twin.fields if other.low == field.low) if self.twin else ()
        return next(iter(same), None) or field.name


@dataclass(frozen=True)
class Interface:
    where: str
    block: by_id.Map
    twin: by_object.Map | None  # the register-object map of the same hardware
    has_twin_factory: bool
    members: list[Member]  # single registers first

    @property
    def class_name(self):
        return f"i{self.block.class_name[1:]}"


@dataclass(frozen=True)
class Group:
    """The interfaces of one description."""

    where: str
    stem: str
    interfaces: list[Interface]
    top: by_id.Map | None  # the top map that gets a set of interface objects
