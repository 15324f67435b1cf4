/*
 * Turns a scan of the content tree into one text, then either writes it to disk or compares it
 * with the file already there. Both routes go through GenerateGuidMap, so the check and the
 * written file can't disagree on format. Content errors don't stop either route: a faulty entry is
 * missing from the text and shows only in errorCount and the log.
 */
#include "engine/content/GuidMap.h"

#include <fstream>
#include <set>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentIndex.h"
#include "engine/log/Log.h"

namespace engine {

std::filesystem::path GuidMapFile(const std::filesystem::path& contentDir) { return contentDir / "Data" / "guids"; }

std::string GenerateGuidMap(const std::filesystem::path& contentDir, int* errorCount) {
    const ContentIndex index = ContentIndex::Scan(contentDir, errorCount);
    std::string text;
    for (const ContentEntry& entry : index.Entries()) text += entry.guid + entry.projectPath + "\n";
    return text;
}

namespace {
// A set forgets order, blank lines and a trailing "\r", so "a\r\nb" and "b\na\n" give equal sets.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.insert(std::move(line));
        // Without a final "\n", end is text.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::string GuidMapDifference(const std::filesystem::path& contentDir, int* errorCount) {
    const std::string fresh = GenerateGuidMap(contentDir, errorCount);
    const std::filesystem::path file = GuidMapFile(contentDir);
    const auto current = ReadWholeFile(file);
    if (!current) return file.string() + " is missing\n";
    if (*current == fresh) return {};
    const std::set<std::string> had = Lines(*current);
    const std::set<std::string> want = Lines(fresh);
    std::string difference;
    for (const std::string& line : had)
        if (!want.contains(line)) difference += "- " + line + "\n";
    for (const std::string& line : want)
        if (!had.contains(line)) difference += "+ " + line + "\n";
    // The bytes differ but the sets match, so without this text the result would be empty, which
    // means up to date.
    if (difference.empty()) difference = "same entries, but the order, blank lines or line ends differ\n";
    return difference;
}

// True means only that the file was replaced; content errors must be read from errorCount.
bool WriteGuidMap(const std::filesystem::path& contentDir, int* errorCount) {
    const std::string text = GenerateGuidMap(contentDir, errorCount);
    const std::filesystem::path file = GuidMapFile(contentDir);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written beside and renamed, so a reader never sees half a file.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // Binary mode keeps "\n" from becoming "\r\n" on Windows.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out a failed open or a full disk before the old file is replaced. The
        // block then closes the stream, as Windows may refuse to rename an open file.
        if (!out.flush()) {
            LogError("Can't write " + partial.string());
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        LogError("Can't replace " + file.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace engine
