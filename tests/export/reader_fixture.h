#pragma once
// Running the readers other programs bring (python3 with dbfread, csv and
// html.parser; dbview) over an exported file, and reading what they say.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_file.h"

namespace zrk::test {

struct ReaderRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

inline ReaderRun runReader(const std::string& command) {
  ReaderRun run;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  run.status = ::pclose(pipe);
  return run;
}

// The system's python3 (the Debian one, which has python3-dbfread), running
// `script` with the file as its argument.
inline ReaderRun runPython(std::string_view script, const std::filesystem::path& file) {
  const std::filesystem::path scriptFile = file.string() + ".py";
  std::ofstream(scriptFile) << script;
  return runReader("/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "'");
}

inline void writeBytes(const std::filesystem::path& path, const ExportFile& file) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

}  // namespace zrk::test
