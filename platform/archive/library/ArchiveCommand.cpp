/*
 * Parses the text command handed to the archiver into a structure with the operation, archive,
 * switches and files. The line is first split into tokens, then the switches are sorted from the
 * operands, and last the set is checked against what the operation needs. A failure gives nullopt
 * and a reason in error, which is left untouched on success.
 */
#include "ArchiveCommand.h"

#include <charconv>

namespace archiver {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool parseLevel(const std::string& text, int& level) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one digit's worth of number: 5x stops early, an empty text has no
    // number, and -1 or 10 is out of range. The level keeps its former value on failure.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 9) {
        return false;
    }
    level = value;
    return true;
}

}  // namespace

std::vector<std::string> tokenizeCommand(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    bool inQuotes = false;
    bool inToken = false;
    for (const char c : line) {
        // Quotes may open and close inside a token and are dropped, so -p"a b" becomes the single
        // token -pa b. Marking the token as begun lets "" yield an empty token instead of
        // vanishing. A quote left open runs to the end of the line.
        if (c == '"') {
            inQuotes = !inQuotes;
            inToken = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (inToken) {
                tokens.push_back(current);
                current.clear();
                inToken = false;
            }
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken) {
        tokens.push_back(current);
    }
    return tokens;
}

std::optional<ArchiveCommand> parseCommand(const std::string& line, std::string& error) {
    const std::vector<std::string> tokens = tokenizeCommand(line);
    if (tokens.empty()) {
        error = "empty command";
        return std::nullopt;
    }
    ArchiveCommand command;
    if (tokens[0] == "e") {
        command.kind = ArchiveCommand::Kind::Extract;
    } else if (tokens[0] == "a") {
        command.kind = ArchiveCommand::Kind::Add;
    } else if (tokens[0] == "t") {
        command.kind = ArchiveCommand::Kind::Test;
    } else {
        error = "unknown command " + tokens[0];
        return std::nullopt;
    }
    std::vector<std::string> operands;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Text without a leading dash, an empty token and a lone dash count as operands.
        if (t.size() < 2 || t[0] != '-') {
            operands.push_back(t);
        } else if (startsWith(t, "-p")) {
            command.password = t.substr(2);
        } else if (startsWith(t, "-o") && command.kind == ArchiveCommand::Kind::Extract) {
            command.outputFolder = t.substr(2);
        } else if (startsWith(t, "-ir!") && command.kind == ArchiveCommand::Kind::Extract) {
            // Patterns add up when the switch is repeated, whereas a repeated -p or -o replaces
            // the earlier value.
            command.patterns.push_back(t.substr(4));
        } else if (startsWith(t, "-mx=") && command.kind == ArchiveCommand::Kind::Add) {
            if (!parseLevel(t.substr(4), command.level)) {
                error = "bad switch " + t;
                return std::nullopt;
            }
        } else if (t == "-tzip" || t == "-hide" || t == "-aoa" || startsWith(t, "-mfb=")) {
            // The output is always zip, nothing is shown, extraction always overwrites, and the word size
            // is the compressor's own.
        } else {
            error = "unknown switch " + t;
            return std::nullopt;
        }
    }
    if (operands.empty()) {
        error = "no archive given";
        return std::nullopt;
    }
    // The first operand is the archive wherever the switches stand: in a "x.zip" -p -hide "d/f"
    // the archive is x.zip and d/f is the file to add.
    command.archive = operands[0];
    command.files.assign(operands.begin() + 1, operands.end());
    if (command.kind == ArchiveCommand::Kind::Extract) {
        // Entries to extract come through -ir! alone, so a second operand is refused rather than
        // ignored.
        if (command.outputFolder.empty() || command.patterns.empty() || !command.files.empty()) {
            error = "extract needs one archive, -o and -ir!";
            return std::nullopt;
        }
    } else if (command.kind == ArchiveCommand::Kind::Test) {
        if (!command.files.empty()) {
            error = "test needs one archive";
            return std::nullopt;
        }
    } else if (command.files.empty()) {
        error = "add needs a file";
        return std::nullopt;
    }
    return command;
}

}  // namespace archiver
