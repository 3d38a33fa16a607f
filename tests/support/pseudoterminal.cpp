// Das Kind am Pseudoterminal: forkpty, Lesen von Ausgabe und Meldungen,
// Marken in der Ausgabe.
#include "support/pseudoterminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <csignal>

#include "plattform/ausgabe.h"

namespace {

using Uhr = std::chrono::steady_clock;

// Eine Zeichenkette nach den Regeln der Terminals (APC): sie zeigt nichts
// und bewegt den Cursor nicht.
constexpr std::string_view kMarke = "\x1b_bestand-marke\x1b\\";

}  // namespace

// Runs a callback in a forked child on its own pseudoterminal while the test drives it from
// outside. Terminal output and line messages come back on separate descriptors; Pumpen polls both
// and appends to two buffers. The waiting methods repeat Pumpen until their condition holds or
// time runs out, so the child's output keeps being drained meanwhile.
std::string Testname(std::string term) {
  for (char& c : term)
    if (c == '-') c = '_';
  return term;
}

void Melden(int meldung, std::string_view text) {
  const std::string zeile = std::string(text) + "\n";
  // A short write counts as failure. _exit leaves without running the exit handlers and static
  // destructors copied from the parent.
  if (::write(meldung, zeile.data(), zeile.size()) != static_cast<ssize_t>(zeile.size())) ::_exit(91);
}

void Markieren() {
  if (AllesSchreiben(STDOUT_FILENO, kMarke) != 0) ::_exit(91);
}

void Schlafen(long ms) {
  // Splits into seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns. When interrupted,
  // nanosleep stores the remaining time in rest, and the loop continues with that.
  timespec rest{ms / 1000, (ms % 1000) * 1000000};
  while (::nanosleep(&rest, &rest) != 0) {
  }
}

std::string Status(int status) {
  if (WIFSIGNALED(status)) return "Signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "Exit " + std::to_string(WEXITSTATUS(status));
  return "?";
}

Pseudoterminal::Pseudoterminal(const std::string& term, const Ablauf& ablauf) {
  int meld[2];
  // On failure pid_ stays -1, which Gestartet() reports as false.
  if (::pipe2(meld, O_CLOEXEC) != 0) return;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  start_ = Uhr::now();
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    ::close(meld[0]);
    ::setenv("TERM", term.c_str(), 1);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // The _exit after this keeps the child from returning into the test's code.
    ablauf(meld[1]);
    ::_exit(0);
  }
  ::close(meld[1]);
  // The parent has given up its write end by now; otherwise the pipe would never report end of
  // file after the child is gone.
  if (pid_ < 0) {
    ::close(meld[0]);
    return;
  }
  meldung_ = meld[0];
}

Pseudoterminal::~Pseudoterminal() {
  // Once Abwarten has reaped the child, its pid may belong to another process, so it must not be
  // signalled again.
  if (pid_ > 0 && !ende_.beendet) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (meldung_ >= 0) ::close(meldung_);
  if (slave_ >= 0) ::close(slave_);
}

bool Pseudoterminal::BisMeldung(std::string_view text, std::chrono::milliseconds frist) {
  const auto ende = Uhr::now() + frist;
  // Searches the whole buffer, so a message that came earlier, or was already fetched by
  // NaechsteMeldung, satisfies it at once.
  while (meldungen.find(std::string(text) + "\n") == std::string::npos) {
    if (Uhr::now() >= ende) return false;
    Pumpen(20);
  }
  return true;
}

std::optional<std::string> Pseudoterminal::NaechsteMeldung(std::chrono::milliseconds frist) {
  const auto ende = Uhr::now() + frist;
  std::size_t zeilenende;
  while ((zeilenende = meldungen.find('\n', abgeholt_)) == std::string::npos) {
    if (Uhr::now() >= ende || meldung_ < 0) return std::nullopt;
    Pumpen(20);
  }
  // With "a\nb\n" the first call returns "a" and moves abgeholt_ to 2, where the next search
  // starts. The buffer itself stays intact for BisMeldung.
  std::string zeile = meldungen.substr(abgeholt_, zeilenende - abgeholt_);
  abgeholt_ = zeilenende + 1;
  return zeile;
}

std::optional<std::string> Pseudoterminal::BisMarke(std::chrono::milliseconds frist) {
  const auto ende = Uhr::now() + frist;
  std::size_t stelle;
  while ((stelle = ausgabe.find(kMarke)) == std::string::npos) {
    if (Uhr::now() >= ende || master_ < 0) return std::nullopt;
    Pumpen(20);
  }
  std::string davor = ausgabe.substr(0, stelle);
  // Removes the marker along with the text before it; later output stays for the next call.
  ausgabe.erase(0, stelle + kMarke.size());
  return davor;
}

bool Pseudoterminal::Bis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist) {
  const auto ende = Uhr::now() + frist;
  while (!bedingung()) {
    if (Uhr::now() >= ende) return false;
    Pumpen(1);
  }
  return true;
}

bool Pseudoterminal::Tippen(std::string_view bytes) {
  return master_ >= 0 && ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void Pseudoterminal::Auflegen() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

int Pseudoterminal::SlaveOffenHalten() {
  // O_NOCTTY keeps this terminal from becoming the test process's controlling terminal. Repeated
  // calls return the same descriptor, which the destructor closes.
  if (slave_ < 0 && master_ >= 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  return slave_;
}

Kindende Pseudoterminal::Abwarten(std::chrono::milliseconds frist) {
  const auto grenze = Uhr::now() + frist;
  while (!ende_.beendet && Uhr::now() < grenze) {
    rusage nutzung{};
    int status = 0;
    // WNOHANG returns at once, so the loop can keep reading; a child blocked on a full terminal
    // could otherwise never finish. wait4 also supplies the CPU times of this child.
    if (::wait4(pid_, &status, WNOHANG, &nutzung) == pid_) {
      ende_.beendet = true;
      ende_.status = status;
      ende_.sekunden = std::chrono::duration<double>(Uhr::now() - start_).count();
      ende_.cpu = static_cast<double>(nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec) +
                  static_cast<double>(nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1e6;
      break;
    }
    Pumpen(10);
  }
  // Output may still be buffered after the child ends; reading goes on until a round brings
  // nothing.
  while (Pumpen(0)) {
  }
  return ende_;
}

bool Pseudoterminal::Pumpen(int ms) {
  // poll skips negative descriptors, so a side that is already closed can stay in the array as -1.
  pollfd fds[2] = {{master_, POLLIN, 0}, {meldung_, POLLIN, 0}};
  if (::poll(fds, 2, ms) <= 0) return false;
  bool etwas = false;
  char puffer[4096];
  // A hangup can arrive with data still unread, so it leads to a read first; only a read without
  // bytes closes the master.
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    const ssize_t n = ::read(master_, puffer, sizeof puffer);
    if (n > 0) {
      ausgabe.append(puffer, static_cast<std::size_t>(n));
      etwas = true;
    } else {
      // Das Kind hat seine Seite geschlossen (EIO): nichts mehr zu lesen.
      Auflegen();
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = ::read(meldung_, puffer, sizeof puffer);
    // At end of file meldung_ becomes -1, which lets NaechsteMeldung give up before its deadline.
    if (n > 0) {
      meldungen.append(puffer, static_cast<std::size_t>(n));
      etwas = true;
    } else {
      ::close(meldung_);
      meldung_ = -1;
    }
  }
  return etwas;
}
