// The library holds the program's compiled-in resources (dialog templates, pictures and voice clips); see CMakeLists.txt.
