// Entries typed into the entry form and saved with F8, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/menu_states.h"
#include "base/cp437.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::K;
using test::T;
using test::TestProgram;
using test::play;

// Started up with a named, empty event, so that new entries need no title.
void startNamed(TestProgram& t) {
  t.startUp();
  t.name("95LAUF");
}

// A record image laid out by hand, field by field at its offset.
class RecordImage {
 public:
  RecordImage& number(std::size_t offset, int value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes_[offset] = static_cast<char>(u & 0xFF);
    bytes_[offset + 1] = static_cast<char>(u >> 8);
    return *this;
  }
  RecordImage& text(std::size_t offset, std::string_view utf8) {
    const std::string cp = cp437::fromUtf8(utf8);
    std::memcpy(bytes_.data() + offset, cp.data(), cp.size());
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_ = std::string(144, '\0');
};

struct Entry {
  int stnr;
  const char *name, *vorname, *strasse, *ort, *land;
  int jg;
  const char *sex, *klasse;
  const char* verein;
  int ma;
  const char* krit;
  int klIdx;
};

std::string imageOf(const Entry& e) {
  return RecordImage()
      .number(0, e.stnr)
      .text(2, e.name)
      .text(23, e.vorname)
      .text(39, e.strasse)
      .text(60, e.ort)
      .text(81, e.land)
      .number(88, e.jg)
      .text(90, e.sex)
      .text(92, e.klasse)
      .text(100, e.verein)
      .number(122, e.ma)
      .text(124, e.krit)
      .number(142, e.klIdx)
      .bytes();
}

// Version 1, an empty title, JAHR "95", count, placed 0, 58 counters 0.
std::string headerOf(int count) {
  std::string h(211, '\0');
  h[0] = 1;
  h[74] = '9';
  h[75] = '5';
  h[91] = static_cast<char>(count);
  return h;
}

TEST(EntryForm, ThreeEntriesTypedAndSavedByteForByte) {
  TestProgram t;
  startNamed(t);
  setText(t->settings.clubKeys[1], "TV Kirchzarten"_cp);
  play(t.backend, {
      K(key::F(1)),
      // 1: trailing blanks dropped, LAND upper-cased, sex typed in lower case,
      // the year's last two digits typed over the default 1960.
      T("17"), K(key::Enter), T("Müller  "), K(key::Enter), T("Eva"), K(key::Enter),
      T("Hauptstr. 5"), K(key::Enter), T("79100 Freiburg"), K(key::Enter), T("d"), K(key::Enter),
      T("w"), K(key::Enter), T("61"), K(key::Enter), T("LG Dreisam"), K(key::Enter), T("3"),
      K(key::Enter), T("A"), K(key::Enter),
      // 2: leading zeros dropped, TAB copies street, town, country and team,
      // F2 takes the club of the second club key.
      T("0023"), K(key::Enter), T("Schäfer"), K(key::Enter), K(key::Enter), K(key::Tab), K(key::Enter),
      K(key::Tab), K(key::Enter), K(key::Tab), K(key::Enter), K(key::Enter), T("82"), K(key::Enter),
      K(key::F(2)), K(key::Enter), K(key::Tab), K(key::Enter), K(key::Enter),
      // 3: no start number, the year typed whole from its first digit.
      K(key::Enter), T("Öztürk"), K(key::Enter), T("Ali"), K(key::Enter), K(key::Enter), K(key::Enter),
      K(key::Enter), K(key::Enter), K(key::Home), T("1935"), K(key::Enter), K(key::Enter), K(key::Enter),
      T("B2"), K(key::Enter),
      // The fourth, blank record is dropped; F8 saves.
      K(key::Esc), K(key::F(8)),
  });
  RunCommandLoop(t.program());

  EXPECT_EQ(t.messages(), std::vector<int>{});
  ASSERT_EQ(t->store.count, 3);
  EXPECT_EQ(t->store.current, 3);
  const std::string expected =
      headerOf(3) +
      imageOf({17, "Müller", "Eva", "Hauptstr. 5", "79100 Freiburg", "D", 1961, "W", "W 30", "LG Dreisam", 3, "A",
               48}) +
      imageOf({23, "Schäfer", "", "Hauptstr. 5", "79100 Freiburg", "D", 1982, "M", "M SB", "TV Kirchzarten", 3,
               "", 12}) +
      imageOf({0, "Öztürk", "Ali", "", "", "", 1935, "M", "M 60", "", 0, "B2", 24});
  const auto saved = t.dir.readFile("95LAUF.ZRK");
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(static_cast<int>(static_cast<std::uint8_t>((*saved)[i])),
              static_cast<int>(static_cast<std::uint8_t>(expected[i])))
        << "byte " << i;
  EXPECT_EQ(t.text(72, 24, 3), "3•3");
  EXPECT_TRUE(t->menu.enabled(cmd::EditEntry));
  EXPECT_TRUE(t->menu.enabled(cmd::DeleteEntry));
}

}  // namespace
}  // namespace zrk
