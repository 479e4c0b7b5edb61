#pragma once
// Another event file, read whole into scratch space before anything of it is
// taken over: linking and series scoring work from this copy, so that a
// file that fails halfway changes nothing in the store.

#include <memory>
#include <string_view>

#include "core/event_file.h"
#include "core/event_store.h"

namespace zrk {

struct Program;

enum class OtherFileRead {
  CannotOpen,   // not there or not readable; a device error is pending when there was one
  ReadFailed,   // reading failed partway (a device error pending when it was one): nothing may be taken over
  Read,         // read; `layout` says how it decoded
};

struct OtherEventFile {
  OtherFileRead status = OtherFileRead::CannotOpen;
  EventFileRead layout = EventFileRead::BadVersion;
  // Header, counts and the whole records the file holds (count 0..900, a
  // negative count read as 0; a truncated file gives its whole records).
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();

  // Read, and all of it. The commands refuse a file cut short or with a
  // negative count in front of its records, as Open does: taking what could
  // be read would lose runners without a word.
  bool whole() const { return status == OtherFileRead::Read && layout == EventFileRead::Ok; }
  bool readButNotWhole() const { return status == OtherFileRead::Read && layout != EventFileRead::Ok; }
};

// Reads directory + name + ".ZRK" with the bounded reader of Open. Shows
// nothing: a device error stays pending for the caller's TakeCriticalError.
OtherEventFile ReadOtherEventFile(Program& program, std::string_view directory, std::string_view name);

}  // namespace zrk
