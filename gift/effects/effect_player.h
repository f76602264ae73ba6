#pragma once
// The two effect players beside the client: `fireworks FW_Flag 1` and
// `PlayFlash <file or address>`. Both end by themselves; a missing, failed or
// undecodable effect ends the player quietly with status 0.
//
// Options for tests and measurements, after the arguments above:
//   --snapshot=FILE  save the frame in the middle of the show (over a dark backdrop)
//   --report         print "first-frame-ms=N" at the first frame and "peak-kb=N" at the end
namespace zv {

enum class PlayerKind { kFireworks, kEffect };

int RunEffectPlayer(PlayerKind kind, int argc, char** argv);

}  // namespace zv
