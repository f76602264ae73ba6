#pragma once
// What the web engine needs before the QApplication exists: shared GL
// contexts, and no sandbox when the program runs as root (the engine refuses
// to start otherwise).
namespace zv {

void PrepareWebEngine();

}  // namespace zv
