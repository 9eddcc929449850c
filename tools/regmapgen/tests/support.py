"""Made-up descriptions."""

from regmapgen.description import parse


def object_map(*rows, head="", name="tMade", stem="made"):
    text = f'class = "{name}"\nengine = "object"\nfamily = "module"\n{head}\nregisters = [{", ".join(rows)}]\n'
    return parse(text, f"{stem}.toml", stem)
