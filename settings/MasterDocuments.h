#pragma once

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The master cursor of an apply walks the documents of the master archive ("BaseXML.zip").

// Closes the cursor and opens it on another document of the master archive.
void MoveMasterTo(store::XmlTableCursor& master, const QString& xml);

// Children of a unit element (単元情報) of the unit master, by position.
enum MasterUnitChild {
    kMUnitCode = 0,
    kMSubject = 1,
    kMThreeTerm = 2,
    kMTwoTerm = 3,
    kMTestCode = 4,
    kMSubTest = 5,
    kMName = 6,
    kMPrint = 7,
    kMCount = 8,
    kMOrder = 9,
    kMImageCommon = 10,
    kMImage3A = 11,  // pictures A-C of a three-level class
    kMImage5A = 14,  // pictures A-E of a five-level class
    kMWeight = 19,
    kMThreshold3A = 20,  // A, B
    kMThreshold5A = 22,  // A-D
    kMasterUnitChildren = 26,
};

// Children of a viewpoint element (単元観点評価) of the viewpoint master, by position.
enum MasterViewpointChild {
    kMVUnitCode = 0,
    kMVCode = 1,
    kMVSubject = 2,
    kMVBack = 3,
    kMVRank = 4,
    kMVThreshold3A = 5,
    kMVThreshold5A = 7,
    kMVFullMarks = 11,
    kMVExpected = 12,
    kMVName = 13,
    kMVColor = 14,
};

// The per-grade masters; throw store::CExceptionAppDb for a grade outside 1 to 6.
QString UnitMasterName(int grade);
QString UnitViewpointMasterName(int grade);
QString UnitSentenceMasterName(int grade);

}  // namespace settings
