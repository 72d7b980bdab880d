include(${CMAKE_CURRENT_LIST_DIR}/TalliardPch.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalliardUnity.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalliardMoc.cmake)

# One static library per source folder: every .cpp and .h of the folder, nothing below it.
#   talliard_library(<name> [DEPS <targets>...])
function(talliard_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(cpps)
        add_library(${name} STATIC ${headers})
        talliard_unity_sources(${name} ${cpps})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        talliard_use_pch(${name} talliard_pch)
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# The time limit of every single test, in seconds, so a hang fails instead of eating the CI's time. Most tests
# take a few seconds; those that convert through LibreOffice take up to a minute on a loaded machine. The
# sanitizers' checks slow everything down by a few times.
if(TALLIARD_SANITIZE)
    set(TALLIARD_TEST_TIMEOUT 900)
else()
    set(TALLIARD_TEST_TIMEOUT 300)
endif()

# One test program per test folder, linked with the shared test main (offscreen QApplication).
#   talliard_tests(<name> DEPS <targets>...)
function(talliard_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${headers})
    talliard_unity_sources(${name} ${cpps})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
    talliard_use_pch(${name} talliard_test_pch)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
    # The discovery hands its properties on as a flat list, which splits an environment of two variables; a
    # script that ctest runs after it sets the environment and the time limit on the tests it found.
    set(environment "QT_QPA_PLATFORM=offscreen" "TALLIARD_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        ${TALLIARD_SANITIZE_ENVIRONMENT})
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE ${script}
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES TIMEOUT ${TALLIARD_TEST_TIMEOUT}\n"
        "      ENVIRONMENT [==[${environment}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

#   talliard_benchmark(<name> <source> DEPS <targets>...)
function(talliard_benchmark name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
