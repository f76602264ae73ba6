"""Accounts of the reference login server, read from a plain text file.

One account per line, fields separated by "|":
id|password|level|familyId|bankBalance|coins|points|vestColor|userFlags|profileCode|gender|nickname|signature
Lines starting with "#" and empty lines are skipped. The file is UTF-8;
texts travel in the client's code page (936).
"""
from dataclasses import dataclass
import hashlib
import itertools
import struct

WIRE_ENCODING = "gbk"
# Every account's bank password until it is changed in a room.
DEFAULT_BANK_PASSWORD = "480957"


def bank_digest(password: str) -> str:
    """Bank passwords are only ever seen as the MD5 of their code-page bytes."""
    return hashlib.md5(password.encode(WIRE_ENCODING, errors="replace")[:31]).hexdigest()

# userId, level, familyId, bankBalance, coins, points, vestColor, version[4],
# userFlags, profileCode, 3 unused, gender, nickname[32], signature[64]
LOGIN_RESULT = struct.Struct("<7I4BHH3xb32s64s")
assert LOGIN_RESULT.size == 136


@dataclass
class Account:
    user_id: int
    password: str = ""
    level: int = 0
    family_id: int = 0
    bank_balance: int = 0
    coins: int = 0
    points: int = 0
    vest_color: int = 0
    user_flags: int = 0
    profile_code: int = 0
    gender: int = 1
    nickname: str = ""
    signature: str = ""
    bank_digest: str = bank_digest(DEFAULT_BANK_PASSWORD)

    def login_result(self, version) -> bytes:
        def text(value, width):
            raw = value.encode(WIRE_ENCODING, errors="replace")[: width - 1]
            return raw.ljust(width, b"\0")
        return LOGIN_RESULT.pack(
            self.user_id, self.level, self.family_id, self.bank_balance, self.coins,
            self.points, self.vest_color, *version, self.user_flags & 0xFFFF,
            self.profile_code & 0xFFFF, self.gender, text(self.nickname, 32),
            text(self.signature, 64))


INT_FIELDS = ("level", "family_id", "bank_balance", "coins", "points", "vest_color",
              "user_flags", "profile_code", "gender")


def parse_account(line: str) -> Account:
    parts = line.split("|")
    if len(parts) < 2 or not parts[0].strip().isdigit():
        raise ValueError("bad account line: " + line)
    account = Account(int(parts[0]), parts[1])
    for name, value in zip(INT_FIELDS, parts[2:11]):
        setattr(account, name, int(value or 0))
    if len(parts) > 11:
        account.nickname = parts[11]
    if len(parts) > 12:
        account.signature = "|".join(parts[12:])
    return account


class AccountStore(dict):
    """Accounts by user id, and the house's takings: every coin charged and
    credited to nobody (the price of gifts, fees, seals), less every coin the
    house paid out (prizes, exchanged points, the props' purses, new accounts'
    first coins). Each operation changes the balances and the takings in one
    step, so all coins and bank balances plus the takings never change."""

    def __init__(self, *args):
        super().__init__(*args)
        self.takings = 0

    def open(self, account):
        """A new account; the house pays its first coins."""
        self[account.user_id] = account
        self.takings -= account.coins

    def books(self):
        """The store's money as the tests read it (the site's /state)."""
        return {"takings": self.takings,
                "accounts": {str(a.user_id): {"coins": a.coins, "bank": a.bank_balance, "points": a.points}
                             for a in self.values()}}


def load_accounts(path) -> AccountStore:
    accounts = AccountStore()
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.strip() and not line.startswith("#"):
                    account = parse_account(line)
                    accounts[account.user_id] = account
    except FileNotFoundError:
        pass
    return accounts


class GuestIds:
    """Guests get fresh numbers from a range no account uses."""

    def __init__(self, first=90000001):
        self._next = itertools.count(first)

    def new_guest(self) -> Account:
        uid = next(self._next)
        return Account(uid, level=0, nickname="游客%d" % uid, signature="")
