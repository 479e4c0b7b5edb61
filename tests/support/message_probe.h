#pragma once
// The console, settings and pending device error a MessageContext needs, on
// the recording backend, for code that may show message boxes but needs no
// whole program. Input is not scripted: a box waiting for a key gets the end
// of input, which closes it like ESC.

#include <vector>

#include "core/settings.h"
#include "platform/device_errors.h"
#include "app/messages.h"
#include "support/recording_backend.h"
#include "ui/console.h"

namespace zrk::test {

struct MessageProbe {
  RecordingBackend backend;
  ui::Console console{backend};
  Settings settings;
  platform::DeviceErrors errors;

  MessageContext context() { return {console, settings, errors}; }
  const std::vector<int>& messages() const { return backend.messages; }
};

}  // namespace zrk::test
