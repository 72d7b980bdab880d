#pragma once

#include "tests/renovo/RenovoTree.h"

#include <QFile>

namespace tests {

// What the installation holds before version 6: a help page and a library folder.
inline void prepareForVersionSix(const RenovoTree& tree) {
    tree.write(u"help/index.html"_qs, "<html>ヘルプ</html>");
    tree.write(u"lib/keep.txt"_qs, "kept");
}

// Version 6 of five files: the program itself (the stand-in again unless another is given, made executable), a new
// library, the masters in the data folder (large enough to arrive in many blocks), the help page and a new file.
inline RenovoTree::Sections versionSix(const QByteArray& program = RenovoTree::standInProgram()) {
    return {{6,
             {{u"./talliard"_qs, program, u"0755"_qs},
              {u"./lib/libextra.so"_qs, "a new library", u"0644"_qs},
              {u"[Data]/BaseXML.zip"_qs, QByteArray(300 * 1024, 'm')},
              {u"./help/index.html"_qs, "<html>新しいヘルプ</html>"},
              {u"./tools.txt"_qs, "a new tool"}}}};
}

// How many of the first three files of version 6 are in place yet.
inline int replacedSoFar(const RenovoTree& tree) {
    return static_cast<int>(tree.snapshot().at(u"talliard"_qs).mode == 0755) +
           static_cast<int>(QFile::exists(tree.file(u"lib/libextra.so"_qs))) +
           static_cast<int>(tree.read(u"Data_Talliard2019/BaseXML.zip"_qs) != "the masters");
}

}  // namespace tests
