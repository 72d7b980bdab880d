# Run by `cmake --install`: puts the shipped config.ini into the program folder unless one is there already.
get_filename_component(name "${TALLIARD_CONFIG_SOURCE}" NAME)
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${name}")
if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    message(STATUS "Kept: ${target}")
else()
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE FILE FILES "${TALLIARD_CONFIG_SOURCE}")
endif()
