// A slot file: the logic state as an image with code, compressed.
#pragma once

#include "script/script.h"

namespace gf::save {

// Does all of a save that can fail for a reason other than the disk. GF.WriteSaveFile takes the
// result as its second argument, and otherwise does this itself.
script::Table prepare_slot_file(script::State state);

// GF.EventSaveName for the current scenario: from slot file name to the length of the event log
// when that file was written. Scenarios have slots of the same names.
script::Table save_marks(script::State state);

// The first record of o_misc, which holds the flags `nosave` and `can_save`.
script::Value misc_record(script::State state);

}  // namespace gf::save
