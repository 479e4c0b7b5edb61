#pragma once
// The program's files in memory, for tests: a tree of directories and
// regular files (and "other" entries standing for a pipe or a device) with
// permission bits, owners and modification times, locks that conflict like
// the host's, and the faults of FaultyFileSystem at every named step. Paths
// are taken as they are: relative ones from the root. Safe to use from
// several threads at once.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/file_system.h"

namespace zrk::platform {

// The tree itself, without faults.
class MemoryTree : public FileSystem {
 public:
  MemoryTree();

  FileContents read(const std::filesystem::path& file, std::size_t limit) override;
  FileInfo inspect(const std::filesystem::path& path, bool followLinks = true) override;
  DirectoryListing list(const std::filesystem::path& directory) override;

  std::unique_ptr<FileWrite> create(const std::filesystem::path& target, DeviceErrors* errors,
                                    const WriteOptions& options = {}) override;
  int refusal(const std::filesystem::path& target) override;
  bool discard(const std::filesystem::path& target) override;
  std::unique_ptr<FileAppend> openAppend(const std::filesystem::path& file, DeviceErrors* errors,
                                         const WriteOptions& options = {}) override;

  int rename(const std::filesystem::path& from, const std::filesystem::path& to,
             Replace replace = Replace::Allowed) override;
  int remove(const std::filesystem::path& path) override;
  int makeDirectories(const std::filesystem::path& directory, unsigned mode) override;

  LockResult lockFile(const std::filesystem::path& file) override;
  LockResult lockDirectory(const std::filesystem::path& directory) override;

  // Setting up and looking at the tree. put() makes the missing directories.
  void put(const std::filesystem::path& file, std::string_view bytes, unsigned mode = 0644);
  void putOther(const std::filesystem::path& path);  // a named pipe or device
  void setMode(const std::filesystem::path& path, unsigned mode);
  std::optional<std::string> contents(const std::filesystem::path& file) const;
  std::vector<std::string> names(const std::filesystem::path& directory) const;  // sorted
  // The process a held lock reports as its holder to the next one asking.
  void setLockHolder(long pid);

  // Used by the writers and locks it hands out.
  int commitFile(const std::string& key, std::vector<std::uint8_t> bytes, unsigned newMode);
  int appendFile(const std::string& key, std::span<const std::uint8_t> bytes);
  void unlock(const std::string& key);

 private:
  struct Node {
    EntryKind kind = EntryKind::Regular;
    std::vector<std::uint8_t> bytes;
    unsigned mode = 0644;
    std::int64_t modified = 0;
    std::uint64_t inode = 0;
  };

  static std::string keyOf(const std::filesystem::path& path);
  static std::string parentOf(const std::string& key);
  const Node* find(const std::string& key) const;
  DirectoryListing listLocked(const std::string& key) const;
  int checkTarget(const std::string& key) const;  // what the atomic writer refuses
  std::int64_t tick() { return ++clock_; }
  LockResult lock(const std::string& key);

  mutable std::mutex mutex_;
  std::map<std::string, Node> nodes_;
  std::set<std::string> locked_;
  std::int64_t clock_ = 0;
  long holder_ = 0;
};

namespace detail {
struct MemoryTreeHolder {
  MemoryTree tree;
};
}  // namespace detail

class MemoryFileSystem : private detail::MemoryTreeHolder, public FaultyFileSystem {
 public:
  MemoryFileSystem() : FaultyFileSystem(tree) {}
  MemoryTree& files() { return tree; }
  const MemoryTree& files() const { return tree; }
};

}  // namespace zrk::platform
