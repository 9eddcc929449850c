"""Writes the C++ of sub-map interfaces, of their implementations, and of a top map's set of interface objects."""

from dataclasses import replace

from .. import naming
from ..description import require
from ..output import cpp_file, indented

FAMILIES = {"read-write": "RW", "read": "R", "write": "W"}


def emit(groups):
    homes = {}  # the description that holds each block's interface
    for group in groups:
        for interface in group.interfaces:
            require(interface.block.class_name not in homes, interface, "the block already has an interface")
            homes[interface.block.class_name] = group.stem

    files = {}
    for group in groups:
        maps = [each for interface in group.interfaces for each in (interface.block, interface.twin) if each]
        includes, header, source = {"registers/adapters/sub_map_interface.h"}, [], []
        for interface in group.interfaces:
            header += _interface_class(interface)
            for declaration, definition in _implementations(interface):
                header += declaration
                source += definition
        if group.top:
            for item in group.top.placements:
                require(item.class_name in homes, group, f"{item.class_name} has no interface")
                includes.add(f"{homes[item.class_name]}.h")
            maps.append(group.top)
            header += _set_class(group.top)
            source += _set_operations(group.top)

        origin, own = f"{group.stem}.toml", f"{group.stem}.h"
        header = [f"class {each.class_name};" for each in maps] + header
        files[own] = cpp_file(origin, sorted(includes - {own}), header, is_header=True)
        includes = [own, *sorted(f"{each.stem}.h" for each in maps)]
        files[f"{group.stem}.cpp"] = cpp_file(origin, includes, source[1:], is_header=False)
    return files


# An interface.


def _interface_class(interface):
    members = interface.members
    public = [line for member in members for line in _register_class(member) + [""]]
    # Arrays are declared first so that they are destroyed last.
    public += [f"{_member_type(m)} {m.name};" for m in sorted(members, key=lambda m: not m.row.is_array)]
    public += [f"{_member_type(m)}& {m.meaning} = {m.name};" for m in members if m.meaning]
    return [
        "",
        *(f"///{line}" for line in (interface.twin or interface.block).comment),
        f"class {interface.class_name} : public iSubMapInterface {{",
        " public:",
        *indented(public),
        "};",
    ]


def _member_type(member):
    row = member.row
    return f"std::array<{row.class_name}, {len(row.offsets)}>" if row.is_array else row.class_name


def _register_class(member):
    row, lines = member.row, []
    for number, field in enumerate(row.fields):
        for noun in naming.accessor_nouns(replace(field, name=member.field_name(field))):
            lines += _field_accessors(row, field, number, noun)
    fields = ", ".join(f"tAdapterField{{{f.high}, {f.low}{', true' * f.write_only}}}" for f in row.fields)
    family = f"iRegister{'Direct' * row.direct}{FAMILIES[row.access]}"
    return [f"struct {row.class_name} : {family}<{fields}> {{", *indented(lines), "};"]


def _field_accessors(row, field, number, noun):
    lines = []
    change, apply = f"{noun}(u32 value, tStatus2& status", f"Field<{number}>(value, status"
    if row.writable and row.direct:
        lines.append(f"void write{change}) {{ write{apply}); }}")
    elif row.writable:
        lines += [
            f"{row.class_name}& set{change}) {{ set{apply}); return *this; }}",
            f"void write{change}, bool force = false) {{ write{apply}, force); }}",
        ]
    if row.readable and not field.write_only:
        lines.append(f"u32 read{noun}(tStatus2& status) {{ return readField<{number}>(status); }}")
    if not row.direct:
        lines.append(f"u32 get{noun}() const {{ return getField<{number}>(); }}")
    return lines


# Its implementations.


def _implementations(interface):
    """The declaration and the definition of each."""
    yield _implementation(interface, interface.block, lambda member: member.row, "create")
    if interface.twin:
        factory = f"make{interface.twin.class_name[1:]}Interface" if interface.has_twin_factory else None
        yield _implementation(interface, interface.twin, lambda member: member.twin, factory)


def _implementation(interface, described, row_of, factory):
    """The factory of a block's own implementation is a static member; a twin's is a free function."""
    name, is_own = f"{described.class_name}Interface", described is interface.block
    parameters, result = f"({described.class_name}& map, tStatus2& status)", f"tOwned<{interface.class_name}>"
    declaration = [
        "",
        f"class {name} final : public {interface.class_name} {{",
        " public:",
        *([f"  static {result} {factory}{parameters};"] if is_own else []),
        f"  {name}{parameters};",
        f"  ~{name}() override;",
        "  iRegisterBus* getBus() const override;",
        "",
        " private:",
        f"  {described.class_name}& map_;",
        "};",
        *(["", f"{result} {factory}{parameters};"] if factory and not is_own else []),
    ]
    definition = [
        "",
        f"{name}::{name}{parameters} : map_(map) {{",
        f'  static constexpr char kSource[] = "{interface.class_name}";',
        "  if (status.isFatal()) return;",
        *(f"  {_connection(member, row_of(member))}" for member in interface.members),
        "  complete = status.isNotFatal();",
        "}",
        "",
        f"{name}::~{name}() = default;",
        "",
        f"iRegisterBus* {name}::getBus() const {{ return &map_.getBus(); }}",
    ]
    if factory:
        definition += [
            "",
            f"{result} {f'{name}::' * is_own}{factory}{parameters} {{",
            f'  return makeSubMapInterface<{name}>(map, {{"{interface.class_name}", __LINE__}}, status);',
            "}",
        ]
    return declaration, definition


def _connection(member, target_row):
    verb = "connectArray" if member.row.is_array else "connect"
    element = ".at<0>()" if target_row.is_array and not member.row.is_array else ""
    return f"{verb}({member.name}, map.{target_row.member}{element}, {{kSource, {member.line}}}, status);"


# The set of a top map.


def _set_class(top):
    members = []
    for item in top.placements:
        pointer = f"tOwned<i{item.class_name[1:]}>"
        members.append(f"{f'std::array<{pointer}, {item.count}>' if item.count else pointer} {item.member};")
    return [
        "",
        f"/// An interface object for each block of a {top.class_name}, under the block's name there.",
        f"struct {top.class_name}Interfaces {{",
        f"  ~{top.class_name}Interfaces();",
        "",
        "  /// Replaces every object; after an error none may be used. The map must have been built without one.",
        f"  void createInterfaces({top.class_name}& top, tStatus2& status);",
        "  void destroyInterfaces();",
        "",
        *indented(members),
        "};",
    ]


def _blocks(top):
    """Each block's class, its member in the set, and the expression for it in the top map."""
    for item in top.placements:
        for number in range(item.count or 0):
            yield item.class_name, f"{item.member}[{number}]", f"*top.{item.member}[{number}]"
        if not item.count:
            yield item.class_name, item.member, f"top.{item.member}"


def _set_operations(top):
    name = f"{top.class_name}Interfaces"
    return [
        "",
        f"{name}::~{name}() = default;",
        "",
        f"void {name}::createInterfaces({top.class_name}& top, tStatus2& status) {{",
        *(f"  {member} = {kind}Interface::create({block}, status);" for kind, member, block in _blocks(top)),
        "}",
        "",
        f"void {name}::destroyInterfaces() {{",
        *(f"  {member}.reset();" for _, member, _ in _blocks(top)),
        "}",
    ]
