# The figure comparisons of the suite, run once more on a machine whose language writes a decimal comma and on one set
# to C: the figures a teacher reads, the files the program writes and reads back, must not follow the machine's
# language. Each family compared over the figure seeds runs here on the first seed only, which keeps the added time
# small; the families and their programs are those of tests/support/ComparedOutputs.cpp. The locales come from
# scripts/install-deps; a run on a machine without its locale fails rather than run under C.
#   talliard_locale_figures(<test program> <gtest filter>)
set(TALLIARD_FIGURE_LOCALES de_DE.UTF-8 C)
function(talliard_locale_figures target filter)
    foreach(locale IN LISTS TALLIARD_FIGURE_LOCALES)
        set(name "LocaleFigures.${locale}.${target}")
        add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> "--gtest_filter=${filter}")
        # Each run writes what it renders apart, so that it meets no file of the run beside it.
        set(environment "QT_QPA_PLATFORM=offscreen" "TALLIARD_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
            "TALLIARD_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output/locale-${locale}" "LC_ALL=${locale}"
            "TALLIARD_TEST_LOCALE=${locale}"
            ${TALLIARD_SANITIZE_ENVIRONMENT})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${TALLIARD_TEST_TIMEOUT} ENVIRONMENT "${environment}")
    endforeach()
endfunction()
