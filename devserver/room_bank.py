"""Money that moves between purse, bank and other users in a room: deposits and
withdrawals, bank passwords, cheques and the points exchange. Each operation
checks everything first and then changes the shared account store in one
step (nothing awaits in between), so no coin is made or lost and what the
room charges is what the next login reports; the house's side of a points
exchange is in the store's takings. Refusals are the room server's codes;
balances stay within the 32-bit fields they travel in."""
import logging

log = logging.getLogger("room.bank")

OK = 0
WRONG_PASSWORD = 405  # USERNAME_PASSWD_ERROR
NOT_ENOUGH = 504      # NOTENOUGH_ZB
TOO_MUCH = 505        # TOOMUCH_ZB: the balance would pass its field
BAD_REQUEST = 412     # USER_LOW_LEVEL: an amount no client window lets through

U32_MAX = 0xFFFFFFFF
POINT_VALUE = 10                    # coins per exchanged point
CHEQUE_MIN, CHEQUE_MAX = 100, 5000  # in cheque units


def _fits(value):
    return 0 <= value <= U32_MAX


def bank_operation(account, digest, amount):
    """Positive amounts go into the bank, negative ones come out."""
    if digest != account.bank_digest:
        return WRONG_PASSWORD
    if amount == 0:
        return BAD_REQUEST
    coins, bank = account.coins - amount, account.bank_balance + amount
    if coins < 0 or bank < 0:
        return NOT_ENOUGH
    if not (_fits(coins) and _fits(bank)):
        return TOO_MUCH
    account.coins, account.bank_balance = coins, bank
    return OK


def change_bank_password(account, old_digest, new_digest):
    if old_digest != account.bank_digest:
        return WRONG_PASSWORD
    if len(new_digest) != 32:
        return BAD_REQUEST
    account.bank_digest = new_digest
    return OK


def write_cheque(sender, receiver, count, unit):
    """A cheque of `count` units moves count * unit coins from sender to
    receiver, who also gets `count` points as for any gift."""
    # A guest's purse ends with his visit: coins written to it would be lost.
    if receiver is None or receiver is sender or receiver.level == 0 or not CHEQUE_MIN <= count <= CHEQUE_MAX:
        return BAD_REQUEST
    amount = count * unit
    if sender.coins < amount:
        return NOT_ENOUGH
    if not (_fits(receiver.coins + amount) and _fits(receiver.points + count)):
        return TOO_MUCH
    sender.coins -= amount
    receiver.coins += amount
    receiver.points += count
    return OK


def exchange_points(store, account, points):
    """The house buys `points` back at POINT_VALUE coins each."""
    if points <= 0:
        return BAD_REQUEST
    if points > account.points:
        return NOT_ENOUGH
    coins = account.coins + points * POINT_VALUE
    if not _fits(coins):
        return TOO_MUCH
    account.points -= points
    account.coins = coins
    store.takings -= points * POINT_VALUE
    return OK


def logged(operation, user_id, code):
    """Refusals are logged by code; passwords and digests never are."""
    if code != OK:
        log.info("%s of %d refused: %d", operation, user_id, code)
    return code
