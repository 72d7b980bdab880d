#pragma once

#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"

namespace tests {

// An opened fixture class whose unit caches start and end each test empty: a test reads its own class's units, never
// what a test before it cached.
class FreshUnitCachesTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        subjectdata::ClearUnitDataCaches();
    }
    void TearDown() override {
        subjectdata::ClearUnitDataCaches();
        OpenClassTest::TearDown();
    }
};

}  // namespace tests
