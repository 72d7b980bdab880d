#pragma once

#include <QString>

namespace accounts {

// A class the login screen reads without entering it (its archive checked, its password, secret question or contact
// sheet read): at the end of the scope the store lets go of every document of the class, those its class document
// drew in with it too, unless the open class context holds the class by then (the login entered it). Without that
// each refused login kept the class's documents until the store was full. A document whose last save did not
// complete stays for the exit's rescue copy.
class ClassReadInPassing {
public:
    explicit ClassReadInPassing(QString archive);
    ~ClassReadInPassing();
    ClassReadInPassing(const ClassReadInPassing&) = delete;
    ClassReadInPassing& operator=(const ClassReadInPassing&) = delete;

private:
    QString m_archive;
};

}  // namespace accounts
