// How the last link on a serial line ended, kept between programs in a private
// per-user state folder ($XDG_STATE_HOME/zq5270, else ~/.local/state/zq5270, 0700).
// A link that ends cleanly leaves a record; the next link on the line takes it away as
// it opens, so a link that was killed, failed, or is still running leaves none.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace host {

// The folder, made when missing; "" when there is none that only this user can use.
std::string PrivateStateDir();

// The link on the line opened as fd (device number device) ends cleanly: everything
// the far end still sends will have arrived within settleUs from now. Noted with the
// device's access and change times as they are now, so a later user shows.
void RecordCleanEnd(int fd, dev_t device, int64_t settleUs);

// Takes the line's record away as a link opens it: how many microseconds from now
// the last link's late bytes may still arrive (0: nothing more can come), or -1 when
// that is not known (no record, another user of the line since, a record not ours).
int64_t TakeCleanEnd(int fd, dev_t device);

}  // namespace host
