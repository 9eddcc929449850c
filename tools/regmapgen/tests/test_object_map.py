import unittest

from regmapgen import object_map as back_end
from regmapgen.description import DescriptionError
from regmapgen.generate import generate

from .support import object_map


def row(rest="", access="write"):
    return f'{{ offset = 0x10, access = "{access}"{", " if rest else ""}{rest} }}'


def parsed(description):
    description.section.take("engine", str)
    return back_end.parse(description)


class Layout(unittest.TestCase):
    def test_blocks_of_interleaved_arrays_take_turns(self):
        shape = 'access = "write", count = 4, block = 2, block_stride = 0x10'
        description = object_map(f"{{ offset = 0, {shape} }}", f"{{ offset = 8, {shape}, interleave = true }}")
        first, second = parsed(description).rows
        self.assertEqual((first.offsets, first.indices), ([0x00, 0x04, 0x10, 0x14], [0, 1, 4, 5]))
        self.assertEqual((second.offsets, second.indices), ([0x08, 0x0C, 0x18, 0x1C], [2, 3, 6, 7]))

    def test_a_run_of_fields_is_adjacent(self):
        (only,) = parsed(object_map(row('fields = "pairs"'), head='layouts.pairs = { 2-4 = "9:8" }')).rows
        self.assertEqual([(f.number, f.high, f.low) for f in only.fields], [(2, 9, 8), (3, 11, 10), (4, 13, 12)])

    def test_a_register_has_only_the_accessors_of_its_kind(self):
        header = generate([object_map(row('fields = { 1 = "3 ready" }', access="read"))])["made.h"]
        for accessor in ("readBit3(", "readReady(", "getReady("):
            self.assertIn(accessor, header)
        for accessor in ("setBit3(", "writeBit3(", "readDirect"):
            self.assertNotIn(accessor, header)


class MapAccessors(unittest.TestCase):
    def header(self, *rows, head=""):
        return generate([object_map(*rows, head=head)])["made.h"]

    def test_the_map_forwards_by_offset_and_bits_to_its_register(self):
        strobe = '{ offset = 0x2C, access = "write", storage = "direct", fields = { 1 = "0" } }'
        header = self.header(row('fields = { 1 = "13:9 source", 2 = "5" }'), strobe)
        for line in (
            "void setReg0x10Bits13To9(u32 value, tStatus2& status) { reg010.setBits13To9(value, status); }",
            "void writeReg0x10Bit5(u32 value, tStatus2& status, bool force = false) "
            "{ reg010.writeBit5(value, status, force); }",
            "void flushReg0x10(tStatus2& status, bool force = false) { reg010.flush(status, force); }",
            "void writeReg0x2C(u32 value, tStatus2& status) { reg02C.writeDirect(value, status); }",
            "tReg010& setField1(u32 value, tStatus2& status) { setBits(tBits(13, 9), value, status); return *this; }",
            "void writeField0(u32 value, tStatus2& status, bool force = false) "
            "{ writeRegister(value, status, force); }",
            "void writeStrobeBit0(u32 value, tStatus2& status) { writeBits(tBits(0), value, status); }",
        ):
            self.assertIn(line, header)
        self.assertNotIn("setReg0x10Source", header)

    def test_a_register_is_named_by_index_where_the_map_asks(self):
        header = self.header(row('fields = { 1 = "7:0" }'), head='map_accessors = "index"')
        forward = "void setReg0Bits7To0(u32 value, tStatus2& status) { reg010.setBits7To0(value, status); }"
        self.assertIn(forward, header)
        self.assertNotIn("Reg0x10", header)

    def test_two_views_that_would_share_a_name_give_it_to_neither(self):
        rows = [row('fields = { 1 = "0" }'), row('suffix = "V1", fields = { 1 = "0", 2 = "1" }')]
        header = self.header(*rows)
        self.assertNotIn("setReg0x10Bit0(", header)
        self.assertIn("setReg0x10Bit1(", header)

    def test_controller_maps_have_none_unless_asked(self):
        header = generate([object_map(row('fields = { 1 = "0" }'), family="controller")])["made.h"]
        self.assertNotIn("Reg0x10", header)
        self.assertNotIn("setField1", header)


class NamedAccessors(unittest.TestCase):
    ARRAY = '{ offset = 0x20, width = 8, access = "write", count = 4, fields = { 1 = "6:0" } }'
    STROBE = '{ offset = 0x30, access = "read-write", storage = "direct", fields = { 1 = "0", 2 = "8" } }'

    def header(self, accessors, *rows):
        rows = rows or (row('fields = { 1 = "3:0" }'), self.ARRAY, self.STROBE)
        made = object_map(*rows, head=f"accessors = [{accessors}]", family="controller")
        return generate([made])["made.h"]

    def test_each_verb_reaches_its_bits(self):
        header = self.header(
            '{ name = "setReg010Bits3To0", offset = 0x10, bits = "3:0" },'
            '{ name = "writeLow7Bits", offsets = [0x20], bits = "6:0" },'
            '{ name = "strobeReg0x30Bit8", offset = 0x30, bits = "8" },'
            '{ name = "readReg0x30", offset = 0x30 }'
        )
        for line in (
            "void setReg010Bits3To0(u32 value, tStatus2& status) { reg010.setBits(tBits(3, 0), value, status); }",
            "void writeLow7Bits(tReg020Array& element, u32 value, tStatus2& status, bool force = false) "
            "{ element.writeBits(tBits(6, 0), value, status, force); }",
            "void strobeReg0x30Bit8(u32 value, tStatus2& status) { reg030.writeBits(tBits(8), value, status); }",
            "u32 readReg0x30(tStatus2& status) { return static_cast<u32>(reg030.readRegister(status)); }",
        ):
            self.assertIn(line, header)

    def test_an_accessor_that_does_not_suit_its_register_is_refused(self):
        for accessors, fault in [
            ('{ name = "setReg0x10", offset = 0x14 }', "there is no register tReg014"),
            ('{ name = "setReg0x10Bit5", offset = 0x10, bits = "5" }', "has no field of bits 5"),
            ('{ name = "refreshReg0x10", offset = 0x10 }', "'refresh' does not suit tReg010"),
            ('{ name = "strobeReg0x30", offset = 0x30 }', "'strobe' does not suit tReg030"),
            ('{ name = "setLow7Bits", offsets = [0x10], bits = "6:0" }', "there is no array tReg010Array"),
            ('{ name = "flushReg0x10", offset = 0x10 }', "'name' must match"),
        ]:
            with self.subTest(fault), self.assertRaisesRegex(DescriptionError, rf"^made\.toml: accessor.*{fault}"):
                self.header(accessors)


class Refusals(unittest.TestCase):
    def assert_refused(self, descriptions, pattern):
        with self.subTest(pattern), self.assertRaisesRegex(DescriptionError, pattern):
            generate(descriptions)

    def test_a_bad_row_is_named_by_file_and_register(self):
        for rows, fault in [
            ([row("colour = 1")], "unknown key 'colour'"),
            ([row("stride = 4")], "unknown key 'stride'"),
            (["{ offset = 0x10 }"], "'access' is missing"),
            ([row("width = 12")], "'width' must be one of"),
            ([row('count = "2"')], "'count' must be int"),
            ([row('width = 8, fields = { 1 = "8" }')], "field 1 lies outside"),
            ([row('fields = { 1 = "0:3" }')], "high bit comes first"),
            ([row('fields = { 0 = "1" }')], "numbers run from 1"),
            ([row('fields = { 1-2 = "0", 2 = "5" }')], "field 2 is given twice"),
            ([row('fields = { 1 = "0 go", 2 = "1 go" }')], "both be called Go"),
            ([row('fields = "absent"')], "no layout 'absent'"),
            ([row("width = 8, reset = 0x100")], "does not fit"),
            ([row('reset = "hardware"')], "does not suit"),
            ([row("reset = 1", access="read")], "cannot have a reset value"),
            ([row('storage = "direct", self_clearing = 1')], "self-clearing"),
            ([row("count = 2, interleave = true")], "must follow one of the same count"),
            ([row("index = 3")], "its index is 0"),
            ([row(), row(access="read")], "reg010 is used twice"),
        ]:
            self.assert_refused([object_map(*rows)], rf"^made\.toml: register 0x010 .*{fault}")

    def test_an_unknown_rule_for_the_map_accessors(self):
        refused = "^made.toml: 'map_accessors' must be one of"
        self.assert_refused([object_map(row(), head='map_accessors = "name"')], refused)

    def test_a_published_map_needs_unambiguous_identifiers(self):
        for rows in ([row(), row('suffix = "V1"')], [row('fields = { 1 = "3:0", 2 = "0" }')]):
            generate([object_map(*rows)])
            self.assert_refused([object_map(*rows, head='version = "1.0.0f0"')], "register 0x010 .*identifier")

    def test_faults_between_maps(self):
        def embedding(name):
            return object_map(head=f'maps = [{{ name = "inner", class = "{name}", base = 0 }}]')

        self.assert_refused([embedding("tAbsent")], "made.toml: embedded map inner: no .* defines tAbsent")
        self.assert_refused([embedding("tMade")], "contain itself")
        self.assert_refused([object_map(), object_map(stem="twin")], "twin.toml: tMade is already described in made")
