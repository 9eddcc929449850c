import contextlib
import io
import os
import tempfile
import unittest
from pathlib import Path

from regmapgen.__main__ import main


class Command(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.output = self.root / "out"

    def describe(self, name, row='{ offset = 0, access = "write" }'):
        text = f'class = "t{name.title()}"\nengine = "object"\nfamily = "module"\nregisters = [{row}]\n'
        (self.root / f"{name}.toml").write_text(text)

    def run_generator(self):
        return main(["--root", str(self.root), "--output", str(self.output), *map(str, self.root.glob("*.toml"))])

    def test_only_changed_outputs_are_rewritten_and_stale_ones_go(self):
        for name in ("kept", "edited", "removed"):
            self.describe(name)
        self.assertEqual(self.run_generator(), 0)
        for path in self.output.glob("*.*"):
            os.utime(path, (0, 0))

        self.describe("edited", '{ offset = 0, access = "write", reset = 5 }')
        (self.root / "removed.toml").unlink()
        self.assertEqual(self.run_generator(), 0)
        rewritten = {path.name: path.stat().st_mtime != 0 for path in self.output.glob("*.*")}
        self.assertEqual(rewritten, {"kept.h": False, "kept.cpp": False, "edited.h": False, "edited.cpp": True})

    def test_a_malformed_description_fails_and_writes_nothing(self):
        self.describe("good")
        self.describe("broken", "{ offset = }")
        with contextlib.redirect_stderr(io.StringIO()) as errors:
            self.assertEqual(self.run_generator(), 1)
        self.assertRegex(errors.getvalue(), r"broken\.toml: .*line 4")
        self.assertFalse(self.output.exists())
