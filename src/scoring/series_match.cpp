/*
 * Pairs the records of two races one to one by surname, first letter of the first name and class.
 * PairSeriesRecords groups the file's records by matchKey and walks those lists, while
 * PairSeriesRecordsByScan tries every combination through SeriesMatch. Both run the same passes
 * from best to worst fit, so their results agree as long as matchKey and sameKey agree on what is
 * equal.
 */
#include "scoring/series_match.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "base/cp437.h"
#include "core/race_time.h"

namespace zrk {
namespace {

bool sameSurname(std::string_view a, std::string_view b) { return cp437::equalNoCaseAZ(a, b); }

bool timed(const ParticipantRecord& r) { return TimeToSeconds(text(r.ZEIT)).value > 0.0; }

bool eligible(const ParticipantRecord& r) { return r.PLATZ != 0 && timed(r); }

bool sameKey(const ParticipantRecord& a, const ParticipantRecord& b) {
  return a.VORNAME[0] == b.VORNAME[0] && a.KL_IDX == b.KL_IDX && sameSurname(text(a.NAME), text(b.NAME));
}

// How well a matching pair fits: 3 same first name and year of birth, 2 same
// first name, 1 same year of birth, 0 neither.
int fit(const ParticipantRecord& file, const ParticipantRecord& store) {
  // The first name weighs more than the year: Anna 1970 against Anna 1971 gives 2, against Andrea
  // 1970 it gives 1.
  return (text(file.VORNAME) == text(store.VORNAME) ? 2 : 0) + (file.JG == store.JG ? 1 : 0);
}

constexpr int kBestFit = 3;

// Has to change together with sameKey: records that sameKey holds equal need equal keys, or the
// index misses pairs. Surname Maier, first letter A and class 258 give MAIER, NUL, A and the bytes
// 2 and 1.
std::string matchKey(const ParticipantRecord& r) {
  std::string key;
  for (const char c : text(r.NAME)) key += cp437::upperAZ(c);
  key += '\0';
  key += r.VORNAME[0];
  key += static_cast<char>(r.KL_IDX & 0xFF);
  key += static_cast<char>((r.KL_IDX >> 8) & 0xFF);
  return key;
}

}  // namespace

bool SeriesMatch(const ParticipantRecord& file, const ParticipantRecord& store) {
  return eligible(file) && eligible(store) && sameKey(file, store);
}

SeriesPairs PairSeriesRecordsByScan(std::span<const ParticipantRecord> file,
                                    std::span<const ParticipantRecord> store) {
  SeriesPairs partner(store.size(), -1);
  std::vector<bool> taken(file.size(), false);
  // One pass per fit keeps a weak pair from using up a better one's record: with Andrea 1980
  // before Anna 1982 in the store and one Anna 1982 in the file, pass 3 gives her to the second
  // record and the first stays at -1.
  for (int wanted = kBestFit; wanted >= 0; --wanted)
    for (std::size_t k = 0; k < store.size(); ++k) {
      if (partner[k] >= 0) continue;
      for (std::size_t r = 0; r < file.size(); ++r) {
        if (taken[r] || !SeriesMatch(file[r], store[k]) || fit(file[r], store[k]) != wanted) continue;
        partner[k] = static_cast<int>(r);
        taken[r] = true;
        break;
      }
    }
  return partner;
}

SeriesPairs PairSeriesRecords(std::span<const ParticipantRecord> file, std::span<const ParticipantRecord> store) {
  // The file's eligible records by match key, each list in file order.
  std::unordered_map<std::string, std::vector<int>> byKey;
  byKey.reserve(file.size());
  for (std::size_t r = 0; r < file.size(); ++r)
    if (eligible(file[r])) byKey[matchKey(file[r])].push_back(static_cast<int>(r));

  // The pointers lead into byKey, whose entries must stay in place until the passes are done; null
  // means no possible partner.
  std::vector<const std::vector<int>*> candidates(store.size(), nullptr);
  for (std::size_t k = 0; k < store.size(); ++k) {
    if (!eligible(store[k])) continue;
    if (const auto found = byKey.find(matchKey(store[k])); found != byKey.end()) candidates[k] = &found->second;
  }

  SeriesPairs partner(store.size(), -1);
  std::vector<bool> taken(file.size(), false);
  for (int wanted = kBestFit; wanted >= 0; --wanted)
    for (std::size_t k = 0; k < store.size(); ++k) {
      if (partner[k] >= 0 || !candidates[k]) continue;
      for (const int r : *candidates[k]) {
        const auto ri = static_cast<std::size_t>(r);
        if (taken[ri] || fit(file[ri], store[k]) != wanted) continue;
        partner[k] = r;
        taken[ri] = true;
        break;
      }
    }
  return partner;
}

}  // namespace zrk
