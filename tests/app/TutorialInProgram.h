#pragma once
// The manual's tutorial typed into the program as its reader does: a new document (ファイル →
// 新規作成), the section, its soils typed into the soil dialog, then every setting of chapter 13's
// tables through the field or switch of the dialog it names, each dialog opened from the flow pane
// and closed with OK; the slide mass is chosen in the block dialog by the entry the text names. A
// setting goes only where the text sends it, and a value goes through its field's own check, so a
// value the field refuses (out of its range) fails the test, and so does an item the text names
// that no field of that dialog holds. A value the text marks 「（初期値のまま）」 is not typed: the
// field must already show it.

#include "tests/app/TestProgram.h"
#include "tests/support/TutorialCase.h"

// Types the whole tutorial into the program's first case of a new document and runs its
// calculations: steps 1 to 4, the runs the manual prints registered.
void TypeTutorial(TestProgram& program, const TutorialInput& input);
