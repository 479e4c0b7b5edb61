#pragma once
// What registration offers the other subsystems: the entry form, its field
// editor, and the participant archive.

#include "registration/archive_lookup.h"
#include "registration/entry_form.h"
