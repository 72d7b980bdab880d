#pragma once

#include <optional>
#include <string>
#include <vector>

namespace archiver {

// One parsed command line of the archiver:
//   e "<archive>" -p<password> -aoa -hide -o"<folder>" -ir!"<pattern>"
//   a -tzip "<archive>" -p<password> -hide "<file>" -mx=<level> -mfb=<n>
//   t "<archive>" -p<password>
struct ArchiveCommand {
    enum class Kind { Extract, Add, Test };
    Kind kind = Kind::Extract;
    std::string archive;
    std::string password;
    std::string outputFolder;           // extract: where the entries go
    std::vector<std::string> patterns;  // extract: names of the entries to take
    std::vector<std::string> files;     // add: files to put into the archive under their own names
    int level = 5;                      // add: compression level 0 (stored) to 9
};

// Splits a command line into its tokens: blanks separate them, double quotes group and are removed.
std::vector<std::string> tokenizeCommand(const std::string& line);

// Parses a command line; nullopt with the reason in `error` when it is not a command the archiver knows.
std::optional<ArchiveCommand> parseCommand(const std::string& line, std::string& error);

}  // namespace archiver
