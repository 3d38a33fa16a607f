// Vorgeladen (LD_PRELOAD) macht diese Bibliothek jeden Sync-Aufruf
// wirkungslos: fsync, fdatasync, syncfs, sync und sync_file_range melden
// Erfolg und tun nichts. Die Gegenprobe der Plattentests: so darf kein
// Speichern einen Stromausfall überstehen.
#include <fcntl.h>
#include <unistd.h>

extern "C" {
int fsync(int) { return 0; }
int fdatasync(int) { return 0; }
int syncfs(int) { return 0; }
void sync() {}
int sync_file_range(int, off64_t, off64_t, unsigned int) { return 0; }
}
