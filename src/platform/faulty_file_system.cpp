/*
 * Puts test faults in front of another file system: an operation that has a step in FileStep first
 * asks the shared FileFaults whether an armed fault fires, and goes on to the inner file system
 * when none does. create and openAppend hand out wrappers that go on asking at later writes,
 * appends and commits; the other operations report the failure in their own result. The wrappers
 * hold a reference to the same fault list, so they must not outlive the FaultyFileSystem that made
 * them. A fault leaves the list when it fires, so a repeated failure needs several faults armed.
 */
#include "platform/faulty_file_system.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// Paths are compared as written, without a look at the disk: a fault for "X.DAT" hits "/a/X.DAT"
// and "/b/X.DAT", one for "/a/X.DAT" just the first, and one for "a/X.DAT" neither.
bool concerns(const FileFault& fault, const fs::path& path) {
  if (fault.file.empty()) return true;
  if (fault.file.has_parent_path()) return fault.file == path;
  return fault.file == path.filename();
}

// A failure recorded once, as the host's writers record their first one.
int recordFailure(DeviceErrors* errors, int err) {
  if (errors != nullptr) errors->recordErrno(err, IoDirection::Write);
  return err;
}

// Takes the place of a write that could not be started, as create() must not return null. The
// errno must not be 0, because failed() in the base class goes by error() alone.
class FailedWrite : public FileWrite {
 public:
  explicit FailedWrite(int err) : err_(err) {}
  bool write(std::span<const std::uint8_t>) override { return false; }
  bool commit() override { return false; }
  void abandon() override {}
  int error() const override { return err_; }

 private:
  int err_;
};

class FaultyWrite : public FileWrite {
 public:
  FaultyWrite(std::unique_ptr<FileWrite> inner, FileFaults& faults, fs::path target, DeviceErrors* errors)
      : inner_(std::move(inner)), faults_(faults), target_(std::move(target)), errors_(errors) {}

  // A Write fault counts afterBytes from the start of the file here, so written_ adds up what the
  // inner write accepted over all calls.
  bool write(std::span<const std::uint8_t> bytes) override {
    if (failed()) return false;
    const auto cut = faults_.takeCut(FileStep::Write, target_, written_, bytes.size());
    if (!cut) {
      const bool ok = inner_->write(bytes);
      if (ok) written_ += bytes.size();
      return ok;
    }
    // The bytes below the cut still go to the inner write. With afterBytes 100 and 80 bytes
    // written, a write of 50 passes on 20 and then fails.
    if (cut->allowed > 0 && inner_->write(bytes.first(cut->allowed))) written_ += cut->allowed;
    return fail(cut->err);
  }

  // All four steps are checked before the inner commit starts, so the target is still untouched
  // when a fault fires. The loop stops at the first one: a Sync fault stays armed when a Flush
  // fault comes before it.
  bool commit() override {
    if (failed()) {
      inner_->abandon();
      return false;
    }
    for (const FileStep step : {FileStep::Flush, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
      if (const int err = faults_.take(step, target_)) return fail(err);
    }
    return inner_->commit();
  }

  void abandon() override { inner_->abandon(); }
  int error() const override { return err_ != 0 ? err_ : inner_->error(); }

 private:
  // Abandons the inner write first, so that its temporary file goes away. An error the inner write
  // already has takes precedence: the fault's errno is then neither kept nor recorded.
  bool fail(int err) {
    inner_->abandon();
    if (err_ == 0 && inner_->error() == 0) err_ = recordFailure(errors_, err);
    return false;
  }

  std::unique_ptr<FileWrite> inner_;
  FileFaults& faults_;
  fs::path target_;
  DeviceErrors* errors_;
  std::size_t written_ = 0;
  int err_ = 0;
};

class FaultyAppend : public FileAppend {
 public:
  FaultyAppend(std::unique_ptr<FileAppend> inner, FileFaults& faults, fs::path file, DeviceErrors* errors)
      : inner_(std::move(inner)), faults_(faults), file_(std::move(file)), errors_(errors) {}

  // Each call starts afresh: the old error is cleared and the cut is counted from 0, not from the
  // bytes of earlier calls.
  bool append(std::span<const std::uint8_t> bytes) override {
    err_ = 0;
    if (const auto cut = faults_.takeCut(FileStep::Write, file_, 0, bytes.size())) {
      if (cut->allowed > 0) inner_->append(bytes.first(cut->allowed));
      err_ = recordFailure(errors_, cut->err);
      return false;
    }
    if (!inner_->append(bytes)) return false;
    // This fault fires after the inner append has succeeded, so the bytes are in the file although
    // the call returns false. A caller that tries again appends them a second time.
    if (const int err = faults_.take(FileStep::Sync, file_)) {
      err_ = recordFailure(errors_, err);
      return false;
    }
    return true;
  }
  int error() const override { return err_ != 0 ? err_ : inner_->error(); }

 private:
  std::unique_ptr<FileAppend> inner_;
  FileFaults& faults_;
  fs::path file_;
  DeviceErrors* errors_;
  int err_ = 0;
};

class FailedAppend : public FileAppend {
 public:
  explicit FailedAppend(int err) : err_(err) {}
  bool append(std::span<const std::uint8_t>) override { return false; }
  int error() const override { return err_; }

 private:
  int err_;
};

}  // namespace

void FileFaults::inject(const FileFault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void FileFaults::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::size_t FileFaults::armed() const {
  std::lock_guard lock(mutex_);
  return faults_.size();
}

// Must not lock the mutex itself, since takeCut() does and std::mutex is not recursive. A result
// of 0 means that nothing fired, so a fault needs a non-zero errno to be noticed by the callers.
int FileFaults::take(FileStep step, const fs::path& path) {
  const auto cut = takeCut(step, path, 0, 0);
  return cut ? cut->err : 0;
}

std::optional<FileFaults::Cut> FileFaults::takeCut(FileStep step, const fs::path& path, std::size_t done,
                                                   std::size_t size) {
  std::lock_guard lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->step != step || !concerns(*it, path)) continue;
    // A write that stays below the cut goes through without reaching the fault.
    const bool sized = step == FileStep::Write || step == FileStep::Read;
    // With afterBytes 100, a write of 20 after 80 bytes ends exactly at the cut and passes, and it
    // does not use up a skip. A write of 21 would reach the fault.
    if (sized && done + size <= it->afterBytes) continue;
    // A skipped fault ends the search, so a later fault for the same step is neither fired nor
    // counted down by this call.
    if (it->skip > 0) {
      --it->skip;
      return std::nullopt;
    }
    // The sizes are unsigned, hence the test before the subtraction: once skipped writes have
    // carried `done` past afterBytes, nothing more gets through.
    Cut cut{sized && it->afterBytes > done ? std::min(size, it->afterBytes - done) : 0, it->err};
    faults_.erase(it);
    return cut;
  }
  return std::nullopt;
}

FileContents FaultyFileSystem::read(const fs::path& file, std::size_t limit) {
  if (const int err = faults_.take(FileStep::Open, file)) return FileContents{ReadStatus::CannotOpen, {}, 0, err};
  FileContents contents = inner_.read(file, limit);
  if (contents.status != ReadStatus::Ok) return contents;
  // The inner read is already complete and the fault trims its result: afterBytes 10 on 30 bytes
  // leaves 10, while `length` keeps its value. An empty result never reaches a Read fault.
  if (const auto cut = faults_.takeCut(FileStep::Read, file, 0, contents.bytes.size())) {
    contents.bytes.resize(cut->allowed);
    contents.status = ReadStatus::ReadError;
    contents.error = cut->err;
  }
  return contents;
}

FileInfo FaultyFileSystem::inspect(const fs::path& path, bool followLinks) {
  return inner_.inspect(path, followLinks);
}

DirectoryListing FaultyFileSystem::list(const fs::path& directory) {
  if (const int err = faults_.take(FileStep::List, directory)) return DirectoryListing{{}, err};
  return inner_.list(directory);
}

std::unique_ptr<FileWrite> FaultyFileSystem::create(const fs::path& target, DeviceErrors* errors,
                                                    const WriteOptions& options) {
  if (const int err = faults_.take(FileStep::Create, target))
    return std::make_unique<FailedWrite>(recordFailure(errors, err));
  return std::make_unique<FaultyWrite>(inner_.create(target, errors, options), faults_, target, errors);
}

int FaultyFileSystem::refusal(const fs::path& target) { return inner_.refusal(target); }

bool FaultyFileSystem::discard(const fs::path& target) {
  // The result has no room for an errno, so the fault's value is dropped.
  if (faults_.take(FileStep::Discard, target) != 0) return false;
  return inner_.discard(target);
}

std::unique_ptr<FileAppend> FaultyFileSystem::openAppend(const fs::path& file, DeviceErrors* errors,
                                                         const WriteOptions& options) {
  if (const int err = faults_.take(FileStep::Create, file))
    return std::make_unique<FailedAppend>(recordFailure(errors, err));
  return std::make_unique<FaultyAppend>(inner_.openAppend(file, errors, options), faults_, file, errors);
}

int FaultyFileSystem::rename(const fs::path& from, const fs::path& to, Replace replace) {
  // Matched against the old name, whereas a Rename fault during commit() is matched against the
  // target.
  if (const int err = faults_.take(FileStep::Rename, from)) return err;
  return inner_.rename(from, to, replace);
}

int FaultyFileSystem::remove(const fs::path& path) {
  if (const int err = faults_.take(FileStep::Remove, path)) return err;
  return inner_.remove(path);
}

int FaultyFileSystem::makeDirectories(const fs::path& directory, unsigned mode) {
  if (const int err = faults_.take(FileStep::MakeDirectory, directory)) return err;
  return inner_.makeDirectories(directory, mode);
}

LockResult FaultyFileSystem::lockFile(const fs::path& file) {
  if (const int err = faults_.take(FileStep::Lock, file)) return {nullptr, err, 0};
  return inner_.lockFile(file);
}

LockResult FaultyFileSystem::lockDirectory(const fs::path& directory) {
  if (const int err = faults_.take(FileStep::Lock, directory)) return {nullptr, err, 0};
  return inner_.lockDirectory(directory);
}

}  // namespace zrk::platform
