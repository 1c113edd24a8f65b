// Removals that wait beside a list until the list is next read.
//
// Each resume takes an entry from the front of a queue and the resumed coroutine's cases out of
// their wait lists. Made at once, each removal would move every entry behind it, and N programs
// resumed by one event would cost N² moves. So the removals are noted beside the list instead, out
// of the context, and one pass makes them all when the list is next read: the scheduler settles a
// wait list before it matches an event against it, whatever hands a list to a game or reads one on
// its behalf settles the whole context first, every tick ends settled, and so does a save. Frame
// hooks, engine callbacks and saves thus only ever see whole lists.
//
// A list that is settled has no note; the notes are lost with the list.
#pragma once

#include "script/script.h"

namespace gf::core::pending {

// How many entries have been taken from the list's front. Entries noted to go that stand right
// behind them are taken too; and when nothing is left the list is emptied.
script::Integer taken(script::Table list);

// Takes the entry after those already taken, and answers it; nil when there is none.
script::Value take_front(script::Table context, script::Table list);

// Notes that the first occurrence of `entry` in the list that is not taken or noted yet is to go.
void drop(script::Table context, script::Table list, script::Table entry);

// Whether an occurrence of `entry` is noted to go. A list without a note answers at once.
bool is_noted_to_go(script::Table list, script::Value entry);
bool has_note(script::Table list);

// Makes the noted removals.
void settle(script::Table list);
void settle_all(script::Table context);

// The length of a sequence that may be long. Measuring one whose array part has room to spare is a
// binary search over that part, which for a hundred thousand entries is a dozen cache misses; so
// the last length seen is kept, and believed while its end is still where it was.
script::Integer size(script::Table list);
void append(script::Table list, script::Value entry);
// The last entry, out of the list; nil when there is none.
script::Value take_last(script::Table list);

}  // namespace gf::core::pending
