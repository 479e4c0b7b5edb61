/*
 * Holds a file tree in one sorted map from normalised absolute path to node, so what lies in a
 * directory is found by key prefix, without child lists. One mutex, not recursive, guards it all;
 * checkTarget, listLocked, find and lock expect it to be held already. Writers, appenders and
 * locks keep a reference to the tree and a key and call back into it, so the tree must outlive
 * them. Failures travel as errno values, with 0 for success.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// One write bit of the three is enough, as nodes have no owner: 0200 passes, 0444 does not.
bool writable(unsigned mode) { return (mode & 0222) != 0; }

// Gathers the bytes and hands them to the tree in commit(), so readers see the old file or the
// whole new one. After commit or abandon, done_ makes further writes and commits return false.
class MemoryWrite : public FileWrite {
 public:
  MemoryWrite(MemoryTree& tree, std::string key, int refusal, DeviceErrors* errors, unsigned mode)
      : tree_(tree), key_(std::move(key)), errors_(errors), mode_(mode) {
    // A refusal found by create() is recorded at once, and the writer starts out abandoned.
    if (refusal != 0) fail(refusal);
  }
  bool write(std::span<const std::uint8_t> bytes) override {
    if (failed() || done_) return false;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool commit() override {
    if (failed() || done_) return false;
    done_ = true;
    // commitFile checks the target again, since the tree may have changed after create() released
    // the mutex.
    if (const int err = tree_.commitFile(key_, std::move(bytes_), mode_)) return fail(err);
    return true;
  }
  void abandon() override {
    done_ = true;
    bytes_.clear();
  }
  int error() const override { return err_; }

 private:
  bool fail(int err) {
    // The first error is the one kept and reported.
    if (err_ == 0) {
      err_ = err;
      if (errors_ != nullptr) errors_->recordErrno(err, IoDirection::Write);
    }
    abandon();
    return false;
  }

  MemoryTree& tree_;
  std::string key_;
  DeviceErrors* errors_;
  unsigned mode_;
  std::vector<std::uint8_t> bytes_;
  bool done_ = false;
  int err_ = 0;
};

// Changes the tree on each call, with no commit. error_ holds the latest result, so a success
// after a failed append sets it back to 0, while a failed open refuses appends for good.
class MemoryAppend : public FileAppend {
 public:
  MemoryAppend(MemoryTree& tree, std::string key, int openError, DeviceErrors* errors)
      : tree_(tree), key_(std::move(key)), error_(openError), open_(openError == 0), errors_(errors) {
    if (!open_ && errors_ != nullptr) errors_->recordErrno(error_, IoDirection::Write);
  }
  bool append(std::span<const std::uint8_t> bytes) override {
    if (!open_) return false;
    error_ = tree_.appendFile(key_, bytes);
    if (error_ != 0 && errors_ != nullptr) errors_->recordErrno(error_, IoDirection::Write);
    return error_ == 0;
  }
  int error() const override { return error_; }

 private:
  MemoryTree& tree_;
  std::string key_;
  int error_;
  bool open_;
  DeviceErrors* errors_;
};

class MemoryLock : public HeldLock {
 public:
  MemoryLock(MemoryTree& tree, std::string key) : tree_(tree), key_(std::move(key)) {}
  // unlock() takes the tree's mutex, so the thread that destroys a lock must not hold it.
  ~MemoryLock() override { tree_.unlock(key_); }

 private:
  MemoryTree& tree_;
  std::string key_;
};

}  // namespace

MemoryTree::MemoryTree() { nodes_["/"] = Node{EntryKind::Directory, {}, 0755, 0}; }

std::string MemoryTree::keyOf(const fs::path& path) {
  // Joining to "/" makes a relative path absolute and leaves an absolute one alone. "a/./b/../c/"
  // becomes "/a/c/" here, and the loop below cuts it to "/a/c"; the root keeps its slash.
  fs::path whole = (fs::path("/") / path).lexically_normal();
  std::string key = whole.string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

std::string MemoryTree::parentOf(const std::string& key) {
  // "/a/b" gives "/a", "/a" gives "/", and the root is its own parent.
  const std::size_t slash = key.rfind('/');
  return slash == 0 ? std::string("/") : key.substr(0, slash);
}

const MemoryTree::Node* MemoryTree::find(const std::string& key) const {
  const auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : &it->second;
}

// Gives 0 when a regular file may be made or replaced at key. The parent is judged first, and an
// existing file needs a write bit of its own besides its directory's.
int MemoryTree::checkTarget(const std::string& key) const {
  const Node* parent = find(parentOf(key));
  if (parent == nullptr) return ENOENT;
  if (parent->kind != EntryKind::Directory) return ENOTDIR;
  if (!writable(parent->mode)) return EACCES;
  const Node* node = find(key);
  if (node == nullptr) return 0;
  if (node->kind == EntryKind::Directory) return EISDIR;
  if (node->kind != EntryKind::Regular) return EINVAL;
  return writable(node->mode) ? 0 : EACCES;
}

FileContents MemoryTree::read(const fs::path& file, std::size_t limit) {
  std::lock_guard lock(mutex_);
  FileContents result;
  const Node* node = find(keyOf(file));
  if (node == nullptr) {
    result.error = ENOENT;
  } else if (node->kind != EntryKind::Regular) {
    result.error = node->kind == EntryKind::Directory ? EISDIR : EINVAL;
  } else if ((node->mode & 0444) == 0) {
    result.error = EACCES;
  } else {
    result.status = ReadStatus::Ok;
    // The length is that of the whole file even when limit cuts the bytes: 10 bytes read with a
    // limit of 4 give length 10 and 4 bytes.
    result.length = node->bytes.size();
    result.bytes.assign(node->bytes.begin(), node->bytes.begin() + std::min(limit, node->bytes.size()));
  }
  return result;
}

FileInfo MemoryTree::inspect(const fs::path& path, bool) {
  std::lock_guard lock(mutex_);
  FileInfo info;
  const Node* node = find(keyOf(path));
  if (node == nullptr) {
    info.error = ENOENT;
    return info;
  }
  info.kind = node->kind;
  info.length = node->bytes.size();
  info.mode = node->mode;
  info.modified = node->modified;
  info.changed = node->modified;
  info.inode = node->inode;
  return info;
}

DirectoryListing MemoryTree::list(const fs::path& directory) {
  std::lock_guard lock(mutex_);
  return listLocked(keyOf(directory));
}

DirectoryListing MemoryTree::listLocked(const std::string& key) const {
  DirectoryListing listing;
  const Node* node = find(key);
  if (node == nullptr || node->kind != EntryKind::Directory) {
    listing.error = node == nullptr ? ENOENT : ENOTDIR;
    return listing;
  }
  const std::string prefix = key == "/" ? key : key + "/";
  // Keys with the prefix lie together in the map, so the walk ends at the first without it. Under
  // "/a/", "/a/b" is listed, while "/a/b/c" leaves "b/c", whose slash shows it is deeper. The
  // root's own key leaves an empty name.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
    const std::string name = it->first.substr(prefix.size());
    if (name.empty() || name.find('/') != std::string::npos) continue;
    listing.entries.push_back({name, it->second.kind, false, it->second.modified});
  }
  return listing;
}

std::unique_ptr<FileWrite> MemoryTree::create(const fs::path& target, DeviceErrors* errors,
                                              const WriteOptions& options) {
  const std::string key = keyOf(target);
  int refusal = 0;
  {
    std::lock_guard lock(mutex_);
    refusal = checkTarget(key);
  }
  return std::make_unique<MemoryWrite>(*this, key, refusal, errors, options.newFileMode);
}

int MemoryTree::refusal(const fs::path& target) {
  std::lock_guard lock(mutex_);
  return checkTarget(keyOf(target));
}

bool MemoryTree::discard(const fs::path& target) {
  std::lock_guard lock(mutex_);
  const auto it = nodes_.find(keyOf(target));
  // Directories and other entries stay, and a missing file counts as discarded.
  if (it != nodes_.end() && it->second.kind == EntryKind::Regular) nodes_.erase(it);
  return true;
}

std::unique_ptr<FileAppend> MemoryTree::openAppend(const fs::path& file, DeviceErrors* errors,
                                                   const WriteOptions& options) {
  const std::string key = keyOf(file);
  int err = 0;
  {
    std::lock_guard lock(mutex_);
    err = checkTarget(key);
    // A missing file is made at open, before the first append. Braced initialisers run left to
    // right, so clock_ already holds the new tick and serves as the inode number.
    if (err == 0 && find(key) == nullptr) nodes_[key] = Node{EntryKind::Regular, {}, options.newFileMode, tick(), static_cast<std::uint64_t>(clock_)};
  }
  return std::make_unique<MemoryAppend>(*this, key, err, errors);
}

int MemoryTree::commitFile(const std::string& key, std::vector<std::uint8_t> bytes, unsigned newMode) {
  std::lock_guard lock(mutex_);
  if (const int err = checkTarget(key)) return err;
  Node& node = nodes_[key];
  // tick() starts at 1, so 0 marks a node just made by the lookup above. The root has 0 too, but
  // checkTarget has already refused directories.
  if (node.modified == 0) node.mode = newMode;  // a new file; a replaced one keeps its bits
  node.kind = EntryKind::Regular;
  node.bytes = std::move(bytes);
  node.modified = tick();
  node.inode = static_cast<std::uint64_t>(node.modified);  // the temporary file renamed in place
  return 0;
}

int MemoryTree::appendFile(const std::string& key, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // Looked up by key on each append without a new permission check, so setMode() after the open
  // does not stop it.
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return ENOENT;  // removed meanwhile
  it->second.bytes.insert(it->second.bytes.end(), bytes.begin(), bytes.end());
  it->second.modified = tick();
  return 0;
}

int MemoryTree::rename(const fs::path& from, const fs::path& to, Replace replace) {
  std::lock_guard lock(mutex_);
  const std::string source = keyOf(from);
  const std::string target = keyOf(to);
  const Node* node = find(source);
  if (node == nullptr) return ENOENT;
  // Tested before the Replace rule, so renaming an entry to itself succeeds even with
  // Replace::Refused.
  if (source == target) return 0;
  const Node* parent = find(parentOf(target));
  if (parent == nullptr) return ENOENT;
  if (parent->kind != EntryKind::Directory) return ENOTDIR;
  if (const Node* existing = find(target)) {
    if (replace == Replace::Refused) return EEXIST;
    if (existing->kind == EntryKind::Directory) return EISDIR;
  }
  // "/a" cannot move to "/a/b"; the added slash still lets it move to "/ab".
  if (target.starts_with(source + "/")) return EINVAL;
  // The entry and everything below it move.
  std::vector<std::pair<std::string, Node>> moved;
  // Renaming "/a" to "/b" turns "/a/x" into "/b/x". The whole map is walked, as a sibling such as
  // "/a.c" sorts between "/a" and "/a/x".
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (it->first == source || it->first.starts_with(source + "/")) {
      moved.emplace_back(target + it->first.substr(source.size()), std::move(it->second));
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, moving] : moved) nodes_[key] = std::move(moving);
  return 0;
}

int MemoryTree::remove(const fs::path& path) {
  std::lock_guard lock(mutex_);
  const std::string key = keyOf(path);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return ENOENT;
  if (key == "/") return EBUSY;
  if (it->second.kind == EntryKind::Directory) {
    const auto next = std::next(it);
    if (next != nodes_.end() && next->first.starts_with(key + "/")) return ENOTEMPTY;
  }
  nodes_.erase(it);
  return 0;
}

int MemoryTree::makeDirectories(const fs::path& directory, unsigned mode) {
  std::lock_guard lock(mutex_);
  std::string key;
  // Works from the top down, and parts already made stay when a later one fails. In an empty tree,
  // "/a/b" with mode 0555 makes "/a", then returns EACCES because "/a" has no write bit.
  for (const fs::path& part : fs::path(keyOf(directory)).relative_path()) {
    key += '/';
    key += part.string();
    const Node* node = find(key);
    if (node == nullptr) {
      const Node* parent = find(parentOf(key));
      if (!writable(parent->mode)) return EACCES;
      nodes_[key] = Node{EntryKind::Directory, {}, mode & 07777, tick(), static_cast<std::uint64_t>(clock_)};
    } else if (node->kind != EntryKind::Directory) {
      return ENOTDIR;
    }
  }
  return 0;
}

LockResult MemoryTree::lock(const std::string& key) {
  // Locks are kept by key, apart from the nodes, and a second request conflicts even within one
  // thread. The holder reported is the number given to setLockHolder().
  if (locked_.contains(key)) return {nullptr, EWOULDBLOCK, holder_};
  locked_.insert(key);
  return {std::make_unique<MemoryLock>(*this, key), 0, 0};
}

LockResult MemoryTree::lockFile(const fs::path& file) {
  std::lock_guard lock(mutex_);
  const std::string key = keyOf(file);
  const Node* node = find(key);
  if (node == nullptr) {
    if (const int err = checkTarget(key)) return {nullptr, err, 0};
    // Locking a missing file creates it empty; an existing one is locked whatever its mode bits.
    nodes_[key] = Node{EntryKind::Regular, {}, 0600, tick(), static_cast<std::uint64_t>(clock_)};
  } else if (node->kind != EntryKind::Regular) {
    return {nullptr, node->kind == EntryKind::Directory ? EISDIR : EINVAL, 0};
  }
  // The local guard named lock hides the method, hence this->.
  return this->lock(key);
}

LockResult MemoryTree::lockDirectory(const fs::path& directory) {
  std::lock_guard lock(mutex_);
  const std::string key = keyOf(directory);
  const Node* node = find(key);
  if (node == nullptr) return {nullptr, ENOENT, 0};
  if (node->kind != EntryKind::Directory) return {nullptr, ENOTDIR, 0};
  return this->lock(key);
}

void MemoryTree::unlock(const std::string& key) {
  std::lock_guard lock(mutex_);
  locked_.erase(key);
}

void MemoryTree::put(const fs::path& file, std::string_view bytes, unsigned mode) {
  const std::string key = keyOf(file);
  // makeDirectories takes the mutex itself, so it must run before the guard below; the other order
  // would lock it twice.
  makeDirectories(parentOf(key), 0755);
  std::lock_guard lock(mutex_);
  nodes_[key] = Node{EntryKind::Regular, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), mode, tick(), static_cast<std::uint64_t>(clock_)};
}

void MemoryTree::putOther(const fs::path& path) {
  const std::string key = keyOf(path);
  makeDirectories(parentOf(key), 0755);
  std::lock_guard lock(mutex_);
  nodes_[key] = Node{EntryKind::Other, {}, 0644, tick(), static_cast<std::uint64_t>(clock_)};
}

void MemoryTree::setMode(const fs::path& path, unsigned mode) {
  std::lock_guard lock(mutex_);
  // Leaves the modification time as it was and passes over a missing path.
  if (const auto it = nodes_.find(keyOf(path)); it != nodes_.end()) it->second.mode = mode;
}

std::optional<std::string> MemoryTree::contents(const fs::path& file) const {
  std::lock_guard lock(mutex_);
  const Node* node = find(keyOf(file));
  if (node == nullptr || node->kind != EntryKind::Regular) return std::nullopt;
  return std::string(node->bytes.begin(), node->bytes.end());
}

std::vector<std::string> MemoryTree::names(const fs::path& directory) const {
  std::vector<std::string> names;
  std::lock_guard lock(mutex_);
  // list() would take the mutex a second time. A missing directory gives no names, as its listing
  // has an error and no entries.
  for (const DirectoryEntry& entry : listLocked(keyOf(directory)).entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryTree::setLockHolder(long pid) {
  std::lock_guard lock(mutex_);
  holder_ = pid;
}

}  // namespace zrk::platform
