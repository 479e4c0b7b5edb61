/*
 * Maps the DOS path of another event file to the host, reads its bytes up to a fixed limit and
 * decodes them into a fresh EventStore, leaving the program's own store untouched.
 */
#include "scoring/other_event_file.h"

#include "app/event_path.h"
#include "app/program.h"
#include "core/file_bytes.h"
#include "platform/dos_path.h"

namespace zrk {

OtherEventFile ReadOtherEventFile(Program& program, std::string_view directory, std::string_view name) {
  OtherEventFile other;
  platform::DeviceErrors& errors = program.host.errors;
  const platform::MappedPath source = platform::mapDosPathRecording(program.host.files, EventFilePath(directory, name), errors);
  // `other` still has its starting status, CannotOpen, so an unusable path or empty name needs no
  // status of its own.
  if (!source.ok || name.empty()) return other;
  const FileBytes file = readFileBytes(program.host.files, source.host, kEventFileMaxSize, errors);
  switch (file.status) {
    case FileRead::CannotOpen: return other;
    case FileRead::ReadError: other.status = OtherFileRead::ReadFailed; return other;
    case FileRead::Ok: break;
  }
  // Read speaks only of the bytes; a file that decodes badly has it too, so callers must also
  // check `layout`.
  other.status = OtherFileRead::Read;
  other.layout = decodeEventFile(file.bytes, *other.store);
  return other;
}

}  // namespace zrk
