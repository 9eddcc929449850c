"""A checked description of a register-object map."""

from dataclasses import dataclass, field

from ..fields import Field


@dataclass
class Row:
    """One register, or one array of them."""

    where: str
    class_name: str | None  # None for a placeholder
    member: str
    width: int
    access: str
    storage: str
    reset: str
    reset_value: int
    self_clearing: int
    fields: tuple[Field, ...]
    is_array: bool
    offsets: list[int | None]  # one for each element
    block: int  # elements that keep consecutive indices when the array is interleaved
    interleave: bool
    lock: int
    stated_index: int | None
    indices: list[int] = field(default_factory=list)

    @property
    def is_placeholder(self):
        return self.class_name is None

    @property
    def writable(self):
        return self.access != "read"

    @property
    def readable(self):
        return self.access != "write"


@dataclass(frozen=True)
class Accessor:
    """An accessor that the map itself has under a name of its own, for one field of one register or, with
    `is_element`, of any element of some arrays."""

    name: str
    verb: str  # set, write, refresh, read or strobe
    rows: list[Row]
    field: Field | None  # None for the whole register
    is_element: bool


@dataclass(frozen=True)
class Embedded:
    where: str
    member: str
    class_name: str
    base: int


@dataclass(frozen=True)
class Map:
    stem: str
    comment: list[str]
    class_name: str
    family: str
    transport: str
    map_accessors: str  # how the map's own accessors name a register: "offset", "index" or "none"
    register_source: str
    map_source: str
    version: str
    unknown_field: str
    embedded: list[Embedded]
    rows: list[Row]
    accessors: list[Accessor] = field(default_factory=list)

    @property
    def register_count(self):
        return sum(len(row.offsets) for row in self.rows)

    @property
    def lock_count(self):
        return max((row.lock for row in self.rows), default=0)
