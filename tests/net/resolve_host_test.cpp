// Server tables hold dotted addresses only: names are looked up once.
#include <gtest/gtest.h>

#include "net/resolve_host.h"

namespace zv {
namespace {

TEST(ResolveHost, DottedAddressesStayAndNamesBecomeTheirFirstAddress) {
    EXPECT_EQ(ResolveHost("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(ResolveHost("localhost"), "127.0.0.1");
    EXPECT_EQ(ResolveHost("no.such.host.invalid"), "0.0.0.0");
    EXPECT_EQ(ResolveHost(""), "0.0.0.0");
    EXPECT_FALSE(IsDottedAddress("1.2.3.4.5"));
    EXPECT_FALSE(IsDottedAddress("256.1.1.1"));
}

}  // namespace
}  // namespace zv
