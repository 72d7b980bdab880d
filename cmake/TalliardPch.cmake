# Precompiled headers: the Qt and standard headers most files include, compiled once per build and reused by the
# libraries (talliard_pch) and, with the test framework's headers, by the test programs (talliard_test_pch).
#
# GCC takes a precompiled header only where every macro defined when it was made is defined alike, so the two
# owners define no more than all their users do: QT_CORE_LIB and QT_NO_DEBUG (and GTEST_HAS_PTHREAD for tests).
# The Gui and Widgets headers come in through the include paths alone, and no header listed here tests the
# QT_<MODULE>_LIB macros the users add.
# Off by default: in a trial GCC 12 crashed on some compiles against the precompiled header (a segmentation fault or
# an internal error in lazy_hex_fp_value) that the same command got through when run again.
option(TALLIARD_PCH "Precompile the common Qt and standard headers" OFF)

set(TALLIARD_PCH_HEADERS
    <algorithm> <any> <array> <functional> <map> <memory> <optional> <set> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QPointer> <QString>
    <QStringList> <QTimer> <QWidget>)

function(talliard_pch_owner name)
    # Written only when it changes, so that configuring again does not rebuild the owner.
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp
         CONTENT "// Only here to make the precompiled header.\n")
    add_library(${name} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
    target_include_directories(${name} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

if(TALLIARD_PCH)
    # The compiler cache takes files compiled with a precompiled header only with this sloppiness, and sees the
    # header's use only where the preprocessed text names it. GCC's .gch differs from one compile to the next, so
    # a clean build hits the cache only because the .gch itself comes from it. The include_file_mtime and
    # include_file_ctime sloppiness are not needed: ninja starts a user only after its .gch is written, which the
    # cache does not count as too new.
    if(CCACHE_PROGRAM)
        list(FIND CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM} at)
        list(INSERT CMAKE_CXX_COMPILER_LAUNCHER ${at} CCACHE_SLOPPINESS=pch_defines,time_macros)
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
    endif()
    talliard_pch_owner(talliard_pch)
    target_precompile_headers(talliard_pch PRIVATE ${TALLIARD_PCH_HEADERS})
    talliard_pch_owner(talliard_test_pch GTest::gtest GTest::gmock)
    target_precompile_headers(talliard_test_pch PRIVATE ${TALLIARD_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# Lets a target use one of the precompiled headers.
function(talliard_use_pch target owner)
    if(TALLIARD_PCH)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()
