/*
 * Turns paging keys and scroll-bar clicks into record numbers, counted from 1 in store order.
 * PageByKey and ScrollBarTarget only compute a target; Page applies the key's step and alone
 * changes the current record. Steps by place search the whole store, since places need not follow
 * store order.
 */
#include "app/paging.h"

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

int placeOf(const EventStore& store, int k) { return store.record(k).PLATZ; }

// The last record in store order holding `place`, or `fallback`.
int lastWithPlace(const EventStore& store, int place, int fallback) {
  int found = fallback;
  for (int k = 1; k <= store.count; ++k)
    if (placeOf(store, k) == place) found = k;
  return found;
}

PageStep previousPlace(const EventStore& store, int c) {
  const int p = placeOf(store, c);
  if (p < 2) return {c};
  // When no record holds the place, c itself comes back and the check below finds the gap: with
  // places 1, 2 and 4, PgUp from 4 looks for 3 and stays.
  const int k = lastWithPlace(store, p - 1, c);
  if (placeOf(store, k) != p - 1) return {c, msg::PlacingGap};
  return {k};
}

PageStep nextPlace(const EventStore& store, int c) {
  const int p = placeOf(store, c);
  // Without this, a record with place 0 would step on to place 1.
  if (p == 0) return {c};
  if (p == store.placed) return {c, msg::LastPlaceReached};
  const int k = lastWithPlace(store, p + 1, c);
  if (placeOf(store, k) != p + 1) return {c, msg::PlacingGap};
  return {k};
}

// The first record holding the highest place above 1.
int highestPlace(const EventStore& store, int c) {
  // Starting at 1 leaves c unchanged when no place is higher; the strict comparison keeps the
  // first of equal places.
  int best = 1;
  for (int k = 1; k <= store.count; ++k)
    if (placeOf(store, k) > best) {
      best = placeOf(store, k);
      c = k;
    }
  return c;
}

}  // namespace

PageStep PageByKey(const EventStore& store, int k) {
  const int c = store.current;
  const int n = store.count;
  if (c < 1 || c > n) return {c};  // nothing to page through
  switch (k) {
    case key::Home: return {c > 1 ? 1 : c};
    case key::End: return {n};
    case key::Up: return {c > 1 ? c - 1 : c};
    case key::Down: return {c < n ? c + 1 : c};
    case key::PgUp: return previousPlace(store, c);
    case key::PgDn: return nextPlace(store, c);
    case key::CtrlHome: return {lastWithPlace(store, 1, c)};
    case key::CtrlEnd: return {highestPlace(store, c)};
    default: return {c};
  }
}

int ScrollBarTarget(const EventStore& store, int row) {
  const int n = store.count;
  if (row == kScrollBarTop) return 1;
  if (row == kScrollBarBottom) return n;
  if (row > kScrollBarTop && row < kScrollBarBottom) {
    const int c = (row - kScrollUpRow) * n / (kScrollBarBottom - kScrollBarTop + 1);
    // The integer division gives 0 for a small product, but records start at 1.
    return c == 0 ? 1 : c;
  }
  return store.current;
}

void Page(Program& program, int key) {
  const PageStep step = PageByKey(program.store, key);
  if (step.message != 0) {
    MessageBox(program.messages(), step.message);
    return;
  }
  program.store.current = static_cast<std::int16_t>(step.current);
  ShowRecord(program, step.current, false);
}

}  // namespace zrk
