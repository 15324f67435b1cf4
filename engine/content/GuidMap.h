#pragma once
// The "guids" file of the packaged data folder (<content>/Data/guids), generated from the
// content tree by the build (tools/guidgen) and checked by a test: one line per asset file with
// a GUID (templates, assets, scenes, and text assets through their .meta), the 32-character GUID
// immediately followed by the project path, sorted by project path, "\n" after every line.
// Runtime-independent; content errors are logged as the scan finds them.
#include <filesystem>
#include <string>

namespace engine {

std::filesystem::path GuidMapFile(const std::filesystem::path& contentDir);

// errorCount, when given, is increased by the number of content error lines written.
std::string GenerateGuidMap(const std::filesystem::path& contentDir, int* errorCount = nullptr);

// Empty when the file on disk equals a fresh generation. Otherwise one line per difference:
// "- <line>" only in the file, "+ <line>" only in the content; or a line saying the file is
// missing, or that only the order or line ends differ.
std::string GuidMapDifference(const std::filesystem::path& contentDir, int* errorCount = nullptr);

// Writes a fresh generation (creating the Data folder); false with an error line on failure.
bool WriteGuidMap(const std::filesystem::path& contentDir, int* errorCount = nullptr);

}  // namespace engine
