// Terminaltests über einen eigenen tmux-Server: Start des Programms hinter
// einem Hüllskript, das den Exit-Status und die Terminaleinstellungen
// festhält und das Fenster offen hält; Tasten, Aufnahmen und Farben.
#include "support/tmux.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Drives a program in a tmux session and looks at it from outside. Each tmux call goes through
// Ausfuehren, which runs a child process and collects its output. The constructor writes the
// script lauf.sh into the temporary folder and starts it. From then on the script and the tests
// talk only through small files in that folder (pid, vorher, nachher, status), while keys and
// screen contents go through tmux commands. Status returns a value only once the terminal settings
// after the run are on file, so ask for it before SttyNachher. Waiting means polling every 50 ms
// up to a deadline.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Für /bin/sh in einfache Anführungszeichen.
std::string Quote(std::string_view s) {
  // Between single quotes the shell interprets nothing, so only the quote itself needs care:
  // close, escaped quote, reopen. it's becomes 'it'\''s'. An empty string becomes '' and so stays
  // an argument of its own.
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// A file that is absent and one that is empty both give "". Pid and Status rely on this: either
// means "not there yet".
std::string DateiLesen(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return {};
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string OhneZeilenende(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

// Splits by code point, not by screen column. The lead byte gives the length: 0xE2 means 3 bytes,
// anything below 0xC0 means 1. At least one byte is consumed per round, so broken input cannot
// stall the loop.
std::vector<std::string> Utf8Zeichen(std::string_view s) {
  std::vector<std::string> z;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0xF0) n = 4;
    else if (b >= 0xE0) n = 3;
    else if (b >= 0xC0) n = 2;
    // A character cut off at the end of the text yields just the bytes that are left.
    n = std::min(n, s.size() - i);
    z.emplace_back(s.substr(i, n));
    i += n;
  }
  return z;
}

// Blocks until both outputs are closed and the child has ended. argv needs at least the program
// name, which is looked up in PATH. An empty umgebung means the environment of this process is
// inherited; otherwise it is replaced completely, not extended. If a pipe or the start fails, the
// result comes back with the status it was created with.
Aufruf Ausfuehren(const std::vector<std::string>& argv, const fs::path& ordner,
                  const std::vector<std::string>& umgebung) {
  Aufruf a;
  int aus[2], fehl[2];
  // With O_CLOEXEC the child keeps just the copies that dup2 puts on its outputs, and a child
  // started at the same time by another thread does not hold the write end open, which would delay
  // the end of the output.
  if (pipe2(aus, O_CLOEXEC) != 0) return a;
  if (pipe2(fehl, O_CLOEXEC) != 0) {
    close(aus[0]), close(aus[1]);
    return a;
  }
  posix_spawn_file_actions_t akt;
  posix_spawn_file_actions_init(&akt);
  posix_spawn_file_actions_addopen(&akt, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&akt, aus[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&akt, fehl[1], STDERR_FILENO);
  // Changes the folder in the child alone; the working directory of this process is shared by all
  // its threads.
  if (!ordner.empty()) posix_spawn_file_actions_addchdir_np(&akt, ordner.c_str());

  // posix_spawnp wants writable char pointers. They point into these copies, so args and env must
  // stay unchanged until after the call.
  std::vector<std::string> args = argv;
  std::vector<char*> av;
  for (auto& s : args) av.push_back(s.data());
  av.push_back(nullptr);
  std::vector<std::string> env = umgebung;
  std::vector<char*> ev;
  if (!env.empty()) {
    for (auto& s : env) ev.push_back(s.data());
    ev.push_back(nullptr);
  }
  pid_t pid = -1;
  const int fehler =
      posix_spawnp(&pid, av[0], &akt, nullptr, av.data(), env.empty() ? environ : ev.data());
  posix_spawn_file_actions_destroy(&akt);
  // The parent must give up its write ends, or read would never report the end and the loop below
  // would hang.
  close(aus[1]);
  close(fehl[1]);
  if (fehler != 0) {
    close(aus[0]), close(fehl[0]);
    return a;
  }
  // Beide Ausgaben zugleich lesen, damit keine Pipe voll läuft.
  pollfd fds[2] = {{aus[0], POLLIN, 0}, {fehl[0], POLLIN, 0}};
  int offen = 2;
  while (offen > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts too: a pipe closed without remaining data may report nothing else, and only
      // read then shows the end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char puffer[4096];
      const ssize_t n = read(fds[i].fd, puffer, sizeof puffer);
      if (n > 0) {
        (i == 0 ? a.ausgabe : a.fehler).append(puffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished output no longer wakes it while the
        // other is still being read.
        fds[i].fd = -1;
        --offen;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Same convention as the shell: a child killed by SIGKILL (9) gives 137.
  if (WIFEXITED(status)) a.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) a.status = 128 + WTERMSIG(status);
  return a;
}

Tmux::Tmux(const TmuxStart& start) : arbeit_("bestand-e2e") {
  // The process number separates parallel test processes, the counter the sessions within one.
  // substr(12) cuts "bestand-e2e-" off the folder name and leaves its random part.
  static std::atomic<int> zaehler{0};
  // Ein eigener Socket je Sitzung: kein Test berührt einen anderen Server.
  socket_ = "bestand-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++zaehler) + "-" +
            arbeit_.Pfad().filename().string().substr(12);

  // These words become arguments of env -i, so the program does not inherit the variables of the
  // test run.
  std::string umgebung = "HOME=" + Quote(arbeit_.Pfad().string()) + " LANG=" + Quote(start.lang) +
                         " TERM=" + Quote(start.term);
  const char* pfad = std::getenv("PATH");
  std::string suchpfad = pfad ? pfad : "/usr/bin:/bin";
  // A folder placed in front lets a test substitute programs that would otherwise be found further
  // along the path.
  if (!start.pfadVorne.empty()) suchpfad = start.pfadVorne.string() + ":" + suchpfad;
  umgebung += " PATH=" + Quote(suchpfad);

  // Builds a variant of the terminal description without bce, the capability that says erasing
  // fills with the current background colour. The result lies in the session's own folder and only
  // the program is pointed to it through TERMINFO.
  if (start.ohneBce) {
    const Aufruf beschreibung = Ausfuehren({"infocmp", "-x", start.term});
    if (beschreibung.status != 0) throw std::runtime_error("infocmp " + start.term);
    std::string text = beschreibung.ausgabe;
    for (std::size_t p; (p = text.find("bce,")) != std::string::npos;) text.erase(p, 4);
    // The unnamed stream is closed at the end of this statement, so tic finds the complete text.
    std::ofstream(arbeit_.Pfad() / "term.src") << text;
    const Aufruf tic = Ausfuehren(
        {"tic", "-x", "-o", (arbeit_.Pfad() / "terminfo").string(),
         (arbeit_.Pfad() / "term.src").string()});
    if (tic.status != 0) throw std::runtime_error("tic: " + tic.fehler);
    umgebung += " TERMINFO=" + Quote((arbeit_.Pfad() / "terminfo").string());
  }
  // Vorgeladenes (etwa Sync-Aufrufe, die nichts tun) gilt auch dem Programm.
  if (const char* vorgeladen = std::getenv("LD_PRELOAD"); vorgeladen != nullptr && *vorgeladen)
    umgebung += " LD_PRELOAD=" + Quote(vorgeladen);
  // These come last because env lets a later assignment win: a test can override LANG or PATH this
  // way.
  for (const auto& e : start.umgebung) umgebung += ' ' + Quote(e);

  const auto a = [this](const char* name) { return Quote((arbeit_.Pfad() / name).string()); };
  std::ofstream skript(arbeit_.Pfad() / "lauf.sh");
  // The order matters. $? must be saved directly after the program, before another command
  // replaces it. exec keeps the process number, so the pid file names the program itself. status
  // appears last and by renaming, so a reader never sees it half written, and both nachher files
  // exist by then. If cd fails, the script ends with 99 and status never appears.
  skript << "cd " << Quote(start.ordner.string()) << " || exit 99\n"
         << "stty -g > " << a("vorher") << "\n"
         // Etwas Text vor dem Start: ein Wechsel auf einen zweiten Bildschirm
         // und zurück brächte ihn nach dem Ende wieder zum Vorschein.
         << "echo 'Text vor dem Programm'\n"
         // Die innere Shell schreibt ihre Nummer und wird dann das Programm.
         << "env -i " << umgebung << " /bin/sh -c 'echo $$ > \"$0\"; exec \"$1\"' " << a("pid")
         << " " << Quote(start.programm) << "\n"
         << "echo $? > " << a("status.tmp") << "\n"
         << "stty -g > " << a("nachher") << "\n"
         << "stty -a > " << a("nachher-lesbar") << "\n"
         << "mv " << a("status.tmp") << " " << a("status") << "\n"
         // Das Fenster bleibt offen, damit der letzte Bildschirm lesbar ist.
         << "exec sleep 100000\n";
  // Written out before tmux starts the shell that reads it.
  skript.close();

  const Aufruf neu = Befehl({"new-session", "-d", "-s", "e2e", "-x", "80", "-y", "25",
                             "exec /bin/sh " + a("lauf.sh")});
  if (neu.status != 0) throw std::runtime_error("tmux new-session: " + neu.fehler);
}

// Runs before arbeit_ is destroyed, so the server is told to end before its folder is removed.
Tmux::~Tmux() {
  Befehl({"kill-server"});
  std::error_code fehler;
  // Der Server lässt seine Socketdatei liegen; sie gehört nur diesem Test.
  const char* tmp = std::getenv("TMUX_TMPDIR");
  const fs::path sockel = fs::path(tmp && *tmp ? tmp : "/tmp") /
                          ("tmux-" + std::to_string(getuid())) / socket_;
  fs::remove(sockel, fehler);
}

// Without a configuration file (/dev/null), personal tmux settings cannot change keys or display.
// Failure shows only in the returned status; the methods that send keys ignore it.
Aufruf Tmux::Befehl(std::vector<std::string> argumente) {
  std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), argumente.begin(), argumente.end());
  return Ausfuehren(argv);
}

// -l sends the text literally: "Enter" arrives as five letters, not as the key.
void Tmux::Text(std::string_view utf8) { Befehl({"send-keys", "-t", "e2e", "-l", std::string(utf8)}); }

void Tmux::Taste(const std::string& name) {
  Befehl({"send-keys", "-t", "e2e", name});
  // Das Programm wartet 50 ms, ob nach Esc eine Folge kommt.
  if (name == "Escape") std::this_thread::sleep_for(200ms);
}

void Tmux::Bytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e", "-H"};
  for (const char b : bytes) {
    char hex[4];
    // Without the cast a negative char would be widened: 0xE4 would print as ffffffe4 instead of
    // e4.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(b));
    args.emplace_back(hex);
  }
  Befehl(args);
}

std::vector<std::string> Tmux::Bild() {
  const Aufruf a = Befehl({"capture-pane", "-p", "-t", "e2e"});
  std::vector<std::string> zeilen;
  std::istringstream in(a.ausgabe);
  for (std::string z; std::getline(in, z);) {
    while (!z.empty() && z.back() == ' ') z.pop_back();
    zeilen.push_back(z);
  }
  return zeilen;
}

std::string Tmux::BildText() {
  std::string s;
  for (const auto& z : Bild()) s += z + "\n";
  return s;
}

// Row and column count from 1, in characters, so an umlaut is one. With laenge above 0 the result
// is padded with the blanks Bild removed: "Name" from column 3 with length 4 gives "me" and two
// blanks. With laenge 0 it is the rest of the row. A row outside the screen gives "" without
// padding.
std::string Tmux::Zeile(int zeile, int spalte, int laenge) {
  const auto bild = Bild();
  if (zeile < 1 || zeile > static_cast<int>(bild.size())) return {};
  auto zeichen = Utf8Zeichen(bild[static_cast<std::size_t>(zeile - 1)]);
  std::string s;
  for (int i = spalte - 1; i < static_cast<int>(zeichen.size()); ++i) {
    if (laenge > 0 && i >= spalte - 1 + laenge) break;
    s += zeichen[static_cast<std::size_t>(i)];
  }
  if (laenge > 0)
    for (int n = static_cast<int>(Utf8Zeichen(s).size()); n < laenge; ++n) s += ' ';
  return s;
}

// Compares exactly at this position. An empty text waits until the row is blank from spalte
// onwards. The screen is checked before the clock, so even a timeout of 0 looks once.
bool Tmux::Warten(std::string_view text, int spalte, int zeile, std::chrono::milliseconds timeout) {
  const int laenge = static_cast<int>(Utf8Zeichen(text).size());
  const auto ende = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (Zeile(zeile, spalte, laenge) == text) return true;
    if (std::chrono::steady_clock::now() >= ende) return false;
    std::this_thread::sleep_for(50ms);
  }
}

bool Tmux::Bis(const std::function<bool()>& bedingung, std::chrono::milliseconds timeout) {
  const auto ende = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (bedingung()) return true;
    if (std::chrono::steady_clock::now() >= ende) return false;
    std::this_thread::sleep_for(50ms);
  }
}

// Returns 0 if no number arrives in time. The shell creates the file before filling it; an empty
// one counts as 0 and the wait goes on.
int Tmux::Pid(std::chrono::milliseconds timeout) {
  int pid = 0;
  Bis([&] {
    pid = std::atoi(DateiLesen(arbeit_.Pfad() / "pid").c_str());
    return pid > 0;
  }, timeout);
  return pid;
}

// Rows are joined by line breaks, so text that wraps onto the next row is not found.
bool Tmux::WartenIrgendwo(std::string_view text, std::chrono::milliseconds timeout) {
  const auto ende = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (BildText().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= ende) return false;
    std::this_thread::sleep_for(50ms);
  }
}

// A position beyond the captured text gives the default colour, indistinguishable from an unstyled
// cell there.
TerminalFarbe Tmux::Farbe(int spalte, int zeile) {
  const Aufruf a = Befehl({"capture-pane", "-p", "-e", "-t", "e2e"});
  const auto zellen = FarbenZerlegen(a.ausgabe);
  if (zeile < 1 || zeile > static_cast<int>(zellen.size())) return {};
  const auto& z = zellen[static_cast<std::size_t>(zeile - 1)];
  if (spalte < 1 || spalte > static_cast<int>(z.size())) return {};
  return z[static_cast<std::size_t>(spalte - 1)].farbe;
}

namespace {
std::pair<int, int> ZweiZahlen(const std::string& s) {
  // Empty output leaves both at -1; Cursor then reports 0, 0, which lies outside its count from 1.
  int a = -1, b = -1;
  std::istringstream in(s);
  in >> a >> b;
  return {a, b};
}
}  // namespace

std::pair<int, int> Tmux::Cursor() {
  auto [x, y] = ZweiZahlen(Befehl({"display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}"}).ausgabe);
  // tmux counts the cursor from 0, the methods here from 1.
  return {x + 1, y + 1};
}

std::pair<int, int> Tmux::Groesse() {
  return ZweiZahlen(Befehl({"display-message", "-p", "-t", "e2e", "#{pane_width} #{pane_height}"}).ausgabe);
}

// nullopt means the program had not ended by the deadline. The number is the shell's $?, so a
// death by signal shows as 128 plus the signal.
std::optional<int> Tmux::Status(std::chrono::milliseconds timeout) {
  const auto ende = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const std::string s = DateiLesen(arbeit_.Pfad() / "status");
    if (!s.empty()) return std::atoi(s.c_str());
    if (std::chrono::steady_clock::now() >= ende) return std::nullopt;
    std::this_thread::sleep_for(50ms);
  }
}

std::string Tmux::SttyVorher() const { return OhneZeilenende(DateiLesen(arbeit_.Pfad() / "vorher")); }
std::string Tmux::SttyNachher() const { return OhneZeilenende(DateiLesen(arbeit_.Pfad() / "nachher")); }
std::string Tmux::SttyNachherLesbar() const { return DateiLesen(arbeit_.Pfad() / "nachher-lesbar"); }

// Walks through the text once. f holds the attributes in force and carries over from cell to cell
// and across line breaks, until a sequence changes it.
std::vector<std::vector<FarbZelle>> FarbenZerlegen(std::string_view s) {
  std::vector<std::vector<FarbZelle>> zeilen(1);
  TerminalFarbe f;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      zeilen.emplace_back();
      ++i;
      continue;
    }
    if (c == '\x1b') {
      if (i + 1 < s.size() && s[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
        if (j < s.size() && s[j] == 'm') {
          // SGR: Parameter nacheinander anwenden; leer heißt 0.
          std::vector<int> p;
          std::string zahl;
          // Runs up to and including the final m, which closes the last parameter. 1;31 gives 1
          // and 31, a bare m gives a single 0 and so resets everything.
          for (std::size_t k = i + 2; k <= j; ++k) {
            if (s[k] == ';' || s[k] == ':' || k == j) {
              p.push_back(zahl.empty() ? 0 : std::atoi(zahl.c_str()));
              zahl.clear();
            } else {
              zahl += s[k];
            }
          }
          for (std::size_t k = 0; k < p.size(); ++k) {
            // Colours are numbered 0 to 15, with -1 for the terminal's default: 31 gives 1, 94
            // gives 12.
            const int v = p[k];
            if (v == 0) f = TerminalFarbe{};
            else if (v == 1) f.fett = true;
            else if (v == 22) f.fett = false;
            else if (v == 5) f.blinken = true;
            else if (v == 25) f.blinken = false;
            else if (v == 7) f.invers = true;
            else if (v == 27) f.invers = false;
            else if (v == 4) f.unterstrichen = true;
            else if (v == 24) f.unterstrichen = false;
            else if (v >= 30 && v <= 37) f.vg = v - 30;
            else if (v >= 90 && v <= 97) f.vg = v - 90 + 8;
            else if (v == 39) f.vg = -1;
            else if (v >= 40 && v <= 47) f.hg = v - 40;
            else if (v >= 100 && v <= 107) f.hg = v - 100 + 8;
            else if (v == 49) f.hg = -1;
            else if ((v == 38 || v == 48) && k + 1 < p.size()) {
              // 38;5;208 sets the foreground to 208 and skips both extra values; otherwise the 5
              // would be taken for blinking. An RGB colour (38;2;r;g;b) is skipped likewise and
              // stored as -1.
              int farbe = -1;
              if (p[k + 1] == 5 && k + 2 < p.size()) farbe = p[k + 2], k += 2;
              else if (p[k + 1] == 2) k += 4;
              (v == 38 ? f.vg : f.hg) = farbe;
            }
          }
        }
        // In a sequence cut off at the end, j equals the length, so i lands behind it and the loop
        // ends.
        i = j + 1;
        continue;
      }
      // Andere Folgen (OSC …) bis zu ihrem Ende überspringen.
      std::size_t j = i + 1;
      if (j < s.size() && s[j] == ']') {
        while (j < s.size() && s[j] != '\x07' && !(s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\')) ++j;
        // BEL is one byte, the other terminator (ESC and backslash) two.
        i = j + (j < s.size() && s[j] == '\x07' ? 1 : 2);
      } else {
        i = j + 1;
      }
      continue;
    }
    // Four bytes hold the longest UTF-8 character; just the first of the pieces is used.
    const auto zeichen = Utf8Zeichen(s.substr(i, 4));
    const std::string& z = zeichen.front();
    zeilen.back().push_back(FarbZelle{z, f});
    i += z.size();
  }
  // A final line break has opened a row that holds nothing. Empty input therefore gives no rows at
  // all.
  if (zeilen.back().empty()) zeilen.pop_back();
  return zeilen;
}
