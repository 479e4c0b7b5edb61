#pragma once
// The recovery copy: everything the program's files would hold about the
// race in memory, in one image, so that a program that died can be brought
// back to where it stood.
//
// Layout (little-endian, no padding):
//     0   8  "ZRKCOPY1"
//     8   2  length W of the working directory, at most 255
//    10   W  working directory (CP437)
//   +0    9  DATEI slot
//   +9    2  current record, i16
//   +11 120  classRankCounters 0..59, i16 each (the event file holds 1..58)
//   +131  4  length E of the event image, u32
//   +135  E  the event file's layout
//   +..   4  length T of the times list image, u32
//   +..   T  ZRK.LST's layout
// and, only while the merge template holds edits not yet in its file:
//   +0    4  "SDS1"
//   +4    6  the template's slot name
//   +10   4  length S of the template, u32
//   +14   S  the .SDS layout
// An image is written whole or not at all, so anything else than exactly
// this (a wrong mark, a length out of range, an image its reader does not
// take whole, bytes left over) is a damaged image and restores nothing. The
// copy on disk is such an image with a journal of later changes behind it
// (recovery_journal.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_file.h"
#include "core/event_store.h"
#include "core/merge_template.h"
#include "core/time_list.h"

namespace zrk {

inline constexpr std::string_view kRecoveryMark = "ZRKCOPY1";
inline constexpr std::size_t kRecoveryDirectoryMaxLength = 255;
inline constexpr std::string_view kRecoveryTemplateMark = "SDS1";
inline constexpr std::size_t kRecoveryTemplateSectionMaxSize = 4 + 6 + 4 + kTemplateFileMaxSize;
inline constexpr std::size_t kRecoveryImageMaxSize = 8 + 2 + kRecoveryDirectoryMaxLength + 9 + 2 + 120 + 4 +
                                                     kEventFileMaxSize + 4 + kTimeListFileMaxSize +
                                                     kRecoveryTemplateSectionMaxSize;

// `unsavedTemplate`: the merge template when it holds edits not yet saved.
std::vector<std::uint8_t> encodeRecoveryImage(const EventStore& store, const TimeList& times,
                                              const MergeTemplate* unsavedTemplate = nullptr);

enum class RecoveryRead { Ok, Damaged };

// Takes a whole image into `store` and `times`, and a template it holds into
// `unsavedTemplate` (when given; `templateRestored` says whether it held
// one); on Damaged all are left as they were.
RecoveryRead decodeRecoveryImage(std::span<const std::uint8_t> bytes, EventStore& store, TimeList& times,
                                 MergeTemplate* unsavedTemplate = nullptr, bool* templateRestored = nullptr);

// The length of the template section at the start of `bytes`, 0 when they
// do not start with a whole one.
std::size_t recoveryTemplateSectionLength(std::span<const std::uint8_t> bytes);

}  // namespace zrk
