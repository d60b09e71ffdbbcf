// The settings store: whatever bytes lie in settings.db, opening it, reading,
// writing and saving either work or move the file aside with a log line.
#include <filesystem>

#include "engine/store/Store.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"
#include "tests/fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Trace trace;
  static engine::Log log(trace);
  log.setEcho(false);
  fs::path dir = fuzz::scratch() / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fuzz::writeFile(dir / "settings.db", data, size);
  {
    engine::Store store(dir.string(), log);
    store.setInt("Coins", store.getInt("Coins") + 100);
    store.setString("Name", store.getString("Name") + "x");
    store.hasKey("LevelLock");
    store.save();
  }
  // Opening it again reads what the first run left.
  engine::Store again(dir.string(), log);
  again.getInt("Coins");
  return 0;
}
