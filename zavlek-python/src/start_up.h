// What the module takes from the interpreter once per process.
//
// Some of what the module's calls use comes from the interpreter: its
// interpreted code (interpreted.h), with what that takes of the
// interpreter's own modules (its JSON reader and text decoder), and what its
// collector says of itself. Getting them runs interpreted
// code, and with it the handlers of the signals that arrived meanwhile: in
// the middle of a call, a handler's exception would end up inside a lookup
// that may fail and goes on without it, or in a value that depends on when
// the signal came. So all of it is taken while the module is set up, where
// a handler's exception simply fails the import, and calls never run
// interpreted code that they did not ask for.
#pragma once

namespace zavlek::py {

// Takes it all; later calls do nothing. Raises what the interpreter raises.
void take_from_interpreter();

}  // namespace zavlek::py
