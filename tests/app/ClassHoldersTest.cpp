// The one place a class is closed: every holder registered while it lives forgets the class once, in the order they
// registered; one made or removed by another's forget is left as it is made.

#include "classcontext/ClassHolders.h"

#include <QStringList>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

using classcontext::ClassHolder;

TEST(ClassHolders, EachHolderForgetsOnceInTheOrderItRegistered) {
    const QStringList before = classcontext::ClassHolderNames();
    QStringList forgotten;
    std::optional<ClassHolder> first{std::in_place, u"first"_qs, [&] { forgotten << u"first"_qs; }};
    std::unique_ptr<ClassHolder> made;
    std::unique_ptr<ClassHolder> third;
    // The second removes the third and makes another while it forgets, as the frame makes its services anew.
    auto second = std::make_unique<ClassHolder>(u"second"_qs, [&] {
        forgotten << u"second"_qs;
        third.reset();
        if (!made) {
            made = std::make_unique<ClassHolder>(u"made"_qs, [&] { forgotten << u"made"_qs; });
        }
    });
    third = std::make_unique<ClassHolder>(u"third"_qs, [&] { forgotten << u"third"_qs; });
    EXPECT_EQ(classcontext::ClassHolderNames(), (before + QStringList{u"first"_qs, u"second"_qs, u"third"_qs}));

    classcontext::ForgetOpenClass();
    EXPECT_EQ(forgotten, (QStringList{u"first"_qs, u"second"_qs}))
        << "the third was removed before its turn, the made one came after the forgetting began";

    forgotten.clear();
    classcontext::ForgetOpenClass();
    EXPECT_EQ(forgotten, (QStringList{u"first"_qs, u"second"_qs, u"made"_qs}))
        << "the holder made last time forgets the next class";
    first.reset();
    second.reset();
    made.reset();
    EXPECT_EQ(classcontext::ClassHolderNames(), before) << "a holder gone is no longer asked";
}

}  // namespace
