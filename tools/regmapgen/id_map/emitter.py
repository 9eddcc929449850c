"""Writes the C++ of by-identifier maps: a header of accessors, and a source file with the constant table."""

from .. import naming
from ..description import require
from ..output import bit_range, cpp_file, indented

CATALOG = "regmaps/all_id_maps.h"


def emit(maps):
    files = {CATALOG: _catalog([described for described in maps.values() if not described.is_top])}
    for described in maps.values():
        if described.is_top:
            _check_placements(described, maps)
            includes = {"registers/by_id/top_map.h", *(f"{maps[p.class_name].stem}.h" for p in described.placements)}
            header, constructor = _top_class(described, maps), _top_constructor(described, maps)
        else:
            includes = {"registers/by_id/block_map.h"}
            header, constructor = _block_class(described), _block_constructor(described)
        origin, name = f"{described.stem}.toml", described.class_name
        body = [*_table(described), "", *constructor, "", f"{name}::~{name}() = default;"]
        files[f"{described.stem}.h"] = cpp_file(origin, sorted(includes), header, is_header=True)
        files[f"{described.stem}.cpp"] = cpp_file(origin, [f"{described.stem}.h"], body, is_header=False)
    return files


def _catalog(blocks):
    body = [
        "/// Calls `visit.template operator()<tMap>()` for every by-identifier map that has registers.",
        "void forEachBlockMap([[maybe_unused]] auto&& visit) {",
        *(f"  visit.template operator()<{described.class_name}>();" for described in blocks),
        "}",
    ]
    return cpp_file("all descriptions", [f"{described.stem}.h" for described in blocks], body, is_header=True)


def _class(described, base, public, private):
    return [
        *(f"///{line}" for line in described.comment),
        f"class {described.class_name} final : public {base} {{",
        " public:",
        *indented(public),
        "",
        " private:",
        *indented(private),
        "};",
    ]


# A block.


def _block_class(described):
    name = described.class_name
    public = [line for row in described.rows for line in _record_class(row) + [""]]
    if described.base is not None:
        public.append(f"/// The block always lies at {described.base:#x}, whatever `base` says.")
    public += [
        f"explicit {name}(iRegisterBus& bus, u32 base = 0, u32 windowSize = tBlockWindow::kUnlimited);",
        f"~{name}() override;",
        "",
        *(_member(row) for row in described.rows),
    ]
    return _class(described, "tBlockMap", public, [f"std::array<tRecord*, {described.record_count}> recordList_{{}};"])


def _member(row):
    member_type = f"std::array<{row.class_name}, {len(row.offsets)}>" if row.is_array else row.class_name
    return f"{member_type} {row.member};"


def _record_class(row):
    lines = []
    for field in row.fields:
        by_bits = f"Bit{field.low}" if field.width == 1 else f"Bits{field.low}to{field.high}"
        for noun in [by_bits, naming.capitalized(field.name)] if field.name else [by_bits]:
            lines += _field_accessors(row, field, noun)
    base = "tDirectRegisterRecord" if row.direct else "tRegisterRecord"
    return [f"struct {row.class_name} : {base} {{", *indented(lines), "};"]


def _field_accessors(row, field, noun):
    bits, lines = bit_range(field.high, field.low), []
    change = f"{noun}(u32 value, tStatus2& status"
    if row.writable and row.direct:
        lines.append(f"void writeDirect{change}) {{ writeDirectBits({bits}, value, status); }}")
    elif row.writable:
        lines += [
            f"{row.class_name}& set{change}) {{ setBits({bits}, value, status); return *this; }}",
            f"void write{change}, bool force = false) {{ writeBits({bits}, value, status, force); }}",
        ]
    if row.readable and not field.write_only:
        verb = "readDirect" if row.direct else "read"
        lines.append(f"u32 {verb}{noun}(tStatus2& status) {{ return {verb}Bits({bits}, status); }}")
    if not row.direct:
        lines.append(f"u32 get{noun}() const {{ return getBits({bits}); }}")
    return lines


def _block_constructor(described):
    name = described.class_name
    parameter, base = ("u32 base", "base") if described.base is None else ("u32", f"{described.base:#x}")
    return [
        f"{name}::{name}(iRegisterBus& bus, {parameter}, u32 windowSize)",
        f"    : tBlockMap(kTable, bus, {{.base = {base}, .size = windowSize}}) {{",
        "  adopt(recordList_);",
        *(f"  bind(kRows[{position}], {row.member});" for position, row in enumerate(described.rows)),
        "  relocate();",
        "}",
    ]


# A top map.


def _check_placements(described, maps):
    for item in described.placements:
        block = maps.get(item.class_name)
        require(block and not block.is_top, item, f"no by-identifier description defines a block {item.class_name}")
        if block.base is not None:
            require(block.base == item.base and not item.count, item, f"this block is fixed at {block.base:#x}")


def _instances(described, maps):
    """Each block's instance name, and the expression for its address."""
    for item in described.placements:
        block_name = maps[item.class_name].name
        if item.count:
            for number in range(item.count):
                yield f"{item.instance}{number}_{block_name}", f"{item.member}[{number}].get()"
        else:
            yield f"{item.instance}_{block_name}", f"&{item.member}"


def _top_parameters(described):
    return "iRegisterBus& bus" + (", tStatus2& status" if any(item.count for item in described.placements) else "")


def _top_class(described, maps):
    name = described.class_name
    public = [f"explicit {name}({_top_parameters(described)});", f"~{name}() override;", ""]
    for item in described.placements:
        member_type = f"std::array<tOwned<{item.class_name}>, {item.count}>" if item.count else item.class_name
        public.append(f"{member_type} {item.member};")
    count = len(list(_instances(described, maps)))
    return _class(described, "tTopMap", public, [f"std::array<tMapInstance, {count}> instanceList_{{}};"])


def _top_constructor(described, maps):
    name = described.class_name
    initializers = ["tTopMap(kTable, bus)"]
    initializers += [f"{p.member}(bus, {p.base:#x}, {p.size:#x})" for p in described.placements if not p.count]
    allocations = [
        f"  allocate({p.member}, {p.base:#x}, {p.stride:#x}, {p.size:#x}, {p.line}, status);"
        for p in described.placements
        if p.count
    ]
    return [
        f"{name}::{name}({_top_parameters(described)})",
        "    : " + ",\n      ".join(initializers) + " {",
        *allocations,
        *(["  if (status.isFatal()) return;"] if allocations else []),
        "  instanceList_ = {{",
        *(f'      {{"{instance}", {address}}},' for instance, address in _instances(described, maps)),
        "  }};",
        "  adoptInstances(instanceList_);",
        "}",
    ]


# The table.


def _lines(lines):
    entries = (
        f".{key.replace('_layout', 'Layout')} = {_lines(value) if isinstance(value, dict) else value}"
        for key, value in lines.items()
    )
    return f"{{{', '.join(entries)}}}"


def _field_entry(field):
    flags = [".isBoolean = true"] * field.boolean + [".isWriteOnly = true"] * field.write_only
    return f"{{{', '.join([f'.bits = {bit_range(field.high, field.low)}', *flags])}}}"


def _row_entry(row, position):
    return (
        f"{{.places = kPlaces{position}, .fields = kFields{position}, .key = {row.key:#x}, "
        f".resetValue = {row.reset:#x}, .selfClearing = {row.self_clearing:#x}, .width = {row.width}, "
        f".access = tAccess::{naming.constant(row.access)}, .storage = tRecordStorage::{naming.constant(row.storage)}, "
        f".isArray = {str(row.is_array).lower()}, .lines = {_lines(row.lines)}}},"
    )


def _table(described):
    lines = ["namespace {", ""]
    for position, row in enumerate(described.rows):
        places = ", ".join(f"{{{offset:#x}, {index}}}" for offset, index in zip(row.offsets, row.indices))
        lines += [
            f"// {row.member}",
            f"constexpr tRegisterPlace kPlaces{position}[] = {{{places}}};",
            f"constexpr tRecordField kFields{position}[] = {{{', '.join(map(_field_entry, row.fields))}}};",
        ]
    if described.rows:
        entries = (f"    {_row_entry(row, position)}" for position, row in enumerate(described.rows))
        lines += ["", "constexpr tRecordRow kRows[] = {", *entries, "};", ""]
    return lines + [
        "constexpr tBlockTable kTable = {",
        f'    .name = "{described.name}",',
        f'    .version = "{described.version}",',
        f'    .source = "{described.source}",',
        f"    .family = tIdFamily::{naming.constant(described.family)},",
        f"    .unknownLines = {_lines(described.unknown_lines)},",
        f"    .rows = {'kRows' if described.rows else '{}'},",
        "};",
        "",
        "}  // namespace",
    ]
