// The library holds the program's compiled-in resources (dialog templates and pictures); see CMakeLists.txt.
