/*
 * When an Input sets several fields, typed text wins over a click, and a click over a key.
 */
#include "support/input_script.h"

namespace zrk::test {

void play(ui::HeadlessBackend& backend, const std::vector<Input>& script) {
  for (const Input& in : script) {
    if (in.typed != nullptr) backend.type(in.typed);
    else if (in.col >= 0) backend.click(in.col, in.row);
    else backend.key(in.key);
  }
}

}  // namespace zrk::test
