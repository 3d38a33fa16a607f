// Das Terminal über ncursesw: Zellen als Unicode-Glyphen in den Farben des
// Terminals, Tasten roh gelesen und selbst dekodiert (samt den Folgen, die
// die Beschreibung des Terminals nennt), Wiederherstellung der Betriebsart
// beim Ende, nach einem Abbruch und bei Signalen. Ein Signal oder ein
// aufgelegtes Terminal wird beim Tastenlesen ausgeführt. Jede Folge der
// Beschreibung geht durch tputs: Füllangaben wie "$<5>" sind Pausen, kein
// Text.
#include "plattform/terminal.h"

#include <curses.h>
#include <term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "plattform/ausgabe.h"
#include "plattform/cp437.h"
#include "plattform/darstellung.h"
#include "plattform/signale.h"

namespace {

// ---- Zustand für das Zurücksetzen (ein Terminal je Prozess) ----

int gEingabe = STDIN_FILENO;
int gAusgabe = STDOUT_FILENO;
struct termios gUrsprung {};
// Rücksetzfolge (Attribute, Farben, Cursor sichtbar), beim Start berechnet,
// damit der Notausgang nur noch write() braucht.
char gRuecksetzen[256];
std::size_t gRuecksetzenLaenge = 0;
bool gAktiv = false;

constexpr long kZeichenAbstandMs = 100;

long JetztMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Liest ein Weckrohr leer: viele Größenwechsel sind ein Neuzeichnen.
void RohrLeeren(int fd) {
  char puffer[64];
  while (read(fd, puffer, sizeof puffer) > 0) {
  }
}

bool Gueltig(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); }

bool Kann(const char* faehigkeit) { return Gueltig(tigetstr(faehigkeit)); }

// Was tputs sendet, landet hier.
std::string* gTputsZiel = nullptr;

int TputsZeichen(int c) {
  gTputsZiel->push_back(static_cast<char>(c));
  return c;
}

// Die Bytes, die tputs für eine Folge der Beschreibung sendet: Füllzeichen
// nach ihren Angaben (oder, wo das Terminal keine hat, eine Pause beim
// Berechnen), nie "$<…>" als Text.
std::string Gesendet(const char* folge) {
  std::string bytes;
  if (!Gueltig(folge)) return bytes;
  gTputsZiel = &bytes;
  tputs(folge, 1, TputsZeichen);
  gTputsZiel = nullptr;
  return bytes;
}

void RuecksetzenAnhaengen(const char* name) {
  const std::string s = Gesendet(tigetstr(name));
  if (gRuecksetzenLaenge + s.size() >= sizeof gRuecksetzen) return;
  std::memcpy(gRuecksetzen + gRuecksetzenLaenge, s.data(), s.size());
  gRuecksetzenLaenge += s.size();
}

// Ein Terminal, das den Cursor nicht setzen oder den Schirm nicht löschen
// kann, zeigte die Bildschirme nicht, nähme aber Tasten an: es gilt wie ein
// unbekanntes. Geprüft an der Beschreibung allein, bevor etwas gesendet ist.
bool Brauchbar() {
  int fehler = 0;
  if (setupterm(nullptr, gAusgabe, &fehler) != OK) return false;
  const bool brauchbar = Kann("cup") && Kann("clear");
  del_curterm(cur_term);
  return brauchbar;
}

// Für den Notausgang: Betriebsart und Attribute zurück, ohne zu zeichnen
// (das Terminal ist vielleicht schon fort); der Bildschirm bleibt stehen.
void ModusZuruecksetzen() {
  if (!gAktiv) return;
  gAktiv = false;
  UngeprueftSchreiben(gAusgabe, std::string_view(gRuecksetzen, gRuecksetzenLaenge));
  tcsetattr(gEingabe, TCSANOW, &gUrsprung);
}

void SignaleZurueck(Signale& signale) {
  signale.RuecksetzungSetzen(nullptr);
  signale.NotausgangZuruecknehmen();
  signale.GroessenwechselZuruecknehmen();
}

// Die Darstellung rechnet mit den Farbnummern, die curses auch hat.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

attr_t CursesAttribute(std::uint8_t a) {
  attr_t attr = A_NORMAL;
  if (a & attribut::Fett) attr |= A_BOLD;
  if (a & attribut::Gedaempft) attr |= A_DIM;
  if (a & attribut::Unterstrichen) attr |= A_UNDERLINE;
  if (a & attribut::Blinken) attr |= A_BLINK;
  if (a & attribut::Invers) attr |= A_REVERSE;
  return attr;
}

}  // namespace

Terminal::Terminal(Bildquelle& quelle, Signale& signale) : quelle_(quelle), signale_(signale) {}

Terminal::~Terminal() {
  if (aktiv_) Ende(false);
}

bool Terminal::Starten() {
  if (aktiv_) return true;
  if (!isatty(gEingabe) || !isatty(gAusgabe)) return false;
  if (tcgetattr(gEingabe, &gUrsprung) != 0) return false;
  if (!Brauchbar()) return false;

  // Der Notausgang und der Größenwechsel vor newterm: curses setzt dann
  // keine eigene Behandlung für diese Signale.
  if (!signale_.NotausgangEinrichten()) return false;
  if (!signale_.GroessenwechselEinrichten()) {
    signale_.NotausgangZuruecknehmen();
    return false;
  }

  SCREEN* schirm = newterm(nullptr, stdout, stdin);
  if (schirm == nullptr) {
    SignaleZurueck(signale_);
    return false;
  }
  set_term(schirm);

  // Kein zweiter Bildschirm: der letzte Bildschirm soll nach dem Ende
  // stehen bleiben. newterm hat schon umgeschaltet; nach dem Senden seiner
  // Ausgabe sofort zurück. Der Rückweg von endwin findet dann nur noch den
  // ersten Bildschirm vor und lässt ihn stehen.
  refresh();
  if (const std::string zurueck = Gesendet(tigetstr("rmcup")); !zurueck.empty()) {
    std::fflush(stdout);
    UngeprueftSchreiben(gAusgabe, zurueck);
  }
  for (const BeschriebeneTaste& t : kBeschriebeneTasten)
    if (const char* folge = tigetstr(t.faehigkeit); Gueltig(folge)) dekoder_.FolgeLernen(folge, t.scan);

  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // die Folgen dekodiert der Tastendekoder
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // jede Ausgabe vollständig, auch wenn Tasten warten
  // UTF-8 braucht alle acht Bits der Eingabe.
  struct termios t {};
  if (tcgetattr(gEingabe, &t) == 0 && (t.c_iflag & ISTRIP)) {
    t.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
    tcsetattr(gEingabe, TCSADRAIN, &t);
    def_prog_mode();
  }

  faehigkeiten_ = Faehigkeiten{0, Kann("rev"), Kann("bold"), Kann("smul")};
  if (has_colors()) {
    start_color();
    faehigkeiten_.farben = COLORS >= 16 && COLOR_PAIRS > 128 ? 16 : 8;
    for (const Farbpaar& p : FarbpaareEinrichten(faehigkeiten_, COLOR_PAIRS)) init_pair(p.nummer, p.vg, p.hg);
  }

  gRuecksetzenLaenge = 0;
  RuecksetzenAnhaengen("sgr0");
  RuecksetzenAnhaengen("op");
  RuecksetzenAnhaengen("cnorm");

  aktiv_ = true;
  gAktiv = true;
  signale_.RuecksetzungSetzen(ModusZuruecksetzen);
  allesNeu_ = true;
  GroesseNeu();
  quelle_.BeobachterSetzen(this);
  return true;
}

bool Terminal::GrossGenug() const { return LINES >= Bildstand::kZeilen && COLS >= Bildstand::kSpalten; }

void Terminal::GroesseNeu() {
  winsize ws{};
  if (ioctl(gAusgabe, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  // Alles neu: auch was außerhalb der 80 × 25 Zellen steht, wird gelöscht.
  attrset(A_NORMAL);
  erase();
  clearok(curscr, TRUE);
  allesNeu_ = true;
  hinweisSichtbar_ = false;
}

void Terminal::Hinweiszeichnen() {
  static const std::string kHinweis =
      "Das Fenster ist zu klein: bitte auf mindestens 80 × 25 Zeichen vergrößern.";
  attrset(A_NORMAL);
  erase();
  // Wortweise auf die Fensterbreite umbrechen.
  const int breite = std::max(COLS, 1);
  int zeile = 0, spalte = 0;
  std::size_t pos = 0;
  while (pos < kHinweis.size() && zeile < LINES) {
    std::size_t ende = kHinweis.find(' ', pos);
    if (ende == std::string::npos) ende = kHinweis.size();
    const std::string wort = kHinweis.substr(pos, ende - pos);
    const int laenge = static_cast<int>(Utf8Laenge(wort));
    if (spalte > 0 && spalte + 1 + laenge > breite) {
      ++zeile;
      spalte = 0;
    }
    if (zeile >= LINES) break;
    if (spalte > 0) ++spalte;
    mvaddstr(zeile, spalte, wort.c_str());
    spalte += laenge;
    pos = ende + 1;
  }
  curs_set(0);
  refresh();
  hinweisSichtbar_ = true;
}

void Terminal::Zeichnen(bool cursorZeigen) {
  if (!aktiv_) return;
  ungezeichnet_ = false;
  if (!GrossGenug()) {
    if (!hinweisSichtbar_) Hinweiszeichnen();
    return;
  }
  if (hinweisSichtbar_) {
    hinweisSichtbar_ = false;
    attrset(A_NORMAL);
    erase();
    clearok(curscr, TRUE);
    allesNeu_ = true;
  }
  const Bildstand& bild = quelle_.Bild();
  for (const std::size_t i : GeaenderteZellen(allesNeu_ ? nullptr : &gesendet_, bild)) {
    const Darstellung d = ZelleDarstellen(bild.zellen[i], faehigkeiten_);
    const wchar_t glyphe[2] = {static_cast<wchar_t>(d.glyphe), L'\0'};
    cchar_t zeichen;
    setcchar(&zeichen, glyphe, CursesAttribute(d.attribute), d.paar, nullptr);
    // In der letzten Zelle meldet curses einen Fehler, zeichnet aber.
    mvadd_wch(static_cast<int>(i) / Bildstand::kSpalten, static_cast<int>(i) % Bildstand::kSpalten, &zeichen);
  }
  gesendet_ = bild;
  allesNeu_ = false;
  const int cs = std::clamp(quelle_.Bild().cursorSpalte, 1, Bildstand::kSpalten);
  const int cz = std::clamp(quelle_.Bild().cursorZeile, 1, Bildstand::kZeilen);
  move(cz - 1, cs - 1);
  curs_set(cursorZeigen ? 1 : 0);
  refresh();
}

void Terminal::Geschrieben() {
  if (!aktiv_) return;
  // Gezeichnet wird erst, wenn seit 100 ms Ausgaben anstehen: ein Bildschirm,
  // der sich rasch aufbaut, erscheint so ohne Zwischenbilder, ein langer
  // Lauf mit Zähler trotzdem fortlaufend.
  const long jetzt = JetztMs();
  if (!ungezeichnet_) {
    ungezeichnet_ = true;
    ungezeichnetSeitMs_ = jetzt;
  } else if (jetzt - ungezeichnetSeitMs_ >= kZeichenAbstandMs) {
    Zeichnen(false);
  }
}

void Terminal::BlindesVerwerfen() {
  // Bei zu kleinem Fenster steht nur der Hinweis da: blind Getipptes zählt
  // nicht.
  if (!GrossGenug()) dekoder_.Verwerfen();
}

bool Terminal::Einlesen(long timeoutMs) {
  // Ist die Eingabe fort, meldet poll sie ohne Ende als lesbar: dann nicht
  // mehr fragen (ein negativer Deskriptor zählt für poll nicht).
  pollfd fds[3] = {{eingabeFort_ ? -1 : gEingabe, POLLIN, 0},
                   {signale_.GroessenWecker(), POLLIN, 0},
                   {signale_.Wecker(), POLLIN, 0}};
  const int n = poll(fds, 3, timeoutMs < 0 ? -1 : static_cast<int>(std::min(timeoutMs, 100000L)));
  if (n < 0) return errno == EINTR;
  if (n == 0) {
    dekoder_.Zeitablauf(JetztMs());
    BlindesVerwerfen();
    return false;
  }
  // Zuerst die Tasten: was vor einem Größenwechsel kam, gilt für die alte
  // Größe.
  if (fds[0].revents & POLLNVAL) {
    eingabeFort_ = true;
    signale_.EingabeVerloren();
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    unsigned char puffer[256];
    const ssize_t r = read(gEingabe, puffer, sizeof puffer);
    if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) {
      // Das Terminal ist fort (aufgelegt): das gilt als SIGHUP, nicht als
      // Grund, ohne Ende auf Tasten zu warten.
      eingabeFort_ = true;
      signale_.EingabeVerloren();
    }
    const long jetzt = JetztMs();
    for (ssize_t i = 0; i < r; ++i) dekoder_.Byte(puffer[i], jetzt);
    BlindesVerwerfen();
  }
  if (fds[1].revents & POLLIN) {
    RohrLeeren(signale_.GroessenWecker());
    GroesseNeu();
  }
  return true;
}

void Terminal::Abwarten(bool jedesGedrueckte) {
  Zeichnen(true);
  while (true) {
    // Das Signal geht vor: auch schon getippte Tasten ändern nichts mehr.
    if (signale_.Anstehend()) signale_.Ausfuehren();
    if ((jedesGedrueckte ? dekoder_.EtwasBereit() : dekoder_.TasteBereit()) && GrossGenug()) return;
    Einlesen(dekoder_.RestMs(JetztMs()));
    if (allesNeu_) Zeichnen(true);  // nach einem Größenwechsel
  }
}

std::uint8_t Terminal::TasteLesen() {
  Abwarten(false);
  return dekoder_.Naechste();
}

std::uint8_t Terminal::TasteAbwarten() {
  Abwarten(true);
  return dekoder_.NaechstesGedrueckte();
}

bool Terminal::TasteWartet() {
  if (!aktiv_) return false;
  if (!dekoder_.TasteBereit()) Einlesen(0);
  // Eine angefangene Escape-Folge abwarten (höchstens die Esc-Pause), damit
  // sie als eine Taste zählt oder verworfen ist.
  while (dekoder_.EscapeOffen() && !signale_.Anstehend()) Einlesen(dekoder_.RestMs(JetztMs()));
  if (allesNeu_) Zeichnen(false);
  // Was keine Taste ist und vor keiner Taste steht, beantwortet keine
  // spätere Aufforderung mehr.
  if (!dekoder_.TasteBereit()) dekoder_.Verwerfen();
  // Bei einem Signal wartet keine Taste mehr: das folgende TasteLesen
  // handelt danach.
  return !signale_.Anstehend() && dekoder_.TasteBereit() && GrossGenug();
}

void Terminal::Warten(int ms) {
  Zeichnen(false);
  const long ende = JetztMs() + std::max(ms, 0);
  long rest;
  // Ein Signal kürzt die Pause ab, verbraucht wird es hier nicht: gehandelt
  // wird beim nächsten Tastenlesen.
  while (!signale_.Anstehend() && (rest = ende - JetztMs()) > 0) {
    // Tasten bleiben im Terminal, bis sie gelesen werden; nur ein
    // Größenwechsel wird hier beantwortet.
    pollfd fds[2] = {{signale_.GroessenWecker(), POLLIN, 0}, {signale_.Wecker(), POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(rest)) > 0 && (fds[0].revents & POLLIN)) {
      RohrLeeren(signale_.GroessenWecker());
      GroesseNeu();
      Zeichnen(false);
    }
  }
}

void Terminal::Beenden() { Ende(true); }

void Terminal::Zuruecksetzen() {
  if (!aktiv_) return;
  Zeichnen(true);
  quelle_.BeobachterSetzen(nullptr);
  // Ohne endwin: das löschte die unterste Zeile. Der Bildschirm mit der
  // Fehlerzeile bleibt, nur die Betriebsart wird zurückgesetzt.
  gAktiv = false;
  UngeprueftSchreiben(gAusgabe, std::string_view(gRuecksetzen, gRuecksetzenLaenge));
  tcsetattr(gEingabe, TCSADRAIN, &gUrsprung);
  SignaleZurueck(signale_);
  aktiv_ = false;
}

void Terminal::Ende(bool zeichnen) {
  if (!aktiv_) return;
  if (zeichnen) Zeichnen(true);
  quelle_.BeobachterSetzen(nullptr);
  gAktiv = false;
  endwin();
  // endwin lässt den Cursor unten links; er gehört an den Cursor des
  // Bildstands (nach dem Ende: oben links auf dem gelöschten Bildschirm).
  if (GrossGenug() && Gueltig(cursor_address)) {
    const int cs = std::clamp(quelle_.Bild().cursorSpalte, 1, Bildstand::kSpalten);
    const int cz = std::clamp(quelle_.Bild().cursorZeile, 1, Bildstand::kZeilen);
    UngeprueftSchreiben(gAusgabe, Gesendet(tiparm(cursor_address, cz - 1, cs - 1)));
  }
  tcsetattr(gEingabe, TCSADRAIN, &gUrsprung);
  SignaleZurueck(signale_);
  aktiv_ = false;
}
