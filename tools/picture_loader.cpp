// SPDX-License-Identifier: MIT
#include "tools/picture_loader.h"

#include <dlfcn.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "about/about.h"

namespace tilefill {

std::string ProgramFile() {
  std::string path(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(2 * path.size());  // cut short: try again with more room
  }
  // No /proc: the name the program was started by, with its links resolved.
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the auxiliary vector holds the address as a number.
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (started == nullptr) return {};
  char* real = ::realpath(started, nullptr);
  if (real == nullptr) return {};
  std::string resolved = real;
  std::free(real);
  return resolved;
}

std::string ModulePictures::Load() {
  if (module_ != nullptr) return {};
  const std::string program = ProgramFile();
  if (program.empty()) return "cannot write pictures: tilefill cannot tell where its own file is";
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  const std::vector<std::string> places = {folder + kPictureModuleFile,
                                           folder + fromProgram_ + "/" + kPictureModuleFile};
  for (const std::string& path : places) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    // RTLD_LOCAL: the module's copies of the engine and Qt stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      return "cannot load the picture module: " + std::string(why != nullptr ? why : path);
    }
    const auto entry = reinterpret_cast<PictureModuleEntry>(::dlsym(handle, kPictureModuleEntry));
    const PictureModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr) return "cannot write pictures: '" + path + "' is not tilefill's picture module";
    const std::string version = module->version != nullptr ? module->version : "";
    if (module->interface != kPictureInterface || version != tilearea::about::kVersion ||
        module->requestSize != sizeof(ExportRequest) || module->stringSize != sizeof(std::string) ||
        module->write == nullptr)
      return "cannot write pictures: the picture module '" + path + "' belongs to another build (version " + version +
             ", this tilefill is " + tilearea::about::kVersion + ")";
    // The module stays loaded to the end: Qt does not go away before that.
    module_ = module;
    return {};
  }
  return "cannot write pictures: the picture module is missing (looked for '" + places[0] + "' and '" + places[1] +
         "'); it comes with tilefill, so installing Tile an area again brings it back";
}

std::string ModulePictures::Write(const ExportRequest& request) {
  if (std::string problem = Load(); !problem.empty()) return problem;
  return module_->write(request);
}

}  // namespace tilefill
