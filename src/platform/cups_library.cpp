/*
 * Binds a table of function pointers to a shared library at run time and caches the outcome by
 * library name. A lookup that finds no entry opens the library and resolves the symbols one after
 * another; the first one missing makes the whole result null, so callers never see a half-filled
 * table.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zrk::platform {
namespace {

template <typename F>
bool resolve(void* handle, const char* name, F& function) {
  // F is deduced from the table's field, so the cast takes its signature from the CUPS headers;
  // dlsym itself checks only the name.
  function = reinterpret_cast<F>(dlsym(handle, name));
  return function != nullptr;
}

std::unique_ptr<CupsLibrary> open(const char* soname) {
  // RTLD_NOW makes unresolved symbols fail here, as a null handle, instead of at a later call.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto lib = std::make_unique<CupsLibrary>();
  const bool complete =
      resolve(handle, "httpConnect2", lib->httpConnect2) && resolve(handle, "httpSetTimeout", lib->httpSetTimeout) &&
      resolve(handle, "httpClose", lib->httpClose) && resolve(handle, "httpGetFd", lib->httpGetFd) &&
      resolve(handle, "cupsServer", lib->cupsServer) && resolve(handle, "ippPort", lib->ippPort) &&
      resolve(handle, "cupsEncryption", lib->cupsEncryption) &&
      resolve(handle, "cupsGetNamedDest", lib->cupsGetNamedDest) &&
      resolve(handle, "cupsFreeDests", lib->cupsFreeDests) && resolve(handle, "cupsGetOption", lib->cupsGetOption) &&
      resolve(handle, "cupsAddOption", lib->cupsAddOption) &&
      resolve(handle, "cupsFreeOptions", lib->cupsFreeOptions) &&
      resolve(handle, "cupsCopyDestInfo", lib->cupsCopyDestInfo) &&
      resolve(handle, "cupsFreeDestInfo", lib->cupsFreeDestInfo) &&
      resolve(handle, "cupsCreateDestJob", lib->cupsCreateDestJob) &&
      resolve(handle, "cupsStartDestDocument", lib->cupsStartDestDocument) &&
      resolve(handle, "cupsWriteRequestData", lib->cupsWriteRequestData) &&
      resolve(handle, "cupsFinishDestDocument", lib->cupsFinishDestDocument);
  // The library stays mapped: the program may print again at any time.
  if (!complete) return nullptr;
  return lib;
}

}  // namespace

const CupsLibrary* loadCupsLibrary(const char* soname) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CupsLibrary>> loaded;
  std::lock_guard lock(mutex);
  // A failed load stays in the map as null, so a second call with the same name returns null
  // without trying dlopen again.
  auto [it, inserted] = loaded.try_emplace(soname);
  if (inserted) it->second = open(soname);
  return it->second.get();
}

}  // namespace zrk::platform
