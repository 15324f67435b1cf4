/*
 * Gives each fuzz input a disposable world: a scratch folder, content and data folders inside it,
 * then a runtime whose manual clock Frame advances. Helpers write files there, list a save file's
 * keys and read a key as each save type. A scratch folder that can't be made, or a broken promise,
 * aborts the process, which the fuzzer sees as a crash; the file helpers return false or an empty
 * list instead.
 */
#include "fuzz/FuzzSupport.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace fuzz {

namespace {

std::filesystem::path ScratchBase() {
    // A variable set to an empty string counts as unset.
    if (const char* chosen = std::getenv("FUZZ_SCRATCH_DIR"); chosen != nullptr && *chosen != '\0') return chosen;
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path MadeFolder(std::filesystem::path folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void LogToStderrWhenAsked(engine::Runtime& runtime) {
    // Static, so the environment is read once per process although each input builds its own
    // runtime.
    static const bool asked = [] {
        const char* value = std::getenv("FUZZ_LOG");
        return value != nullptr && std::string_view(value) == "1";
    }();
    if (asked) runtime.GetLog().AddSink(engine::StreamLogSink::Stderr());
}

}  // namespace

void Fail(std::string_view promise, std::string_view detail) {
    // A string_view need not end in a NUL, so the length goes along as the precision.
    std::fprintf(stderr, "Broken promise: %.*s: %.*s\n", static_cast<int>(promise.size()), promise.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out buffered write errors; a file that failed to open also ends up
    // false here.
    return static_cast<bool>(out.flush());
}

std::vector<std::string> SaveFileKeys(const std::filesystem::path& file, int limit) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        const std::string sql = "SELECT key FROM entries LIMIT " + std::to_string(limit);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 0));
                // SQLite gives a null pointer for a zero-length blob. Passing the length keeps
                // keys with NUL bytes whole, and the copy is needed because the next step
                // invalidates the pointer.
                keys.emplace_back(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            }
        }
        sqlite3_finalize(select);
    }
    // Outside the if because a failed open can still leave a handle to release; closing null does
    // nothing.
    sqlite3_close_v2(db);
    return keys;
}

void LoadEveryType(engine::SaveStore& store, std::string_view key) {
    const auto both = [&]<class T>(const T& fallback) {
        store.Load(key, fallback);
        T out = fallback;
        store.TryLoad(key, out);
    };
    both(false);
    both(0);
    both(std::int64_t{0});
    both(0.0f);
    both(0.0);
    both(std::string());
    both(nlohmann::json());
    both(engine::SaveDateTime{});
    store.KeyExists(key);
    store.ReadRaw(key);
}

ScratchFolder::ScratchFolder() {
    const std::filesystem::path base = ScratchBase();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (base / "game-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "Can't make a scratch folder in %s\n", base.c_str());
        std::abort();
    }
    _path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

// Members initialise in declaration order, so both folders exist before the runtime receives their
// paths.
FuzzRuntime::FuzzRuntime()
    : _contentDir(MadeFolder(_scratch.Path() / "content")),
      _dataDir(MadeFolder(_scratch.Path() / "data")),
      _clock(std::make_shared<engine::ManualClock>()),
      _runtime(engine::RuntimeOptions{.clock = _clock, .dataDir = _dataDir, .contentDir = _contentDir}) {
    LogToStderrWhenAsked(_runtime);
}

void FuzzRuntime::Frame(double seconds) {
    _clock->Advance(seconds);
    _runtime.RunFrame();
}

void UseQuietRuntime() {
    struct Quiet {
        // /dev/null is not a directory, so nothing can be created beneath it.
        engine::Runtime runtime{engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = "/dev/null/no-data"}};
        Quiet() { LogToStderrWhenAsked(runtime); }
    };
    static Quiet quiet;
}

}  // namespace fuzz
