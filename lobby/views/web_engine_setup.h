#pragma once
// What the web engine needs before the QApplication exists: shared GL
// contexts, no sandbox when the program runs as root (the engine refuses to
// start otherwise), and a script engine that keeps its heap small.
namespace zv {

void PrepareWebEngine();

}  // namespace zv
