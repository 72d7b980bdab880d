# Unity build: a target's sources are compiled in batches, each batch one translation unit that includes a few of
# them, so the Qt and standard headers are parsed once per batch instead of once per file. `make test` builds this
# way; a developer who edits and rebuilds one file at a time may turn it off (-DTALLIARD_UNITY=OFF) for quicker
# incremental builds.
#
# CMake's own unity build writes absolute paths into its batch files, so the shared compiler cache would miss
# between checkouts; these batches include their sources relative to the checkout, found through the include
# path, and hold the same files in every checkout (the sources sorted by name), so they hit the cache alike.
option(TALLIARD_UNITY "Compile each target's sources in batches" ON)
set(TALLIARD_UNITY_BATCH 8 CACHE STRING "How many sources one batch of the unity build holds")

# Adds the .cpp files to the target, in batches when the unity build is on. Every file stays in the target (marked
# as not compiled by itself), so it is shown, watched by Qt's code generators and rebuilt with its batch.
#   talliard_unity_sources(<target> <cpp>...)
function(talliard_unity_sources target)
    set(cpps ${ARGN})
    list(LENGTH cpps count)
    if(NOT TALLIARD_UNITY OR count LESS 2)
        target_sources(${target} PRIVATE ${cpps})
        return()
    endif()
    list(SORT cpps)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
    set(batches "")
    set(content "")
    set(inBatch 0)
    set(index 0)
    foreach(cpp IN LISTS cpps)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${cpp})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR inBatch "${inBatch} + 1")
        if(inBatch EQUAL TALLIARD_UNITY_BATCH)
            file(CONFIGURE OUTPUT ${folder}/batch${index}.cpp CONTENT "${content}")
            list(APPEND batches ${folder}/batch${index}.cpp)
            math(EXPR index "${index} + 1")
            set(content "")
            set(inBatch 0)
        endif()
    endforeach()
    if(inBatch GREATER 0)
        file(CONFIGURE OUTPUT ${folder}/batch${index}.cpp CONTENT "${content}")
        list(APPEND batches ${folder}/batch${index}.cpp)
    endif()
    set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
    # GCC warns of a class that uses a type of an anonymous namespace only where the class is defined in an
    # included file, as every source of a batch is; compiled alone, the same source is not warned of.
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    target_sources(${target} PRIVATE ${batches} ${cpps})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
