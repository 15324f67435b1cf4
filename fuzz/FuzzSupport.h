#pragma once
// What the fuzz targets share. Each input runs in a fresh engine::Runtime on a manual clock,
// whose content and data folders sit in a scratch folder of that input alone, removed with
// the runtime; no input sees what an earlier one left on disk or in memory. (libFuzzer ends
// through _Exit, so nothing may rely on exit handlers or static destructors to clean up.)
// The runtime's log is silent, since an error line per bad input is the expected outcome and
// not a finding, unless the environment sets FUZZ_LOG=1, which sends every line to standard
// error for reproducing a crash. Inputs over MaxInputBytes are skipped: readers must refuse
// hostile input of any size, but a few megabytes per input would make a run crawl.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/save/SaveStore.h"

namespace fuzz {

inline constexpr std::size_t MaxInputBytes = std::size_t{1} << 20;

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a crash does, for a promise of the code under test that did not hold.
[[noreturn]] void Fail(std::string_view promise, std::string_view detail);

// Writes the bytes, making the parent folders; false when the file can't be written.
bool WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The keys a save file's "entries" table holds, at most `limit`, read by SQLite from the file
// as it is (opened immutable: no journal is replayed or written); none when it can't be read.
std::vector<std::string> SaveFileKeys(const std::filesystem::path& file, int limit = 32);
// Reads the key of the default save file as each save type, through Load (which reports a bad
// entry once) and TryLoad (which does not), and as raw text.
void LoadEveryType(engine::SaveStore& store, std::string_view key);

// A folder made for one input and removed with it: inside $FUZZ_SCRATCH_DIR when set, else in
// memory under /dev/shm when it exists (SQLite's syncs on a real disk cost milliseconds per
// input), else in the temporary folder. A crashing input leaves its folder behind, which is
// why fuzz/run-targets.sh gives its runs a folder of their own and removes it afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A runtime for one input, with the content folder <scratch>/content and the data folder
// <scratch>/data, both made empty.
class FuzzRuntime {
public:
    FuzzRuntime();
    FuzzRuntime(const FuzzRuntime&) = delete;
    FuzzRuntime& operator=(const FuzzRuntime&) = delete;

    const std::filesystem::path& ContentDir() const { return _contentDir; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    engine::Runtime& Get() { return _runtime; }
    void Frame(double seconds);

private:
    ScratchFolder _scratch;  // first: removed after the runtime is gone
    std::filesystem::path _contentDir;
    std::filesystem::path _dataDir;
    std::shared_ptr<engine::ManualClock> _clock;
    engine::Runtime _runtime;
};

// One silent runtime for the whole process, for targets of pure functions that need a
// runtime only to keep their error lines off standard error. It has no content, and a data
// folder that can never be made, so nothing is written through it.
void UseQuietRuntime();

}  // namespace fuzz
