"""A checked description of a by-identifier map."""

from dataclasses import dataclass, field

from ..fields import Field


@dataclass(frozen=True)
class RecordField(Field):
    boolean: bool = False  # by identifier, any value but 0 sets it
    write_only: bool = False


@dataclass
class Row:
    """One view of a register, or one array of them."""

    where: str
    name: str | None
    suffix: str
    width: int
    access: str
    storage: str
    key: int
    reset: int
    self_clearing: int
    fields: tuple[RecordField, ...]  # in ascending order
    is_array: bool
    offsets: list[int]  # one for each element
    block: int  # elements that keep consecutive indices when the array is interleaved
    interleave: bool
    view: str = ""  # "R" or "W" where the names carry it
    indices: list[int] = field(default_factory=list)
    lines: dict = field(default_factory=dict)

    @property
    def stem(self):
        """What follows `reg` in the name of a member that has none of its own."""
        return f"{self.offsets[0]:03X}{'Array' if self.is_array else ''}{self.view}{self.suffix}"

    @property
    def member(self):
        return self.name or f"reg{self.stem}"

    @property
    def class_name(self):
        return f"tReg{self.offsets[0]:03X}{self.view}{self.suffix}"

    @property
    def direct(self):
        return self.storage == "direct"

    @property
    def writable(self):
        return self.access != "read"

    @property
    def readable(self):
        return self.access != "write"


@dataclass(frozen=True)
class Placement:
    """One embedded block of a top map, or one group of allocated ones."""

    where: str
    member: str
    instance: str
    class_name: str
    base: int
    size: int
    count: int | None  # None for an embedded block
    stride: int
    line: int


@dataclass(frozen=True)
class Map:
    stem: str
    comment: list[str]
    class_name: str
    name: str
    family: str
    version: str
    source: str  # the file word of its errors
    base: int | None  # None unless it is fixed
    unknown_lines: dict
    rows: list[Row]
    placements: list[Placement]

    @property
    def is_top(self):
        return bool(self.placements)

    @property
    def record_count(self):
        return sum(len(row.offsets) for row in self.rows)
