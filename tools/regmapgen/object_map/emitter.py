"""Writes the C++ of register-object maps: a header of accessors, and a source file with the constant table."""

from .. import naming
from ..description import DescriptionError
from ..output import bit_range, cpp_file, indented

CATALOG = "regmaps/all_object_maps.h"
TRANSPORTS = {"window": "iRegisterBus& bus", "link": "iRegisterLink& bus"}


def emit(maps):
    files = {CATALOG: _catalog(maps.values())}
    for described in maps.values():
        _check_embedded(described, maps, [described.class_name])
        origin = f"{described.stem}.toml"
        includes = {"registers/register_map.h", *(f"{maps[item.class_name].stem}.h" for item in described.embedded)}
        files[f"{described.stem}.h"] = cpp_file(origin, sorted(includes), _map_class(described), is_header=True)
        body = _table(described) + [""] + _constructor(described)
        files[f"{described.stem}.cpp"] = cpp_file(origin, [f"{described.stem}.h"], body, is_header=False)
    return files


def _check_embedded(described, maps, owners):
    for item in described.embedded:
        if item.class_name not in maps:
            raise DescriptionError(f"{item.where}: no register-object description defines {item.class_name}")
        if item.class_name in owners:
            raise DescriptionError(f"{item.where}: {item.class_name} would contain itself")
        if maps[item.class_name].transport != described.transport:
            raise DescriptionError(f"{item.where}: {item.class_name} uses another transport")
        _check_embedded(maps[item.class_name], maps, owners + [item.class_name])


def _catalog(maps):
    body = [
        "/// Calls `visit.template operator()<tMap>()` for every register-object map.",
        "void forEachObjectMap([[maybe_unused]] auto&& visit) {",
        *(f"  visit.template operator()<{described.class_name}>();" for described in maps),
        "}",
    ]
    return cpp_file("all descriptions", [f"{described.stem}.h" for described in maps], body, is_header=True)


# The header.


def _map_class(described):
    name, transport = described.class_name, TRANSPORTS[described.transport]
    registers = [row for row in described.rows if not row.is_placeholder]
    numbered = described.family == "module"
    public = [line for row in registers for line in _register_class(row, numbered) + [""]]
    public += _map_accessors(described) + _named_accessors(described)
    public += [
        "static const tMapTable kTable;",
        "static u32 translateFieldId(u32 id, tStatus2& status) { return kTable.translateFieldId(id, status); }",
        "",
        f"{name}({transport}, tStatus2& status) : {name}(bus, 0, status) {{}}",
        f"{name}({transport}, u32 base, tStatus2& status);",
        f"~{name}();",
        "",
        *(f"{item.class_name} {item.member};" for item in described.embedded),
        *(_member(row) for row in registers),
    ]
    private = [_member(row) for row in described.rows if row.is_placeholder]
    private += [
        f"std::array<tRegister*, {described.register_count}> indexTable_{{}};",
        f"std::array<tArrayLock, {described.lock_count}> lockRecords_;",
    ]
    return [
        *(f"///{line}" for line in described.comment),
        f"class {name} : public tRegisterMap {{",
        " public:",
        *indented(public),
        "",
        " private:",
        *indented(private),
        "};",
    ]


def _member(row):
    element = row.class_name or "tRegister"
    member_type = f"tRegisterArray<{element}, {len(row.offsets)}>" if row.is_array else element
    return f"{member_type} {row.member};"


def _register_class(row, numbered):
    """`numbered`: the module maps also name each accessor after its field number (setField1, writeField0)."""
    lines = _whole_accessors(row)
    if numbered:
        lines += _whole_accessors(row, noun="Field0")
    for field in row.fields:
        bits = bit_range(field.high, field.low)
        for noun in naming.accessor_nouns(field):
            lines += _field_accessors(row, noun, bits)
        if numbered:
            lines += _numbered_accessors(row, field.number, naming.accessor_nouns(field)[0], bits)
    return [f"struct {row.class_name} : tRegister {{", *indented(lines), "};"]


def _numbered_accessors(row, number, by_bits, bits):
    """A direct register is written at once under the field's number and as a strobe (writeStrobeBit11)."""
    if row.storage != "direct":
        return _field_accessors(row, f"Field{number}", bits)
    lines = []
    if row.writable:
        for noun in (f"Field{number}", f"Strobe{by_bits}"):
            lines.append(f"void write{noun}(u32 value, tStatus2& status) {{ writeBits({bits}, value, status); }}")
    if row.readable:
        lines.append(f"u32 readField{number}(tStatus2& status) {{ return readBits({bits}, status); }}")
    return lines


def _whole_accessors(row, noun="Register"):
    """tRegister has the whole-register operations; these give them the register's own types."""
    word, lines = f"u{row.width}", []
    value = "u64 value" if row.width == 64 else "u32 value"
    read = f"(tStatus2& status) {{ return static_cast<{word}>(tRegister::readRegister(status)); }}"
    if row.storage == "direct":
        direct = "Direct" if noun == "Register" else noun
        if row.writable:
            lines.append(f"void write{direct}({value}, tStatus2& status) {{ writeRegister(value, status); }}")
        if row.readable:
            lines.append(f"{word} read{direct}{read}")
        return lines
    if row.writable:
        lines.append(
            f"{row.class_name}& set{noun}({value}, tStatus2& status) "
            "{ tRegister::setRegister(value, status); return *this; }"
        )
        if noun != "Register":
            lines.append(
                f"void write{noun}({value}, tStatus2& status, bool force = false) "
                "{ writeRegister(value, status, force); }"
            )
    if row.readable:
        lines.append(f"{word} read{noun}{read}")
    return lines + [f"{word} get{noun}() const {{ return static_cast<{word}>(tRegister::getRegister()); }}"]


def _field_accessors(row, noun, bits):
    lines = []
    read = f"{noun}(tStatus2& status) {{ return readBits({bits}, status); }}"
    if row.storage == "direct":
        if row.writable:
            lines.append(f"void writeDirect{noun}(u32 value, tStatus2& status) {{ writeBits({bits}, value, status); }}")
        if row.readable:
            lines.append(f"u32 readDirect{read}")
        return lines
    if row.writable:
        lines += [
            f"{row.class_name}& set{noun}(u32 value, tStatus2& status) "
            f"{{ setBits({bits}, value, status); return *this; }}",
            f"void write{noun}(u32 value, tStatus2& status, bool force = false) "
            f"{{ writeBits({bits}, value, status, force); }}",
        ]
    if row.readable:
        lines.append(f"u32 read{read}")
    return lines + [f"u32 get{noun}() const {{ return getBits({bits}); }}"]


def _map_accessors(described):
    """The map's own names for the accessors of its single registers: the verb, then the register by its offset
    (Reg0x38) or its index (Reg3), then the field's bits (Bits13To9, Bit5) or nothing for the whole register. They
    forward to the register's accessor; a refresh answers what it read. Where two views at one offset would give one
    name, neither has it."""
    if described.map_accessors == "none":
        return []
    lines = {}
    for row in described.rows:
        if row.is_placeholder or row.is_array:
            continue
        key = f"Reg0x{row.offsets[0]:02X}" if described.map_accessors == "offset" else f"Reg{row.indices[0]}"
        for name, line in _register_forwards(row, key):
            lines.setdefault(name, []).append(line)
    forwards = [each[0] for each in lines.values() if len(each) == 1]
    return forwards + [""] if forwards else []


def _register_forwards(row, key):
    """(name, definition) of each map accessor of one register."""
    word = "u64" if row.width == 64 else "u32"
    value, status, force = f"{word} value", "tStatus2& status", "bool force = false"
    member = row.member
    nouns = [("", "Register", None)] + [
        (naming.accessor_nouns(field)[0],) * 2 + (field,) for field in row.fields
    ]
    for noun, target, field in nouns:
        name = f"{key}{noun}"
        if row.storage == "direct":
            target = "Direct" if field is None else f"Direct{target}"
            if row.writable:
                yield f"write{name}", (
                    f"void write{name}({value}, {status}) {{ {member}.write{target}(value, status); }}"
                )
            if row.readable:
                yield f"read{name}", f"u32 read{name}({status}) {{ return {member}.read{target}(status); }}"
            continue
        if row.writable:
            yield f"set{name}", f"void set{name}({value}, {status}) {{ {member}.set{target}(value, status); }}"
            yield f"write{name}", (
                f"void write{name}({value}, {status}, {force}) {{ {member}.write{target}(value, status, force); }}"
            )
        if row.readable:
            yield f"read{name}", f"{word} read{name}({status}) {{ return {member}.read{target}(status); }}"
        if field is None and row.writable:
            yield f"flush{name}", f"void flush{name}({status}, {force}) {{ {member}.flush(status, force); }}"
        if field is None and row.readable:
            yield f"refresh{name}", f"{word} refresh{name}({status}) {{ return {member}.readRegister(status); }}"


def _named_accessors(described):
    """The accessors that the description lists by name. An element accessor takes the element first, with one
    overload for each array that it serves."""
    lines = []
    for accessor in described.accessors:
        for row in accessor.rows if accessor.is_element else accessor.rows[:1]:
            lines.append(_named_accessor(accessor, row))
    return lines + [""] if lines else []


def _named_accessor(accessor, row):
    status, force = "tStatus2& status", "bool force = false"
    target = "element" if accessor.is_element else row.member
    parameters = [f"{row.class_name}& element"] if accessor.is_element else []
    whole = accessor.field is None
    bits = None if whole else bit_range(accessor.field.high, accessor.field.low)
    if accessor.verb in ("refresh", "read"):
        call = f"{target}.readRegister(status)" if whole else f"{target}.readBits({bits}, status)"
        word = "u64" if whole and row.width == 64 else "u32"
        result = f"static_cast<u32>({call})" if whole and row.width < 64 else call
        return f"{word} {accessor.name}({', '.join(parameters + [status])}) {{ return {result}; }}"
    forced = accessor.verb != "set" and row.storage != "direct"
    parameters += [f"{'u64' if row.width == 64 else 'u32'} value", status] + ([force] if forced else [])
    arguments = "value, status" + (", force" if forced else "")
    verb = "set" if accessor.verb == "set" else "write"
    call = f"{verb}Register({arguments})" if whole else f"{verb}Bits({bits}, {arguments})"
    return f"void {accessor.name}({', '.join(parameters)}) {{ {target}.{call}; }}"


# The source file.


def _field_table(row):
    """Bits by field number. Field 0 is the whole register where that fits a field value; a gap has no bits."""
    table = {field.number: bit_range(field.high, field.low) for field in row.fields}
    if row.width <= 32:
        table[0] = bit_range(row.width - 1, 0)
    return ", ".join(table.get(number, "{}") for number in range(max(table, default=0) + 1))


def _row_entry(row, position):
    return (
        f"{{.places = kPlaces{position}, .fields = kFields{position}, .resetValue = {row.reset_value:#x}, "
        f".selfClearing = {row.self_clearing:#x}, .width = {row.width}, "
        f".access = tAccess::{naming.constant(row.access)}, .storage = tStorage::{naming.constant(row.storage)}, "
        f".reset = tResetRule::{naming.constant(row.reset)}, .lock = {row.lock}}},"
    )


def _table(described):
    lines = ["namespace {", ""]
    for position, row in enumerate(described.rows):
        offsets = ["kNoOffset" if offset is None else f"{offset:#x}" for offset in row.offsets]
        places = ", ".join(f"{{{offset}, {index}}}" for offset, index in zip(offsets, row.indices))
        lines += [
            f"// {row.member}",
            f"constexpr tRegisterPlace kPlaces{position}[] = {{{places}}};",
            f"constexpr tBits kFields{position}[] = {{{_field_table(row)}}};",
        ]
    return lines + [
        "",
        f"constexpr std::array<tRegisterRow, {len(described.rows)}> kRows = {{{{",
        *(f"    {_row_entry(row, position)}" for position, row in enumerate(described.rows)),
        "}};",
        "",
        "}  // namespace",
        "",
        f"constinit const tMapTable {described.class_name}::kTable = {{",
        f'    .name = "{described.class_name}",',
        f'    .version = "{described.version}",',
        f'    .registerSource = "{described.register_source}",',
        f'    .mapSource = "{described.map_source}",',
        f"    .family = tMapFamily::{naming.constant(described.family)},",
        f"    .unknownField = tUnknownFieldAnswer::{naming.constant(described.unknown_field)},",
        "    .rows = kRows,",
        "};",
    ]


def _constructor(described):
    name = described.class_name
    initializers = ["tRegisterMap(kTable, bus, base)"]
    initializers += [f"{item.member}(bus, base + {item.base:#x}, status)" for item in described.embedded]
    return [
        f"{name}::{name}({TRANSPORTS[described.transport]}, u32 base, tStatus2& status)",
        "    : " + ",\n      ".join(initializers) + " {",
        "  adopt(indexTable_, lockRecords_);",
        *(f"  bind(kRows[{position}], {row.member});" for position, row in enumerate(described.rows)),
        "  initialize(status);",
        "}",
        "",
        f"{name}::~{name}() = default;",
    ]
