#pragma once
// The program icon: the brand's blue tile with a white play sign, as the
// windows draw it. Written as one well-formed icon.ico holding every size and
// as the desktop's themed PNGs (icons/hicolor/<n>x<n>/apps/zorvik.png).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace zv::deploy {

QImage ProgramIcon(int size);
// One .ico file with a directory entry per image (each image at most 256 px).
QByteArray IconFile(const std::vector<QImage>& images);
// icon.ico and the themed PNGs below `programDir`; false on a write failure.
bool WriteProgramIcons(const QString& programDir);

}  // namespace zv::deploy
