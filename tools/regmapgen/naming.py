"""The rules by which generated things are named."""

CLASS_NAME = r"t[A-Z]\w*"
MEMBER_NAME = r"[a-z][A-Za-z0-9]*"
SUFFIX = r"[A-Z][A-Za-z0-9]*"
VERSION = r"\d+\.\d+\.\d+[dabf]\d+"


def capitalized(name):
    return name[0].upper() + name[1:]


def constant(word):
    """The C++ enumerator for a word of a description: kReadWrite for "read-write"."""
    return "k" + "".join(capitalized(part) for part in word.split("-"))


def register_stem(offset, is_array, suffix):
    """What follows `tReg` in a register's class name and `reg` in its member name."""
    return f"{offset:03X}{'Array' if is_array and 'Array' not in suffix else ''}{suffix}"


def accessor_nouns(field):
    """What follows the verb in the names of a field's accessors."""
    by_bits = f"Bit{field.low}" if field.width == 1 else f"Bits{field.high}To{field.low}"
    return [by_bits, capitalized(field.name)] if field.name else [by_bits]


def first_repeat(items):
    seen = set()
    for item in items:
        if item in seen:
            return item
        seen.add(item)
    return None
