#pragma once
// libcups, loaded when it is first needed (dlopen): a program that never
// prints never maps the library and the thirty-odd libraries it brings. The
// headers give the functions' types; the library gives their addresses.

#include <cups/cups.h>

namespace zrk::platform {

struct CupsLibrary {
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpClose) httpClose;
  decltype(&::httpGetFd) httpGetFd;
  decltype(&::cupsServer) cupsServer;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsFinishDestDocument) cupsFinishDestDocument;
};

// The library `soname` with every function above, or null when it is
// missing or lacks one of them. Loaded once per name and never unloaded.
const CupsLibrary* loadCupsLibrary(const char* soname);

inline constexpr const char* kCupsLibraryName = "libcups.so.2";

}  // namespace zrk::platform
