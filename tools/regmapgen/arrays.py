"""Register arrays: where their elements lie, and in which order a map holds them."""

from .description import require

LAST_OFFSET = 0xFFFFFF  # a register-access identifier has 24 bits for the offset
MOST_ELEMENTS = 0x1000


def parse_array(section, offset, count, size):
    """The elements' offsets, and the number of elements in a block."""
    if offset is None:
        return [None] * count, 1
    stride = section.number("stride", size, LAST_OFFSET, default=size)
    block = section.number("block", 1, count, default=1)
    block_stride = section.number("block_stride", block * stride, LAST_OFFSET) if block > 1 else stride
    section.require(count % block == 0, "the count must be a whole number of blocks")
    offsets = [offset + i // block * block_stride + i % block * stride for i in range(count)]
    section.require(offsets[-1] <= LAST_OFFSET, "the array ends beyond the largest offset")
    return offsets, block


def _blocks(row):
    return len(row.offsets) // row.block


def assign_indices(rows):
    """Numbers the elements of all rows in order; interleaved arrays take turns, a block at a time."""
    groups = []
    for row in rows:
        if row.interleave:
            alike = groups and _blocks(groups[-1][-1]) == _blocks(row)
            require(alike, row, "an interleaved array must follow one of the same count of blocks")
            groups[-1].append(row)
        else:
            groups.append([row])

    index = 0
    for group in groups:
        for _ in range(_blocks(group[0])):
            for row in group:
                row.indices += range(index, index + row.block)
                index += row.block
