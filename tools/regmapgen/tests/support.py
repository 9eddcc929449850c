"""Made-up descriptions."""

from regmapgen.description import parse


def object_map(*rows, head="", name="tMade", stem="made", family="module"):
    text = f'class = "{name}"\nengine = "object"\nfamily = "{family}"\n{head}\nregisters = [{", ".join(rows)}]\n'
    return parse(text, f"{stem}.toml", stem)
