#pragma once
// An environment variable set for a test's scope.

#include <optional>
#include <string>

namespace zrk::test {

// Sets (or, given nothing, unsets) an environment variable for the guard's
// lifetime and restores what was there before.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace zrk::test
