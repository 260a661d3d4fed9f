// How often this process has waited for a reply from an X server.
//
// Every round trip in Xlib (XSync, XGetImage, XFixesFetchRegion...) ends in
// _XReply, which waits for the server's answer. This process's own definition of
// it comes first for every library, counts, and hands over to Xlib's. Events and
// errors do not count: they come without anyone waiting.
#pragma once

namespace deskdig::testing {

unsigned long ReplyWaits();

}  // namespace deskdig::testing
