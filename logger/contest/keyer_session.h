// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyer inside the running logger: started after the contest is read,
// its values in the status header, the entry line's contact handed to the
// macros, device problems shown, and everything released at quit.
namespace zk {

struct LoggerState;
struct HeaderValues;

// After the port discovery: the devices the user named take their places
// (only for the program on this machine, see UseThisMachine).
void ApplyUserPortSettings(LoggerState& state);
// The ticks (fast with CW, else the user tick alone), then the driver and
// name of the contest's port; a device problem is kept for ShowKeyerMessages.
void StartKeyer(LoggerState& state);
// Quit: with CW the port released with its key up; the ticks stop; the port
// and the operating time are back in the contest parameters.
void StopKeyer(LoggerState& state);

// Escape in the entry fields: sending stops at once, the key goes up.
void StopKeying(LoggerState& state);
// Copies the entry line's call, report and number for the macros.
void UpdateEntryContact(LoggerState& state);
// The keyer's part of the status header.
void FillKeyerHeaderValues(const LoggerState& state, HeaderValues& values);
// The whole status header again, then the log window.
void RedrawKeyerHeader(LoggerState& state);
// Device problems not yet shown, one a row at the foot of the information
// area, each cut to the row. They stand until the operator's next key, and
// HideKeyerNotices (the call field runs it after each key) gives the rows
// back as they were.
void ShowKeyerMessages(LoggerState& state);
void HideKeyerNotices(LoggerState& state);
// While the entry line waits for a key: a Winkeyer may fail meanwhile, and
// its notice is shown at once.
bool KeyerNoticesMayCome(const LoggerState& state);
void ShowDueKeyerNotices(LoggerState& state);

}  // namespace zk
