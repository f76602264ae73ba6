"""Every level the reference servers hand out (the accounts, guests, new
registrations, simulated users, a room's special list) has a row in the
deployment's level table, so the client names it instead of showing it as
unknown."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import accounts as acc  # noqa: E402
import room_sim  # noqa: E402
from room_state import SPECIAL_LEVEL  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
LEVEL_TABLE = os.path.join(ROOT, "deploy", "program", "data", "color.dat.plain")
ACCOUNTS = os.path.join(ROOT, "devserver", "config", "accounts.txt")
GUEST, REGISTERED = 0, 64


def level_rows(path):
    """Row ids of the level table's eight-field lines, as the client reads them."""
    ids = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if line.startswith("//") or len(fields) != 8:
                continue
            ids.add(int(fields[1]) if fields[0] == "1" else int(fields[1], 16))
    return ids


class LevelTable(unittest.TestCase):
    def test_every_level_handed_out_has_a_row(self):
        rows = level_rows(LEVEL_TABLE)
        used = {a.level for a in acc.load_accounts(ACCOUNTS).values()}
        self.assertTrue(used, "the reference accounts were read")
        used |= set(room_sim.LEVELS) | {GUEST, REGISTERED, SPECIAL_LEVEL}
        self.assertEqual(sorted(used - rows), [])


if __name__ == "__main__":
    unittest.main()
