import unittest

from regmapgen.description import DescriptionError, parse
from regmapgen.generate import generate

from .support import object_map

BLOCK = """class = "tBlock"
engine = "identifier"
family = "keyed"
registers = [{ offset = 4, access = "write", key = 1, fields = ["0", "7:4"] }]
"""
TWIN_ROW = '{ offset = 4, access = "write", name = "control", fields = { 1 = "0", 5 = "7:4 gain" } }'
ENTRY = '{ block = "tBlock", twin = "tMade" }'


def header(entries=ENTRY, twin_row=TWIN_ROW):
    interface = parse(f'engine = "interface"\ninterfaces = [{entries}]', "face.toml", "face")
    return generate([interface, parse(BLOCK, "block.toml", "block"), object_map(twin_row)])["face.h"]


class Interfaces(unittest.TestCase):
    def test_names_come_from_the_twin_and_numbers_from_the_block(self):
        self.assertIn("tReg004& control = reg004;", header())
        self.assertIn("getGain() const { return getField<1>(); }", header())

    def test_faults_are_refused(self):
        cases = [
            ({"twin_row": TWIN_ROW.replace("7:4", "6:4")}, "register 0x004.*tMade has other fields"),
            ({"twin_row": TWIN_ROW.replace("offset = 4", "offset = 8")}, "tMade must have one row"),
            ({"twin_row": TWIN_ROW.replace("name", 'storage = "direct", name')}, "no cache"),
            ({"entries": '{ block = "tMade" }'}, "face.toml.*defines tMade"),
            ({"entries": '{ block = "tBlock", lines = { reg008 = 1 } }'}, "unknown key 'reg008'"),
            ({"entries": f"{ENTRY}, {ENTRY}"}, "already has an interface"),
        ]
        for arguments, message in cases:
            with self.subTest(message), self.assertRaisesRegex(DescriptionError, message):
                header(**arguments)
