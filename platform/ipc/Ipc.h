#pragma once

// Signals between this program and a helper program of the same user (the updater), as local sockets in the
// user's runtime folder ($XDG_RUNTIME_DIR, private to the user; only the user's own processes may connect).
// One connection carries one line of ASCII: "set\n" for a named event, "close\n" for a close channel.
//
// Named event (auto-reset, created not set): the program creates it and waits for it while its events go on
// being handled (windows repaint, a close request gets through); a peer sets it by name.
//     NamedEvent event;                      // in the program
//     if (!event.create(u"Orvane"_qs)) ...   // errorText() says why
//     switch (event.wait(limit, [&] { return helperStillRuns(); })) { ... }
//     NamedEvent::set(u"Orvane"_qs);         // in the peer: true when the program got it
//
// Close channel: the program listens under closeChannelName(title, its process id) and closes its main window
// the ordinary way when asked; a peer that knows the title and the process id asks for it.
//     CloseChannel channel; channel.listen(closeChannelName(title, pid), [] { mainWindow->close(); });
//     CloseChannel::requestClose(closeChannelName(title, pid));   // in the peer
//
// Process ids: processRunning(pid) tells whether a process still exists.

#include "platform/ipc/CloseChannel.h"
#include "platform/ipc/NamedEvent.h"
