// Four clients in one room of the reference servers spend, bank, write
// cheques and exchange points at once: 1,000 random operations through the
// client's own windows and sessions, some beyond what the sender has. The
// test keeps a ledger of what each operation must move; after every round
// each client's balances are the ledger's, and at the end the server's books
// are too: every coin is in a purse, a bank or the house's takings, and no
// refusal charged anything.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <regex>

#include "gift/send/wnd_multi_user_gift.h"
#include "gift/send/wnd_send_global_gift.h"
#include "tests/gift_bank/bank_server_fixture.h"

namespace zv::testing {
namespace {

constexpr std::size_t kClients = 4;
constexpr std::size_t kOperations = 1000;
constexpr std::uint32_t kFirstId = 10101;
// Four VIPs, so the VIP class of the group gift takes exactly the other three
// (the room's simulated users are of other levels); two rich, two poor.
constexpr char kAccounts[] =
    "10101|ledger01|320|0|200000000|1000000000|5000|1|0|0|1|富甲一方|\n"
    "10102|ledger02|320|0|200000000|1000000000|5000|2|0|0|0|财源广进|\n"
    "10103|ledger03|320|0|500000|3000000|5000|3|0|0|1|小本生意|\n"
    "10104|ledger04|320|0|500000|3000000|5000|4|0|0|0|囊中羞涩|\n";
constexpr std::array<const char*, kClients> kPasswords{"ledger01", "ledger02", "ledger03", "ledger04"};
constexpr std::array<const char*, kClients> kNames{"富甲一方", "财源广进", "小本生意", "囊中羞涩"};
constexpr int kVipClass = 0;
// The reference server's terms.
constexpr std::int64_t kWorldFee = 1000000, kChequeUnit = 10000, kCoinsPerPoint = 10;

struct Money {
    std::int64_t coins = 0, bank = 0, points = 0;
    bool operator==(const Money&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Money& m) {
    return out << "{coins " << m.coins << ", bank " << m.bank << ", points " << m.points << "}";
}

// The account store as the site's /state reports it.
struct Books {
    std::int64_t takings = 0;
    std::map<std::uint32_t, Money> accounts;

    std::int64_t Total() const {
        std::int64_t total = takings;
        for (const auto& [id, m] : accounts) total += m.coins + m.bank;
        return total;
    }
};

Books ReadBooks(const DevServer& server) {
    const std::string state = server.Get("/state");
    Books books;
    std::smatch m;
    if (std::regex_search(state, m, std::regex(R"re("takings": (-?\d+))re"))) books.takings = std::stoll(m[1]);
    const std::regex account(R"re("(\d+)": \{"coins": (\d+), "bank": (\d+), "points": (\d+)\})re");
    for (std::sregex_iterator it(state.begin(), state.end(), account), end; it != end; ++it)
        books.accounts[std::stoul((*it)[1])] = {std::stoll((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])};
    return books;
}

enum class Kind { kGift, kGroupGift, kRoomGift, kWorldGift, kCheque, kDeposit, kWithdrawal, kExchange, kCount };
constexpr std::size_t kKinds = std::size_t(Kind::kCount);
constexpr std::array<const char*, kKinds> kKindNames{"gift",   "group gift", "room gift",  "world gift",
                                                    "cheque", "deposit",    "withdrawal", "exchange"};
enum Outcome { kDone, kRefusedByServer, kRefusedByClient, kUnsure };

struct Op {
    Kind kind;
    std::size_t from = 0, to = 0;  // client indices
    int gift = 0;
    std::int64_t amount = 0;  // count, cheque units, coins or points by kind
    bool wrongPassword = false;
};

std::u16string Number(std::int64_t n) { return Utf8ToWide(std::to_string(n)); }

template <class T>
T Pick(std::mt19937& rng, std::initializer_list<T> choices) {
    return choices.begin()[rng() % choices.size()];
}

std::int64_t Between(std::mt19937& rng, std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
}

// One operation of `from`; about one in six is sized beyond what it holds.
Op RandomOp(std::mt19937& rng, std::size_t from, const Money& own) {
    const bool beyond = rng() % 6 == 0;
    Op op{Kind(rng() % unsigned(Kind::kCount)), from, (from + 1 + rng() % (kClients - 1)) % kClients};
    switch (op.kind) {
    case Kind::kGift:
        op.gift = beyond ? 16 : Pick(rng, {1, 12, 14, 16});
        op.amount = beyond ? 99999 : Pick<std::int64_t>(rng, {1, 11, 38, 99});
        break;
    case Kind::kGroupGift: op.gift = Pick(rng, {1, 2, 6, 7, 10}); break;  // the window's list
    case Kind::kRoomGift: op.gift = Pick(rng, {401, 402, 403, 404}); break;
    case Kind::kWorldGift: op.gift = Pick(rng, {1, 3, 12, 14}); break;
    case Kind::kCheque: op.amount = beyond ? 5000 : Between(rng, 100, 5000); break;
    case Kind::kDeposit:
        op.amount = beyond ? 100000000 : Between(rng, 1, 5000000);
        op.wrongPassword = rng() % 10 == 0;
        break;
    case Kind::kWithdrawal:
        op.amount = beyond ? own.bank + Between(rng, 1, 1000) : Between(rng, 1, own.bank / 4 + 1);
        break;
    case Kind::kExchange: op.amount = beyond ? own.points + 1 : Between(rng, 1, own.points / 3 + 1); break;
    case Kind::kCount: break;
    }
    return op;
}

// What the test expects the client and the reference server to do with each
// operation, and what accepted ones move.
struct Ledger {
    std::array<Money, kClients> money;
    std::int64_t takings = 0;
    std::map<int, std::int64_t> prices;

    // Coins the sender pays when the server accepts `op`.
    std::int64_t Cost(const Op& op) const {
        switch (op.kind) {
        case Kind::kGift: return prices.at(op.gift) * op.amount;
        case Kind::kGroupGift: return prices.at(op.gift) * (kClients - 1);
        case Kind::kRoomGift: return prices.at(op.gift);
        case Kind::kWorldGift: return prices.at(op.gift) + kWorldFee;
        case Kind::kCheque: return op.amount * kChequeUnit;
        case Kind::kDeposit: return op.amount;
        default: return 0;
        }
    }

    // The outcome whatever order the server takes the round's operations in;
    // `incoming`: the most coins other operations of the round can bring the sender.
    Outcome Judge(const Op& op, std::int64_t incoming) const {
        const Money& own = money[op.from];
        switch (op.kind) {
        case Kind::kGift:
        case Kind::kGroupGift:
        case Kind::kRoomGift:
            if (own.coins <= 10) return kRefusedByClient;
            break;
        case Kind::kWorldGift:
            if (own.coins <= 999999) return kRefusedByClient;
            break;
        case Kind::kDeposit:
            if (op.wrongPassword) return kRefusedByServer;
            break;
        case Kind::kWithdrawal: return op.amount <= own.bank ? kDone : kRefusedByServer;
        case Kind::kExchange: return op.amount <= own.points ? kDone : kRefusedByClient;
        default: break;
        }
        const std::int64_t cost = Cost(op);
        return cost <= own.coins ? kDone : cost > own.coins + incoming ? kRefusedByServer : kUnsure;
    }

    void Apply(const Op& op) {
        Money &from = money[op.from], &to = money[op.to];
        const std::int64_t cost = Cost(op);
        switch (op.kind) {
        case Kind::kGift: to.points += op.amount; break;
        case Kind::kGroupGift:
            for (std::size_t i = 0; i < kClients; ++i)
                if (i != op.from) money[i].points += 1;
            break;
        case Kind::kWorldGift: to.points += 1; break;
        case Kind::kCheque:
            to.coins += cost;
            to.points += op.amount;
            break;
        case Kind::kDeposit: from.bank += cost; break;
        case Kind::kWithdrawal:
            from.bank -= op.amount;
            from.coins += op.amount;
            break;
        case Kind::kExchange:
            from.points -= op.amount;
            from.coins += op.amount * kCoinsPerPoint;
            takings -= op.amount * kCoinsPerPoint;
            break;
        default: break;
        }
        from.coins -= cost;
        if (op.kind != Kind::kCheque && op.kind != Kind::kDeposit) takings += cost;
    }
};

struct LedgerE2E : BankServerFixture {
    LedgerE2E() : BankServerFixture(kAccounts) {}

    // Sends `op` through the windows a user would use.
    void Perform(Client& c, const Op& op) {
        const std::uint32_t target = kFirstId + std::uint32_t(op.to);
        CRoomBank& bank = c.room().bank();
        CGiftSender& sender = c.room().gifts().sender();
        CWndGift& panel = c.room().gifts().panel();
        switch (op.kind) {
        case Kind::kGift:
            panel.ChooseRecipient(target);
            panel.countText = Number(op.amount);
            panel.OnGiftClicked(op.gift);
            break;
        case Kind::kGroupGift: {
            WndMultiUserGift window(sender);
            window.giftId = op.gift;
            window.recipientClass = kVipClass;
            window.OnSend();
            break;
        }
        case Kind::kRoomGift: panel.OnGiftClicked(op.gift); break;
        case Kind::kWorldGift: {
            CWndSendGlobalGift window(sender, c.dialogs);
            window.giftId = op.gift;
            window.platform = 0;
            window.recipientText = Number(target);
            window.OnSend();
            break;
        }
        case Kind::kCheque:
            bank.OpenCheque(target, ToCodePage(Utf8ToWide(kNames[op.to])));
            bank.cheque().amount = Number(op.amount);
            bank.cheque().Send();
            break;
        case Kind::kDeposit:
        case Kind::kWithdrawal:
            bank.deposit().password = op.wrongPassword ? u"000000" : u"480957";
            bank.deposit().amount = Number(op.kind == Kind::kDeposit ? op.amount : -op.amount);
            bank.deposit().Confirm();
            break;
        case Kind::kExchange:
            bank.OnPointExchangeButton();
            bank.pointExchange().points = Number(op.amount);
            bank.pointExchange().Confirm();
            break;
        case Kind::kCount: break;
        }
    }

    static Money Own(Client& c) {
        const RoomUser& own = c.room().users().Own();
        return {own.coins, own.bankBalance, own.points};
    }
};

TEST_F(LedgerE2E, ThousandOperationsAtOnceKeepTheBooks) {
    ASSERT_NE(server.roomPort(0), 0);
    std::vector<std::unique_ptr<Client>> clients;
    for (std::size_t i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<Client>(loop, kFirstId + std::uint32_t(i), kPasswords[i],
                                                   kNames[i]));
    for (auto& c : clients) {
        Enter(*c, c->app->roomEntryUser.userId);
        c->room().gifts().LoadCatalogue(ProgramDir() / "items");
        c->room().gifts().Stop();  // no effect players in this test
    }
    ASSERT_TRUE(loop.RunUntil([&] {
        for (auto& c : clients)
            for (std::size_t i = 0; i < kClients; ++i)
                if (!c->Lists(kFirstId + std::uint32_t(i))) return false;
        return true;
    }));

    const Books opening = ReadBooks(server);
    Ledger ledger;
    for (std::size_t i = 0; i < kClients; ++i) {
        ASSERT_EQ(opening.accounts.count(kFirstId + std::uint32_t(i)), 1u);
        ledger.money[i] = opening.accounts.at(kFirstId + std::uint32_t(i));
        ASSERT_EQ(Own(*clients[i]), ledger.money[i]);
    }
    for (const auto& [id, gift] : clients[0]->room().gifts().catalogue().Gifts()) ledger.prices[id] = gift.price;
    ASSERT_FALSE(ledger.prices.empty()) << "the deployment's catalogue";

    std::mt19937 rng(20261213);
    std::array<std::array<int, 3>, kKinds> tally{};
    for (std::size_t done = 0; done < kOperations; done += kClients) {
        // A round: every client one operation, all in flight at once. Plans whose
        // outcome would depend on the server's order of the clients are drawn again.
        std::array<Op, kClients> round;
        std::array<Outcome, kClients> outcome;
        bool sure = false;
        while (!sure) {
            for (std::size_t i = 0; i < kClients; ++i) round[i] = RandomOp(rng, i, ledger.money[i]);
            sure = true;
            for (std::size_t i = 0; i < kClients; ++i) {
                std::int64_t incoming = 0;
                for (const Op& other : round)
                    if (other.kind == Kind::kCheque && other.to == i) incoming += ledger.Cost(other);
                outcome[i] = ledger.Judge(round[i], incoming);
                sure = sure && outcome[i] != kUnsure;
            }
        }
        for (std::size_t i = 0; i < kClients; ++i) {
            Perform(*clients[i], round[i]);
            ++tally[std::size_t(round[i].kind)][outcome[i]];
            if (outcome[i] == kDone) ledger.Apply(round[i]);
        }
        const bool settled = loop.RunUntil([&] {
            for (std::size_t i = 0; i < kClients; ++i)
                if (!(Own(*clients[i]) == ledger.money[i])) return false;
            return true;
        });
        if (!settled) {
            for (std::size_t i = 0; i < kClients; ++i)
                if (!(Own(*clients[i]) == ledger.money[i]))
                    ADD_FAILURE() << "after operation " << done + kClients << ", client " << i << " ("
                                  << kKindNames[std::size_t(round[i].kind)] << ", outcome "
                                  << outcome[i] << ") holds " << Own(*clients[i])
                                  << ", the ledger says " << ledger.money[i];
            return;
        }
    }
    for (std::size_t k = 0; k < kKinds; ++k) {
        std::cout << kKindNames[k] << ": " << tally[k][kDone] << " done, " << tally[k][kRefusedByServer]
                  << " refused by the server, " << tally[k][kRefusedByClient] << " by the client\n";
        EXPECT_GT(tally[k][kDone], 0) << kKindNames[k];
    }
    for (Kind k : {Kind::kGift, Kind::kCheque, Kind::kDeposit, Kind::kWithdrawal})
        EXPECT_GT(tally[std::size_t(k)][kRefusedByServer], 0) << kKindNames[std::size_t(k)];

    // The server's books: nothing made or lost, each account as the ledger and its client say.
    const Books closing = ReadBooks(server);
    EXPECT_EQ(closing.Total(), opening.Total());
    EXPECT_EQ(closing.takings - opening.takings, ledger.takings);
    for (std::size_t i = 0; i < kClients; ++i) {
        const std::uint32_t id = kFirstId + std::uint32_t(i);
        EXPECT_EQ(closing.accounts.at(id), ledger.money[i]) << id;
        EXPECT_EQ(Own(*clients[i]), closing.accounts.at(id)) << id;
    }
    // The refused gifts were told in the room.
    EXPECT_TRUE(std::any_of(clients.begin(), clients.end(),
                            [](auto& c) { return c->HasLine(u"余额不足,不能赠送礼物!"); }));

    // The next login reports the same balances.
    Client& first = *clients[0];
    loop.Send(first.frame().Window(), UM_LEAVE_ROOM, 0, 0);
    const CurrentUser& next = LogIn(u"10101", u"ledger01");
    EXPECT_EQ(next.userId, kFirstId);
    EXPECT_EQ((Money{next.coins, next.bankBalance, next.points}), closing.accounts.at(kFirstId));
}

}  // namespace
}  // namespace zv::testing
