// PlayFlash FILE|ADDRESS: a gift's full-screen effect for a few seconds.
#include "gift/effects/effect_player.h"

int main(int argc, char** argv) { return zv::RunEffectPlayer(zv::PlayerKind::kEffect, argc, argv); }
