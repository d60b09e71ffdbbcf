// The script reader: any bytes give a script or one clear error, never a
// crash or a hang.
#include <stdexcept>

#include "app/Script.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/JsonMutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file = fuzz::scratch() / "script.json";
  fuzz::writeFile(file, data, size);
  try {
    app::loadScript(file.string());
  } catch (const std::exception&) {
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzz::mutateJson(data, size, maxSize, seed, {{"[", "]"}, {"{\"a\":", "}"}});
}
