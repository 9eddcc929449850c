"""Hands each description to the back end of its engine."""

from . import id_map, interfaces, object_map

# A back end has parse(description), giving a map with a `class_name`, and emit(maps by class name), giving file texts
# by path: a header and a source file for each description, named after it.
BACK_ENDS = {"object": object_map, "identifier": id_map}
# Interfaces are derived from the maps of both engines, so their descriptions are parsed last.
INTERFACES = "interface"


def generate(descriptions):
    maps = {engine: {} for engine in BACK_ENDS}
    origins, derived = {}, []
    for description in descriptions:
        section = description.section
        engine = section.choice("engine", [*BACK_ENDS, INTERFACES])
        if engine == INTERFACES:
            derived.append(description)
            continue
        parsed = BACK_ENDS[engine].parse(description)
        if parsed.class_name in origins:
            section.fail(f"{parsed.class_name} is already described in {origins[parsed.class_name]}")
        origins[parsed.class_name] = section.where
        maps[engine][parsed.class_name] = parsed

    files = {}
    for engine, back_end in BACK_ENDS.items():
        files.update(back_end.emit(maps[engine]))
    files.update(interfaces.emit([interfaces.parse(description, maps) for description in derived]))
    return files
