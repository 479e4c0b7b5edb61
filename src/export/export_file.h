#pragma once
// The bytes of one export file, built in memory before anything is written.
//
// Text files are built as the program's formats give them, with "\n" at the
// end of each line; on disk every "\n" is CR LF (DOS text mode), so the
// builder writes CR LF at once. Texts are CP437 bytes as stored. The head is
// the part written and checked as a step of its own before the rest.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zrk {

struct ExportFile {
  std::vector<std::uint8_t> bytes;
  std::size_t headLength = 0;
};

class TextFileBuilder {
 public:
  // Appends printf-formatted text, each "\n" as CR LF.
  [[gnu::format(printf, 2, 3)]] void add(const char* format, ...);
  void addText(std::string_view text);
  // The head ends here.
  void endHead() { file_.headLength = file_.bytes.size(); }
  ExportFile take() { return std::move(file_); }

 private:
  ExportFile file_;
};

}  // namespace zrk
