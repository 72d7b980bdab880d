# The tests run under googletest: QtTest's own assertions (QVERIFY, QCOMPARE, the waiting QTRY_* and the like)
# report to QtTest's log and return, so under googletest nothing fails and a test whose wait never comes true
# passes. The configuration refuses them in the tests and the benchmarks.
function(talliard_refuse_qtest_assertions)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
         ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)
    set(names "Q(TRY_[A-Z_]+|VERIFY[A-Z0-9_]*|COMPARE[A-Z_]*|FAIL|SKIP|EXPECT_FAIL)")
    set(found "")
    foreach(file IN LISTS files)
        # The check runs at every configure: a plain pattern over the whole file first, the exact one (a name,
        # not part of a longer one, called) only where it hits.
        file(READ ${file} text)
        string(REGEX MATCH "Q(TRY_|VERIFY|COMPARE|FAIL|SKIP|EXPECT_FAIL)" near "${text}")
        if(NOT near)
            continue()
        endif()
        string(REGEX MATCH "(^|[^A-Za-z0-9_])${names}[ \t]*\\(" used "${text}")
        if(used)
            string(REGEX MATCH "${names}" used "${used}")
            file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
            list(APPEND found "${shown}: ${used}")
        endif()
    endforeach()
    if(found)
        list(JOIN found "\n  " listed)
        message(FATAL_ERROR "QtTest's own assertions fail nothing under googletest:\n  ${listed}\n"
                            "use EXPECT_TRUE(QTest::qWaitFor([&] { return ...; }, ms)) (or ASSERT_TRUE) instead, "
                            "and EXPECT_EQ/EXPECT_TRUE for what needs no wait")
    endif()
endfunction()
