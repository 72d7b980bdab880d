# Qt's meta-object compiler runs only for the libraries that declare they need it. With AUTOMOC on a target, CMake
# adds a generator step that every one of the target's compiles waits for, and that step waits in turn for every
# library the target links to be archived: the whole build then goes up the levels one at a time. So AUTOMOC and
# AUTOUIC (no .ui file exists) are off, a library whose headers hold Q_OBJECT says so with talliard_moc, and its
# generator waits for nothing but moc (AUTOGEN_ORIGIN_DEPENDS off: no header the generator reads is made by the
# build). A file that gains Q_OBJECT, Q_GADGET or Q_NAMESPACE in a target without moc fails the configuration with
# its name, instead of the link failing later on a missing meta-object.
set(CMAKE_AUTOMOC OFF)
set(CMAKE_AUTOUIC OFF)

#   talliard_moc(<target>)
function(talliard_moc target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
endfunction()

# The declaration itself, as moc reads it: at the start of a line, so that a comment naming it is no declaration.
set(TALLIARD_MOC_PATTERN "^[ \t]*(Q_OBJECT|Q_GADGET|Q_GADGET_EXPORT|Q_NAMESPACE|Q_NAMESPACE_EXPORT)([ \t(]|$)")

function(talliard_targets_below directory result)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        talliard_targets_below(${folder} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(talliard_check_moc)
    talliard_targets_below(${PROJECT_SOURCE_DIR} targets)
    set(offenders "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            continue()
        endif()
        get_target_property(folder ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "\\.(h|hpp|cpp)$")
                continue()
            endif()
            if(NOT IS_ABSOLUTE ${source})
                set(source ${folder}/${source})
            endif()
            cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
            if(generated OR NOT EXISTS ${source})
                continue()
            endif()
            file(STRINGS ${source} declared REGEX "${TALLIARD_MOC_PATTERN}" LIMIT_COUNT 1)
            if(declared)
                file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${source})
                list(APPEND offenders "  ${shown} (target ${target})")
            endif()
        endforeach()
    endforeach()
    if(offenders)
        list(REMOVE_DUPLICATES offenders)
        list(JOIN offenders "\n" listed)
        message(FATAL_ERROR "These files need Qt's moc, which their target does not run:\n${listed}\n"
                            "Declare talliard_moc(<target>) beside the target, or drop the macro.")
    endif()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL talliard_check_moc)
