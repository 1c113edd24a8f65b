-- The launcher's actions and presentation functions.
require "n_common"
