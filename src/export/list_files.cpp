/*
 * Builds the four text lists in memory. Each function lets addHead write and close the head,
 * fetches the record numbers in its list's order and formats one line per record. The printf
 * widths only pad, so a text wider than its column pushes the rest of the line to the right; just
 * the name text is cut beforehand.
 */
#include "export/list_files.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "core/event_store.h"
#include "export/record_order.h"
#include "printing/printing.h"

namespace zrk {
namespace {

// Makes a copy of its own that ends in a zero byte, as %s needs. The temporary copies live until
// the add() call they are passed to has returned.
template <std::size_t N>
std::string str(const TextSlot<N>& slot) {
  return std::string(text(slot));
}

// In CP437 a character is one byte, so the cut never splits one. With width 24, a NAME of 20
// characters and the ", " leave room for two letters of VORNAME.
std::string nameText(const ParticipantRecord& record, std::size_t width) {
  std::string name = str(record.NAME);
  name += ", ";
  name += text(record.VORNAME);
  if (name.size() > width) name.resize(width);
  return name;
}

// " " and 78 "═".
std::string rule() {
  std::string r(" ");
  for (int i = 0; i < 78; ++i) r += "═"_cp;
  r += '\n';
  return r;
}

// The column line must bring its own "\n". TITEL is passed as an argument and not as the format,
// so a "%" in it stays plain text. endHead() comes last, so that the head length takes in the
// blank line and the CR bytes.
void addHead(TextFileBuilder& out, const EventStore& store, std::string_view columns, bool blankLine) {
  const std::string line = rule();
  out.add("   %s\n", str(store.header.TITEL).c_str());
  out.addText("\n");
  out.addText(line);
  out.addText(columns);
  out.addText(line);
  if (blankLine) out.addText("\n");
  out.endHead();
}

}  // namespace

ExportFile ResultListFile(const EventStore& store) {
  TextFileBuilder out;
  addHead(out, store, "      Name, Vorname            Verein               Zeit       Jg    Kl./Rang  \n", false);
  const std::string prefix = str(store.header.AKVORSATZ);
  for (const int k : RecordsByPlace(store)) {
    const ParticipantRecord& r = store.record(k);
    out.add("%4d. %-24s %-20s %-10s %4d  %s%-5s %3d\n", r.PLATZ, nameText(r, 24).c_str(), str(r.VEREIN).c_str(),
            str(r.ZEIT).c_str(), r.JG, prefix.c_str(), str(r.KLASSE).c_str(), r.KLPLATZ);
  }
  return out.take();
}

ExportFile ClassListFile(const EventStore& store) {
  TextFileBuilder out;
  addHead(out, store, "      Name, Vorname                    Verein                Zeit        Jg    \n", false);
  const std::string prefix = str(store.header.AKVORSATZ);
  for (const int k : RecordsByClassRank(store)) {
    const ParticipantRecord& r = store.record(k);
    if (r.KLPLATZ == 1) out.add("\n      %s%s:\n", prefix.c_str(), str(r.KLASSE).c_str());
    out.add(" %3d. %-32s %-20s  %-10s  %4d\n", r.KLPLATZ, nameText(r, 32).c_str(), str(r.VEREIN).c_str(),
            str(r.ZEIT).c_str(), r.JG);
  }
  return out.take();
}

ExportFile NumberListFile(const EventStore& store) {
  TextFileBuilder out;
  addHead(out, store, "  Stnr   Name, Vorname                 Verein                Jg     Klasse     \n", true);
  const std::string prefix = str(store.header.AKVORSATZ);
  for (const int k : RecordsByStartNumber(store)) {
    const ParticipantRecord& r = store.record(k);
    // The name is cut to 28 but padded to 29, which keeps a gap before the club. STNR prints
    // signed although the order is unsigned: -1 counts as 65535 there and comes after 32767.
    out.add(" %5d   %-29s %-21s %4d   %s%-6s%-4s\n", r.STNR, nameText(r, 28).c_str(), str(r.VEREIN).c_str(), r.JG,
            prefix.c_str(), str(r.KLASSE).c_str(), str(r.KRIT).c_str());
  }
  return out.take();
}

ExportFile AlphaListFile(const EventStore& store) {
  TextFileBuilder out;
  addHead(out, store, "  Name, Vorname                 Stnr    Verein               Jg    Klasse      \n", true);
  const std::string prefix = str(store.header.AKVORSATZ);
  for (const int k : recordsInPrefixOrder(store, 0)) {
    const ParticipantRecord& r = store.record(k);
    // The name may fill its 28 columns completely; the gap comes from %6d, since a positive 16-bit
    // number has at most five digits.
    out.add("  %-28s%6d    %-20s %-4d  %s%-5s %-4s\n", nameText(r, 28).c_str(), r.STNR, str(r.VEREIN).c_str(), r.JG,
            prefix.c_str(), str(r.KLASSE).c_str(), str(r.KRIT).c_str());
  }
  return out.take();
}

}  // namespace zrk
