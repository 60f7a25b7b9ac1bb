#pragma once
// PrefsCommand: `floatpark prefs ...`, the preference store of a data folder seen from the shell.
//
//   list            one line per key, sorted by key: KEY TYPE VALUE (TYPE int, float or string;
//                   in a string value "\" is written "\\" and line breaks "\n", "\r" so that
//                   every key stays on one line)
//   get KEY         the value alone, as stored (floats in their shortest exact form)
//   set KEY TYPE V  writes V as TYPE; V must be a whole int or a finite float for those types
//   delete KEY      removes the key (absent keys too)
//
// Exit statuses: 0 done, 1 a missing key for `get` or a store that cannot be written, 2 a bad value.
#include <iosfwd>

#include "app/headless/CommandLine.h"

namespace app {

class PrefsCommand {
public:
    explicit PrefsCommand(const CommandLine& args) : args_(args) {}
    // Runs the action against the data folder's store; messages go to `err`.
    int run(std::ostream& out, std::ostream& err);

private:
    const CommandLine& args_;
};

}  // namespace app
