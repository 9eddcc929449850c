import unittest

from regmapgen import id_map
from regmapgen.description import DescriptionError, parse
from regmapgen.generate import generate


def describe(body, family="offset", name="tMade", stem="made"):
    return parse(f'class = "{name}"\nengine = "identifier"\nfamily = "{family}"\n{body}\n', f"{stem}.toml", stem)


def row(extra="", offset=4, access="write", fields='"0"'):
    return f'{{ offset = {offset}, access = "{access}", fields = [{fields}]{", " if extra else ""}{extra} }}'


def registers(*rows):
    return f"registers = [{', '.join(rows)}]"


def parsed(*arguments):
    description = describe(*arguments)
    description.section.take("engine", str)
    return id_map.parse(description)


class IdMap(unittest.TestCase):
    def test_arrays_with_blocks_of_different_sizes_take_turns(self):
        pairs = row("count = 4, block = 2, block_stride = 12", offset=0)
        singles = row("count = 2, stride = 12, interleave = true", offset=8)
        rows = parsed(registers(pairs, singles)).rows
        self.assertEqual([row.offsets for row in rows], [[0, 4, 12, 16], [8, 20]])
        self.assertEqual([row.indices for row in rows], [[0, 1, 3, 4], [2, 5]])

    def test_a_lone_read_view_is_marked_only_in_the_offset_family(self):
        for family, extra, member in (("offset", "", "reg004R"), ("keyed", "key = 1", "reg004")):
            self.assertEqual(parsed(registers(row(extra, access="read")), family).rows[0].member, member)

    def test_bad_rows_are_refused_with_file_and_register(self):
        two_layouts = row(access="read-write", fields='"0", "1 (write-only)"')
        cases = [
            ("offset", [row("width = 8", fields='"4 x5"')], "outside the 8 bits"),
            ("offset", [row(fields='"3:0", "3"')], "does not lie above"),
            ("offset", [row(fields='"0 (write-only)"')], "need a read-write register"),
            ("offset", [row(fields='"0 (odd)"')], "not of the form"),
            ("offset", [row(fields="")], "needs a field"),
            ("offset", [row('storage = "strobe"')], "needs self-clearing bits"),
            ("offset", [row('storage = "direct", reset = 1')], "no reset value"),
            ("offset", [row("key = 1")], "unknown key 'key'"),
            ("offset", [row("count = 2", offset=0), row()], "same identifier"),
            ("offset", [two_layouts, row(access="read")], "same identifier"),
            ("keyed", [row()], "'key' is missing"),
            ("keyed", [row("key = 1", offset=0), row("key = 1")], "same identifier"),
            ("keyed", [row("key = 1"), row("key = 2")], "used twice"),
        ]
        for family, rows, message in cases:
            with self.subTest(rows=rows):
                with self.assertRaisesRegex(DescriptionError, rf"made\.toml: register 0x004.*{message}"):
                    generate([describe(registers(*rows), family)])

    def test_the_file_word_of_errors_can_be_given(self):
        for head, word in (("", "made"), ('source = "modulefpga_made"', "modulefpga_made")):
            files = generate([describe(f"{head}\n{registers(row())}")])
            self.assertIn(f'.source = "{word}",', files["made.cpp"])

    def test_lines_must_belong_to_a_row(self):
        with self.assertRaisesRegex(DescriptionError, "lines: unknown key 'reg008'"):
            generate([describe(f"{registers(row())}\nlines.reg008.write = 5")])

    def test_a_top_map_places_known_blocks_at_their_fixed_base(self):
        for block, message in (("tMade", "fixed at 0x20"), ("tOther", "defines a block tOther")):
            placement = f'maps = [{{ base = 0x40, size = 8, name = "a", instance = "A", class = "{block}" }}]'
            with self.assertRaisesRegex(DescriptionError, rf"top\.toml: block a: .*{message}"):
                generate([describe(f"base = 0x20\n{registers(row())}"), describe(placement, name="tTop", stem="top")])
