#pragma once
// Clients of the bank against the reference servers: entering the room,
// waiting for the server's balances, and logging in again to read what the
// login server reports.
#include <gtest/gtest.h>

#include <string>

#include "app/wnd_login.h"
#include "tests/room_window/room_client.h"
#include "tests/room_window/room_parts.h"

namespace zv::testing {

struct BankServerFixture : AppFixture {
    // `extraAccounts`: accounts.txt lines beside the sample accounts.
    explicit BankServerFixture(const std::string& extraAccounts = {})
        : server{"normal", "0.0.1.20", {}, R"("room_sim_interval": 0)", extraAccounts} {}

    DevServer server;

    // Enters the room and waits until it lists `also` too.
    void Enter(Client& c, std::uint32_t also) {
        ASSERT_TRUE(c.ClickRoom(server));
        ASSERT_TRUE(loop.RunUntil([&] { return c.room().State().joined && c.Lists(also); }));
    }
    // Runs until the next balances event of `c` and returns the own record then.
    const RoomUser& NextBalances(Client& c) {
        unsigned heard = 0;
        auto& hook = c.room().bank().onBalances;
        auto before = hook;
        hook = [&, before](const OwnBalances& b) {
            ++heard;
            before(b);
        };
        EXPECT_TRUE(loop.RunUntil([&] { return heard > 0; }));
        hook = before;
        return c.room().users().Own();
    }
    // Logs in as `id` with the real login window and returns what the login server reported.
    const CurrentUser& LogIn(const std::u16string& id, const std::u16string& password) {
        AllServers(server.loginPort());
        Start();
        TypeAccount(id, password);
        Command(IDC_LOGIN_LOGIN);
        EXPECT_TRUE(loop.RunUntil([&] { return !login().loggingIn(); }, 10000));
        return app->currentUser;
    }
};

}  // namespace zv::testing
