// Device services: a key-value store write against a bare SQLite upsert with the same settings (WAL,
// the same synchronous level, the same table and statement), a store read, and number texts.
// The databases live in a fresh folder under EDGECART_BENCH_DIR, or under the working directory, so the
// disk measured is the one the program runs on. Arguments: 0 = synchronous NORMAL, 1 = FULL.

#include "KeyValueStore.h"
#include "NumberCulture.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark's database, removed afterwards.
class BenchDir {
public:
    // The folder name ends in six X characters, which mkdtemp overwrites in place with a unique
    // suffix; that is why it needs a writable string and why the pattern holds the real name
    // afterwards. An unset or empty variable means the working directory. The base folder must
    // already exist, or the constructor throws.
    BenchDir() {
        const char* base = std::getenv("EDGECART_BENCH_DIR");
        std::string pattern = (fs::path(base && *base ? base : ".") / "device-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path = fs::absolute(pattern);
    }
    // The error code overload keeps a failed removal from throwing out of a destructor. The
    // benchmarks declare their folder before the store, so the store is destroyed first.
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The same keys for both sides, so neither formats or allocates key text inside the loop.
std::vector<std::string> Keys() {
    // The count must stay at 64, because the loops pick a key with "& 63".
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i)
        keys.push_back(fmt::format("key{}", i));
    return keys;
}

ec::StoreDurability Durability(const benchmark::State& state) {
    return state.range(0) == 1 ? ec::StoreDurability::PowerLoss : ec::StoreDurability::ProcessCrash;
}

void StoreSetInt(benchmark::State& state) {
    BenchDir dir;
    ec::KeyValueStore store(dir.path / "store.db", Durability(state));
    std::vector<std::string> keys = Keys();
    int32_t i = 0;
    for (auto _ : state) {
        // The first 64 writes insert new keys and later ones update them: i = 64 comes back to
        // key0, now with the value 64, so each write changes the stored value.
        store.SetInt(keys[static_cast<size_t>(i) & 63], i);
        ++i;
    }
    // Checked once after the loop, so that writes which did not reach the database are reported as
    // an error rather than as a fast result.
    if (store.UnsavedCount() != 0)
        state.SkipWithError("store writes failed");
}
BENCHMARK(StoreSetInt)->Arg(0)->Arg(1)->ArgName("full");

void BareSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    std::string file = (dir.path / "bare.db").string();
    // NOMUTEX drops SQLite's lock around the connection, which is fine as long as a single thread
    // uses it, as here.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, state.range(0) == 1 ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(
        db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // The statement is compiled once and reused for every write; the persistent flag tells SQLite
    // that it will be kept for long.
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    std::vector<std::string> keys = Keys();
    int32_t i = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(i) & 63];
        // SQLITE_STATIC makes SQLite read the key in place without copying it, so the key list
        // must not change while a binding is in use.
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int64(upsert, 2, 2);
        sqlite3_bind_int64(upsert, 3, i);
        // Failures are gathered here and reported after the loop, which keeps the timed path
        // short.
        failed |= sqlite3_step(upsert) != SQLITE_DONE;
        // A statement must be reset before it can be bound and run again. Resetting keeps the old
        // bindings, hence the separate call to clear them.
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        ++i;
    }
    if (failed)
        state.SkipWithError("bare upsert failed");
    // The statement goes before the connection, as an unfinalized one would keep the database open
    // while the folder is removed.
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}
BENCHMARK(BareSqliteUpsert)->Arg(0)->Arg(1)->ArgName("full");

// All 64 keys are written beforehand, so the reads look for keys that exist and the fallback of -1
// is not the case being measured.
void StoreGetInt(benchmark::State& state) {
    BenchDir dir;
    ec::KeyValueStore store(dir.path / "store.db");
    std::vector<std::string> keys = Keys();
    for (size_t k = 0; k < keys.size(); ++k)
        store.SetInt(keys[k], static_cast<int32_t>(k));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(keys[i++ & 63], -1));
}
BENCHMARK(StoreGetInt);

void StoreGetString(benchmark::State& state) {
    BenchDir dir;
    ec::KeyValueStore store(dir.path / "store.db");
    store.SetString("money", "1234567.891");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetString("money", "0"));
}
BENCHMARK(StoreGetString);

void FormatN(benchmark::State& state) {
    const double values[] = {0, 999.6, 1234.5, 12.345, 1234567.891, 2.5};
    // Gives "N0" or "N2", built ahead of the loop so that only the number formatting is timed.
    std::string format = fmt::format("N{}", state.range(0));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ec::NumberCulture::Format(values[i++ % 6], format));
}
BENCHMARK(FormatN)->Arg(0)->Arg(2)->ArgName("decimals");

void DoubleToText(benchmark::State& state) {
    // The values mix whole numbers, fractions and a very large one, so the result is an average
    // over different lengths. The 6 in the index must match the length of the list.
    const double values[] = {200, 1234.5678, 0.1, 1e20, 8000, 123456.789};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ec::NumberCulture::DoubleToText(values[i++ % 6]));
}
BENCHMARK(DoubleToText);

void ParseDouble(benchmark::State& state) {
    // The texts include an exponent and one with group separators, so the parser's less plain
    // paths are part of the average.
    const char* texts[] = {"200", "1234.5678", "0.1", "1E+20", "8000", "1,234,567.89"};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ec::NumberCulture::ParseDouble(texts[i++ % 6]));
}
BENCHMARK(ParseDouble);

} // namespace

BENCHMARK_MAIN();
