#pragma once
// A file of JSON lines in the runtime's data folder (where the save files are), appended to
// one whole line per call, so a person can read what the game reports and a crash never leaves
// half a line behind in our buffers (each line is one write straight to the file). The file is
// opened on the first line. A file that cannot be opened or written gets one error line; its
// lines are then dropped and the game goes on. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

class JsonLinesFile {
public:
    // `fileName` is a plain name inside the data folder of the runtime current at construction.
    explicit JsonLinesFile(std::string fileName);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `line` holds no line break; one is added.
    void Append(std::string_view line);
    const std::filesystem::path& Path() const { return _path; }

private:
    void Report(const std::string& what, int error);

    std::filesystem::path _path;
    std::string _buffer;
    int _fd = -1;
    bool _openTried = false;
    bool _reported = false;
};
