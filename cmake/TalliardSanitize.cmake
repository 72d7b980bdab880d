# `make test SANITIZE=1`: AddressSanitizer and UndefinedBehaviorSanitizer over the program and its tests, in a
# build folder of their own. Any finding ends the process, so a test that triggers one fails. The flags go into
# the compiler's own flags, so the precompiled headers are made with them too.
option(TALLIARD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TALLIARD_SANITIZE)
    set(sanitizers "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
    string(APPEND CMAKE_C_FLAGS " ${sanitizers}")
    # GCC's may-be-uninitialised analysis sees the sanitizers' instrumentation, not the code, and reports an
    # std::optional<QString> of a test fixture as read uninitialised; the sanitizers check the real reads at run time.
    string(APPEND CMAKE_CXX_FLAGS " ${sanitizers} -Wno-maybe-uninitialized")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=address,undefined")
    # What the tests run with: the leaks of the libraries below the program (fonts, the platform plugin) are
    # theirs, so they are left out by name.
    set(TALLIARD_SANITIZE_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
        # The sanitizer's dlopen stands in for the caller's, so the run path of a test program no longer finds the
        # archiver library loaded by name; the library path does.
        "LD_LIBRARY_PATH=${CMAKE_BINARY_DIR}/bin")
endif()
