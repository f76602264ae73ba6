// The sound tests' program: every test talks to one sound server.
#include <gtest/gtest.h>

#include "tests/media_audio/sound_server.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new zv::testing::SoundServerEnvironment);
    return RUN_ALL_TESTS();
}
