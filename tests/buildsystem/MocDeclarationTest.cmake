# Configures the fixture with and without the moc declarations: without, the configuration fails and names each
# file that needs moc, and no other; with them, it succeeds.
#   cmake -DFIXTURE=<folder> -DWORK=<folder> -DTALLIARD_CMAKE=<folder> -P MocDeclarationTest.cmake
function(configure name declare result output)
    file(REMOVE_RECURSE ${WORK}/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK}/${name} -G Ninja -DDECLARE=${declare}
                            -DTALLIARD_CMAKE=${TALLIARD_CMAKE}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} ${status} PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

configure(undeclared OFF status output)
if(status EQUAL 0)
    message(FATAL_ERROR "The configuration passed with undeclared moc users:\n${output}")
endif()
foreach(named "sub/talking.h (target talking)" "gadget.cpp (target gadget)")
    string(FIND "${output}" "${named}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The failure does not name ${named}:\n${output}")
    endif()
endforeach()
string(FIND "${output}" "quiet" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "The failure names a file that only mentions the macro:\n${output}")
endif()

configure(declared ON status output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The configuration failed with every moc user declared:\n${output}")
endif()
