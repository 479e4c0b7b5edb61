#pragma once
// At start-up: a recovery copy left over by a program that died is offered
// and restored, or kept as a dated backup; then this program's own copy is
// taken. At the end: a normal end removes the own copy, or keeps it when the
// event in memory is not on disk.

namespace zrk {

struct Program;

// Offers a left-over copy (question 19). OK restores the store, header,
// working directory, record shown and times list (ZRK.LST written anew) and
// makes the copy this program's own; Abbruch keeps the copy under a dated
// name and starts empty. A damaged copy is refused with message 46 and kept.
// Then this program's copy follows every change; message 65 says when it
// cannot be written.
void OfferRecoveryCopy(Program& program);

// Hands the state to the recovery copy when it changed (off the key path).
void UpdateRecoveryCopy(Program& program);

// Message 65, once each time the copy stops being written.
void ReportRecoveryProblem(Program& program);

// A normal end: the recovery copy is no longer needed, unless the event in
// memory is not on disk; then it is kept (message 66 says where).
void EndRecoveryCopy(Program& program);

}  // namespace zrk
