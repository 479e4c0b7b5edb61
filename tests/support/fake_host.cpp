/*
 * Keeps tests off the real date and the user's files with a clock that moves only on request and a
 * throwaway directory tree. The clock pairs a local time in hundredths with a steady time, and
 * carries the part of a hundredth not yet shown from one call to the next. The directory guard
 * changes state of the whole process, the current directory and XDG_STATE_HOME, and puts both back
 * at its end, so guards that overlap must nest.
 */
#include "support/fake_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace zrk::platform {

void PrintTo(const DateTime& t, std::ostream* out) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d,%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.hundredth);
  *out << text;
}

}  // namespace zrk::platform

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

// A relative TMPDIR is passed over for /tmp, because the root must still resolve after the guard
// has changed the current directory. mkdtemp writes the final name into the pattern itself.
fs::path makeTempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (tmp != nullptr && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp")) + "/zrk-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  return fs::path(pattern);
}

}  // namespace

void FixedHostClock::advance(std::int64_t hundredths) {
  now_ = platform::fromHundredths(platform::toHundredths(now_) + hundredths);
  if (hundredths > 0) steady_ += std::chrono::milliseconds(hundredths * 10);
}

// With 7 ms in phase_, passing 25 ms makes 32 ms: the local time gains 3 hundredths, 2 ms stay in
// phase_, and the steady clock moves by the full 25 ms.
void FixedHostClock::passExactly(std::chrono::nanoseconds d) {
  if (d <= std::chrono::nanoseconds::zero()) return;
  constexpr std::chrono::nanoseconds kHundredth = std::chrono::milliseconds(10);
  steady_ += d;
  phase_ += d;
  now_ = platform::fromHundredths(platform::toHundredths(now_) + phase_ / kHundredth);
  phase_ %= kHundredth;
}

TempWorkDir::TempWorkDir() : root_(makeTempRoot()), work_(root_ / "work"), state_(root_ / "state") {
  fs::create_directory(work_);
  previousDirectory_ = fs::current_path();
  if (const char* old = std::getenv("XDG_STATE_HOME")) previousStateHome_ = old;
  ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
  fs::current_path(work_);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  fs::current_path(previousDirectory_, ec);
  if (previousStateHome_) {
    ::setenv("XDG_STATE_HOME", previousStateHome_->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  // Tests may leave read-only files or directories behind.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Widened before the iterator steps on, which is when it opens the directory. Symlinks are
    // left out since the change would follow them to targets outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(root_, ec);
}

void TempWorkDir::writeFile(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = work_ / relative;
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::optional<std::string> TempWorkDir::readFile(const fs::path& relative) const {
  std::ifstream in(work_ / relative, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempWorkDir::listing() const { return namesIn(work_); }

std::vector<std::string> namesIn(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zrk::test
