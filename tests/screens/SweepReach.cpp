/*
 * Gives the shards of the sweep and the test that checks them one shared source for the names of
 * the reach files and for the screens that stand outside the class.
 */
#include "tests/screens/SweepReach.h"

#include "tests/support/TestOutput.h"

namespace tests {

// Shards count from 0 and the files from 1, so shard 0 has sweep-reach-1.tsv.
QString SweepReachFile(int shard) {
    return testOutputFolder(kSweepSuite) + u"/sweep-reach-%1.tsv"_qs.arg(shard + 1);
}

const std::vector<OutsideTheClass>& ScreensOutsideTheClass() {
    static const std::vector<OutsideTheClass> screens = {
        {124, "the master-data page: its buttons show the screens swept below it"},
        {378, "the school-support page: its buttons show the screens swept below it"},
        {130, "the criteria popup beside an entry screen: it shows the unit's criteria and takes no entry"},
        {6000, "a software keyboard beside an entry screen: its keys type into the chosen cell, as the sweep types"},
        {8075, "a software keyboard beside an entry screen: its keys type into the chosen cell, as the sweep types"},
        {144, "the version popup of the main menu: it shows the program's version"},
        {385, "the year comparison of the login screen, before a class is open"},
    };
    return screens;
}

}  // namespace tests
