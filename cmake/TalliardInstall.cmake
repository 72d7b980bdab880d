# What the program needs beside itself, installed into one program folder (`cmake --install build --prefix DIR`):
# the program's files of the manifest (cmake/TalliardProgramFiles.cmake: the program, the spreadsheet builder, the
# archiver it loads by name, config.ini), the take-out's launcher, the archives a new data folder starts with, and
# the updater and shortcut maker. An installation is laid over an older one: a config.ini already there is the user's
# and stays as it is, and the data folder (Data_Talliard2019, made by the program beside itself) is never touched.
# The program finds the spreadsheet builder beside itself ($ORIGIN); the archiver is loaded by its full path.
set_target_properties(talliard PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(talliard-archiver gridloom PROPERTIES INSTALL_RPATH "")
install(TARGETS ${TALLIARD_PROGRAM_TARGETS} ${TALLIARD_TAKEOUT_LAUNCHER} RUNTIME DESTINATION . LIBRARY DESTINATION .)
# The updater with the maker's public key it checks the version list with, and the shortcut maker with the program's
# icon its shortcut shows. Master is built, not installed: it lies one level above a program folder named
# "Talliard2019".
install(TARGETS renovo linkforge RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/resources/update.pub DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/102.png DESTINATION . RENAME talliard.png)
install(FILES ${TALLIARD_SHIPPED_ARCHIVE_FILES} DESTINATION shipped)
install(FILES ${TALLIARD_STUFF_FILES} DESTINATION Image/Stuff)
install(FILES ${TALLIARD_MORAL_FILES} DESTINATION Image/Moral)
# The manifest's settings file.
install(CODE "set(TALLIARD_CONFIG_SOURCE \"${PROJECT_SOURCE_DIR}/resources/${TALLIARD_PROGRAM_SETTINGS}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallConfigIni.cmake)
