#pragma once
// Who in the event in memory ran in another race: the pairs of a series.
//
// A record R of the other file and a record K of the store are the same
// participant when
//   1. their surnames (NAME) are equal, the letters A-Z compared without
//      regard to case (ä, ö, ü and every other character exactly),
//   2. the first characters of their first names (VORNAME) are equal,
//   3. their class indices (KL-IDX) are equal,
//   4. both are placed, and
//   5. both have a time: a runner placed by hand with an empty time did not
//      finish that race as far as a series can tell.
// Start number, year of birth, club and sex are not compared.
//
// Pairs are one to one: a store record takes at most one record of the
// file, and a file record goes to at most one store record (two sisters
// Anna and Andrea in the same class are two runners, not one runner with
// two times). Pairs are chosen best first: every pair of the same full first
// name and year of birth, then of the same full first name, then of the same
// year of birth, then the rest; within each kind the store records in store
// order, each taking the earliest free file record of that kind.

#include <cstdint>
#include <span>
#include <vector>

#include "core/participant_record.h"

namespace zrk {

bool SeriesMatch(const ParticipantRecord& file, const ParticipantRecord& store);

// For each record of `store`, the index into `file` of its partner, or -1.
using SeriesPairs = std::vector<int>;

// The pairs, found through an index of the file by the match key.
SeriesPairs PairSeriesRecords(std::span<const ParticipantRecord> file, std::span<const ParticipantRecord> store);
// The same pairs by trying every store record against every file record:
// the plain statement of the rule, kept to check the index against.
SeriesPairs PairSeriesRecordsByScan(std::span<const ParticipantRecord> file,
                                    std::span<const ParticipantRecord> store);

}  // namespace zrk
