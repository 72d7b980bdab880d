/*
 * Runs the signing tool on the arguments after the program name, prints the collected texts in the
 * local encoding and returns its result.
 */
#include "renovo/sign/RenovoSign.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString output;
    QString errors;
    const int result = renovo::RunRenovoSign(application.arguments().mid(1), output, errors);
    std::fputs(output.toLocal8Bit().constData(), stdout);
    std::fputs(errors.toLocal8Bit().constData(), stderr);
    return result;
}
