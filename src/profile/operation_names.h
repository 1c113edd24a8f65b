// GF.call reaches every operation through a local named `f`, so that is all the VM can say of their
// names. The real name stands on the line of the script that defines the operation.
#pragma once

#include <string>

#include "script/state.h"

namespace gf::profile {

// Sets the global PREFIX_TO_FILEPATH: the folder of a script, by the beginning of its name.
void publish_script_folders(script::State state);

// The name in a row's title, or in place of "f" the operation's where it can be found.
std::string real_name(script::Table title);

}  // namespace gf::profile
