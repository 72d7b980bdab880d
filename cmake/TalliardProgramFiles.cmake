# The manifest of a program folder: the files beside which the program starts and runs on any computer. The
# installation puts them there (cmake/TalliardInstall.cmake), and the take-out copies them into its folder on a
# stick or a network folder (platform/fs/ProgramFiles.h hands the same list to the program). The program loads the
# spreadsheet builder at its start (found beside it, $ORIGIN) and the archiver by its path; config.ini holds the
# settings, the archives' password among them. The take-out's launcher is installed beside them and copied beside
# the take-out folder, where the teacher starts the copy with it.
set(TALLIARD_PROGRAM_TARGETS talliard gridloom talliard-archiver)
set(TALLIARD_PROGRAM_SETTINGS config.ini)
set(TALLIARD_TAKEOUT_LAUNCHER outside)

# The names the targets' files have in the program folder, for the program: "talliard,libgridloom.so,…".
function(talliard_program_file_names out)
    set(names)
    foreach(target ${TALLIARD_PROGRAM_TARGETS})
        list(APPEND names "$<TARGET_FILE_NAME:${target}>")
    endforeach()
    list(APPEND names ${TALLIARD_PROGRAM_SETTINGS})
    list(JOIN names "," joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()
