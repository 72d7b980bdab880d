#pragma once

#include <QImage>
#include <QString>

#include <map>

// The pictures of the moral sheets, by the file names the sheets and the questionnaire wording ask for: the
// per-pupil sheet's title, the class analysis's three comment marks and two chart legends, and one picture per pair
// of understanding and action codes the questionnaire's points can give.
std::map<QString, QImage> moralPictures();
