#pragma once
// At start-up: a recovery copy left over by a program that died is offered
// and restored, or kept as a dated backup; then this program's own copy is
// taken. At the end: a normal end removes the own copy.

namespace zrk {

struct Program;

// Offers a left-over copy (question 19). OK restores the store, header,
// working directory, record shown and times list (ZRK.LST written anew);
// Abbruch keeps the copy under a dated name and starts empty. A damaged copy
// is refused with message 46 and kept. Then takes this program's own copy.
void OfferRecoveryCopy(Program& program);

// Hands the state to the recovery copy when it changed (off the key path).
void UpdateRecoveryCopy(Program& program);

// A normal end: the recovery copy is no longer needed.
void RemoveRecoveryCopy(Program& program);

}  // namespace zrk
