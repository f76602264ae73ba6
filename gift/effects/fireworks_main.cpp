// fireworks FW_Flag 1: fireworks over the room for a few seconds.
#include "gift/effects/effect_player.h"

int main(int argc, char** argv) { return zv::RunEffectPlayer(zv::PlayerKind::kFireworks, argc, argv); }
