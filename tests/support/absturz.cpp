// Die Abläufe der Absturz- und Stromausfalltests, ihr Lauf im Kind und die
// Prüfung des Ordners danach.
#include "support/absturz.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "app/hauptprogramm.h"
#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "support/dateisysteme.h"
#include "support/tastenschrift.h"

namespace {

// Runs the whole program in a forked child, ends it at a chosen point by a kill or a simulated
// power failure, and checks what the folder holds afterwards. OhneAusfallLaufen first yields the
// folder images before and after an undisturbed run; AusfaelleLaufen then repeats that run for n =
// 1, 2, … on fresh copies until one gets through, and StandPruefen judges each interrupted folder
// against the two images. Child and parent share only the exit status and files on disk, so the
// outcomes of a power failure travel through a second folder.
void EndeMitCode(int code, const Cp437Text&) { ::_exit(code); }

// Vom Start (Datum bestätigt) ins Kundenmenü und die Kundin dieser Nummer
// wählen; das Kundenmenü steht danach auf Knopf 2.
std::string Waehlen(int nummer) { return "⏎⏎↓⏎" + std::to_string(nummer) + "⏎"; }

// nullopt keeps a missing file apart from an empty one, so "file not there" counts as a state of
// its own when images are compared.
std::optional<std::string> Stand(const Ordnerabbild& a, const std::string& name) {
  const auto it = a.find(name);
  if (it == a.end()) return std::nullopt;
  return it->second;
}

std::string Zeigen(const std::optional<std::string>& s) {
  return s ? std::to_string(s->size()) + " Byte" : std::string("fehlt");
}

// Die Kundinnen einer "Kunden.dat" nach Vorname, in Tabellenfolge, mit
// dem, was ihre Artikeldatei lädt (eine fehlende Datei lädt leer).
std::vector<std::pair<std::string, std::string>> Kundinnen(const Ordnerabbild& a) {
  std::vector<std::pair<std::string, std::string>> k;
  const auto kunden = Stand(a, "Kunden.dat");
  if (!kunden) return k;
  // Takes whole records only; a remainder shorter than kGroesse at the end is left out.
  for (std::size_t i = 0; i + Kunde::kGroesse <= kunden->size(); i += Kunde::kGroesse) {
    Kunde satz;
    for (std::size_t b = 0; b < satz.bytes.size(); ++b)
      satz.bytes[b] = static_cast<std::uint8_t>((*kunden)[i + b]);
    k.emplace_back(Cp437NachUtf8(satz.Vorname()),
                   Stand(a, NameAufloesen(a, satz.Artikeldatei().Bytes())).value_or(""));
  }
  return k;
}

// The first name serves as the key because Nummernwechsel gives customer 1 a new number; the names
// in the test stock are distinct. nullopt means the customer is not in the table, "" that her list
// is empty.
std::optional<std::string> ListeVon(const std::vector<std::pair<std::string, std::string>>& k,
                                    const std::string& vorname) {
  for (const auto& [v, liste] : k)
    if (v == vorname) return liste;
  return std::nullopt;
}

}  // namespace

std::string Unterschiede(const Ordnerabbild& ist, const Ordnerabbild& soll) {
  // The union of both name sets, so that a file present on one side only is reported too.
  std::set<std::string> namen;
  for (const auto* a : {&ist, &soll})
    for (const auto& [name, inhalt] : *a) namen.insert(name);
  std::string text;
  for (const auto& name : namen) {
    const auto i = Stand(ist, name), s = Stand(soll, name);
    if (i == s) continue;
    if (!text.empty()) text += "; ";
    text += name + ": " + Zeigen(i) + " statt " + Zeigen(s);
    // Without this addition, two files of equal length would read "162 Byte statt 162 Byte" and
    // hide why they are listed.
    if (i && s && i->size() == s->size()) text += ", anderer Inhalt";
  }
  return text;
}

void PrintTo(const Ablauf& ablauf, std::ostream* os) { *os << ablauf.name; }

std::string AblaufBezeichner(const Ablauf& ablauf) {
  std::string name = ablauf.name;
  const std::pair<std::string_view, std::string_view> ersatz[] = {
      {" ", "_"}, {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}};
  // Test names may not hold spaces or umlauts. Each hit is replaced over von.size() bytes, since
  // an umlaut takes two in UTF-8; the inner loop ends because no replacement contains the text it
  // replaces.
  for (const auto& [von, zu] : ersatz)
    for (std::size_t i; (i = name.find(von)) != std::string::npos;) name.replace(i, von.size(), zu);
  return name;
}

std::vector<Ablauf> Ablaeufe() {
  std::vector<Ablauf> a = {
      {"neuer Kunde", "", nullptr, false, "⏎⏎↓↓⏎Dora⏎Eck⏎Weg 2⏎1 Ort⏎0815⏎⎋⎋"},
      {"Nummernwechsel", "", nullptr, false, Waehlen(1) + "↓↓⏎↓↓↓⏎7⏎⎋⎋⎋"},
      {"Kunde löschen", "", "Bernd", false, Waehlen(2) + "↓↓↓⏎→⏎⎋⎋"},
      {"Liste mit Esc verlassen", "", nullptr, false, Waehlen(1) + "⎋↓⏎⏎⏎v↓⌦⎋⎋⎋⎋"},
      {"Tageskasse", "", nullptr, false, "⏎↓↓⏎3⏎1⏎→⏎9,5⏎→⏎⎋"},
      {"Auszahlung", "", nullptr, false, Waehlen(1) + "↓↓↓↓↓⏎⎋⎋⎋"},
      {"Artikel löschen", "", nullptr, true, "⏎↓↓↓⏎22⏎12⏎2026⏎x⎋"},
  };
  // The table leaves tasten empty; the codes are derived here from schrift, so the readable form
  // is the only one to maintain.
  for (Ablauf& x : a) x.tasten = Tastenfolge(x.schrift);
  return a;
}

void AbsturzbestandAnlegen(const TempOrdner& o) {
  const std::vector<Kunde> kunden = {KundeMit(1, "Anna", "Alt"), KundeMit(2, "Bernd", "Bau"),
                                     KundeMit(3, "Carla", "Cox")};
  o.Schreiben("Kunden.dat", KundenBytes(kunden));
  // Only Anna has an article with v set and the third date left open; the Auszahlung sequence runs
  // on her, customer 1.
  const Datum e = D(1, 12, 2026), v = D(10, 12, 2026), z = D(12, 12, 2026), offen{};
  o.Schreiben("1.dat", ArtikelBytes({ArtikelMit(1, "Lampe", 5, 12, e, v, offen),
                                     ArtikelMit(2, "Stuhl", 3, 7, e, v, z),
                                     ArtikelMit(3, "Tisch", 1, 2, e)}));
  o.Schreiben("2.dat",
              ArtikelBytes({ArtikelMit(1, "Buch", 1, 2, e, v, z), ArtikelMit(4, "Vase", 2, 4, e)}));
  o.Schreiben("3.dat",
              ArtikelBytes({ArtikelMit(1, "Uhr", 8, 20, e), ArtikelMit(2, "Bild", 4, 9, e, v, z)}));
}

void Kopieren(const Ordnerabbild& abbild, const Datenordner& o) {
  for (const auto& [name, inhalt] : abbild) o.Schreiben(name, inhalt);
}

int KindLaufen(const std::string& ordner, const std::string& tasten, const Kindablauf& ablauf) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  // The child leaves through _exit on every path that returns here, so it never goes back into the
  // test runner it inherited from the parent.
  if (pid == 0) {
    // Set before the folder is touched, so that a FehlerAbbruch at any later point ends the child
    // with its own code.
    FehlerBehandlungSetzen(&EndeMitCode);
    OrdnerDateisystem echt(ordner);
    const int code = ablauf(echt, [&](Dateisystem& fs) {
      // Built in place inside its own try block: a runtime_error while opening or locking becomes
      // 92 and is not mixed up with errors of the run itself.
      std::optional<Umgebung> u;
      try {
        u.emplace(Aufbau().Grund(fs).Gesperrt().Behandlung(&EndeMitCode));
      } catch (const std::runtime_error&) {
        return 92;
      }
      // All keys are queued before the program starts; the cast keeps codes above 127 from turning
      // negative.
      for (const char c : tasten) u->tastatur.Code(static_cast<std::uint8_t>(c));
      try {
        Hauptprogramm(u->p);
      } catch (const SkriptLeer&) {
        return 93;  // das Skript passt nicht zum Ablauf
      }
      // Leftover keys mean the program ended earlier than the sequence assumes, which would
      // otherwise pass as success.
      return u->tastatur.Uebrig() == 0 ? 0 : 94;
    });
    ::_exit(code);
  }
  int status = 0;
  // A signal may interrupt the wait; EINTR only means asking again.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // The sign separates the two kinds of end: a kill by SIGKILL gives -9, while exit codes stay
  // between 0 and 255.
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

int KindLaufen(const std::string& ordner, const std::string& tasten) {
  return KindLaufen(ordner, tasten, [](Dateisystem& echt, const Lauf& lauf) { return lauf(echt); });
}

void OhneAusfallLaufen(const Ablauf& ablauf, Ordnerabbild& vorher, Ordnerabbild& nachher) {
  TempOrdner basis;
  AbsturzbestandAnlegen(basis);
  vorher = basis.Abbild();
  ASSERT_EQ(KindLaufen(basis.Pfad().string(), ablauf.tasten), 0);
  nachher = basis.Abbild();
  // With equal images, "before or after" would be one and the same state and the later checks
  // could not tell a lost save from a finished one.
  ASSERT_NE(vorher, nachher) << "der Ablauf speichert nichts";
}

namespace {

// So endet das Kind beim Stromausfall.
constexpr int kAusgefallen = 77;

// Die Ausgänge eines Stromausfalls außer dem ersten (der steht im Ordner
// selbst) je in einen Unterordner von ablage: "1", "2", …; in "<k>.wie",
// auch für den ersten ("0.wie"), ob er geordnet ist ("+" oder "-") und
// seine Beschreibung.
//
// Ausgänge, die sich nur im Inhalt von Temporärdateien unterscheiden,
// zählen einmal: der Neustart löscht jede, was auch darin steht, und keine
// Prüfung liest sie. Geordnet ist der eine dann, wenn einer davon es ist.
void AusgaengeAblegen(std::vector<StromausfallDateisystem::Ausgang> ausgaenge,
                      const std::filesystem::path& ablage) {
  std::vector<StromausfallDateisystem::Ausgang> eigene;
  std::vector<Ordnerabbild> schluessel;
  // The key is the image with the contents of temporary files emptied but their names kept: two
  // outcomes differing only in such contents fall together, while one with and one without the
  // file stay apart.
  for (auto& a : ausgaenge) {
    Ordnerabbild s = a.abbild;
    for (auto& [name, inhalt] : s)
      if (name.rfind(kTempPraefix, 0) == 0) inhalt.clear();
    const auto gleich = std::find(schluessel.begin(), schluessel.end(), s);
    if (gleich == schluessel.end()) {
      // The first outcome always enters an empty list and so keeps index 0, which the parent takes
      // to be the folder itself.
      schluessel.push_back(std::move(s));
      eigene.push_back(std::move(a));
    } else if (a.geordnet) {
      // Passing the mark on keeps the stricter order check of the Bereinigung for the merged
      // outcome.
      eigene[static_cast<std::size_t>(gleich - schluessel.begin())].geordnet = true;
    }
  }
  for (std::size_t k = 0; k < eigene.size(); ++k) {
    const std::string name = std::to_string(k);
    // The stream is a temporary and closes at the end of the statement; that matters because the
    // child leaves by _exit, which flushes no open streams.
    std::ofstream(ablage / (name + ".wie"), std::ios::binary)
        << (eigene[k].geordnet ? '+' : '-') << eigene[k].wie;
    if (k == 0) continue;
    std::filesystem::create_directory(ablage / name);
    for (const auto& [datei, inhalt] : eigene[k].abbild)
      std::ofstream(ablage / name / datei, std::ios::binary) << inhalt;
  }
}

// One outcome as the parent reads it back: wie without its leading mark, and ordner as the path to
// check.
struct Abgelegt {
  std::string wie;
  std::string ordner;
  bool geordnet;
};

// Die abgelegten Ausgänge; der erste steht in ordner.
std::vector<Abgelegt> AbgelegteAusgaenge(const TempOrdner& ablage, const TempOrdner& ordner) {
  std::vector<Abgelegt> ausgaenge;
  // No count is stored: the numbers run without gaps, so the first missing ".wie" ends the list.
  // After a kill there is none and the list stays empty.
  for (std::size_t k = 0;; ++k) {
    const std::string name = std::to_string(k);
    std::ifstream f(ablage.Pfad() / (name + ".wie"), std::ios::binary);
    if (!f) break;
    const std::string wie(std::istreambuf_iterator<char>(f), {});
    ausgaenge.push_back({wie.substr(1), k == 0 ? ordner.Pfad().string() : (ablage.Pfad() / name).string(),
                         wie.rfind('+', 0) == 0});
  }
  return ausgaenge;
}

}  // namespace

void AusfaelleLaufen(const Ablauf& ablauf, const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                     Ende art, Stelle stelle) {
  ASSERT_NE(art, Ende::kFehler) << "das Kind endet durch Tod oder Stromausfall";
  const bool strom = art == Ende::kStromausfall;
  // A power failure may lose the temporary file as well, and at kSchritt there may be none yet or
  // none any more; only a kill inside a save must leave one behind.
  const bool tempErwartet = !strom && stelle != Stelle::kSchritt;
  int ausfaelle = 0;
  // No upper limit: each n reaches one point further, until the run has fewer than n such points
  // and comes through with 0.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    // Both folders are new in each round, so no outcome of an earlier n can be read again.
    TempOrdner o, ablage;
    Kopieren(vorher, o);
    const int ergebnis =
        KindLaufen(o.Pfad().string(), ablauf.tasten, [&](Dateisystem& echt, const Lauf& lauf) {
          StromausfallDateisystem fs(echt);
          fs.EndeBei(n, art, kAusgefallen, stelle);
          if (strom) fs.beimAusfall = [&](const auto& a) { AusgaengeAblegen(a, ablage.Pfad()); };
          const int code = lauf(fs);
          // Läuft der Ablauf durch, fällt der Strom gleich danach aus: das
          // Gespeicherte muss es überstehen.
          if (strom) fs.Stromausfall();
          return code;
        });
    if (ergebnis != 0) {
      // Any other end, such as 93 for too few keys or the code of a FehlerAbbruch, is a failure of
      // its own and not the planned interruption.
      ASSERT_EQ(ergebnis, strom ? kAusgefallen : -SIGKILL);
    }
    const auto ausgaenge = AbgelegteAusgaenge(ablage, o);
    if (strom) {
      // An empty list would let the loops over the outcomes run zero times and the test pass
      // without checking anything.
      ASSERT_FALSE(ausgaenge.empty()) << "der Stromausfall hat keine Ausgänge abgelegt";
    }
    if (ergebnis == 0) {
      if (!strom) {
        EXPECT_EQ(Unterschiede(o.Abbild(), nachher), "")
            << "ohne Tod bis zum Ende: der Ordner muss wie nach dem Lauf ohne Tod stehen";
      }
      for (const Abgelegt& a : ausgaenge)
        EXPECT_EQ(Unterschiede(OrdnerAbbilden(a.ordner), nachher), "")
            << "Stromausfall gleich nach dem Ende des Ablaufs (" << a.wie
            << "): der Ordner muss wie nach dem Lauf ohne Ausfall stehen";
      break;
    }
    ++ausfaelle;
    if (!strom) StandPruefen(ablauf, vorher, nachher, o.Pfad().string(), tempErwartet);
    for (const Abgelegt& a : ausgaenge) {
      SCOPED_TRACE("Ausgang: " + a.wie);
      StandPruefen(ablauf, vorher, nachher, a.ordner, false, a.geordnet);
    }
    // Stops at the first failing n. It also catches an ASSERT in StandPruefen, which returns only
    // from that function and not from this loop.
    if (::testing::Test::HasFailure()) return;
  }
  // If n = 1 already came through, the chosen point was never reached and nothing was tested.
  EXPECT_GT(ausfaelle, 0);
}

// Works in a fixed order: it looks at the raw folder, performs the cleanup of a restart, and then
// compares files, lists, order and invariants before loading everything. The raw image must come
// first because the cleanup removes the very temporary files that tempErwartet asks for.
void StandPruefen(const Ablauf& ablauf, const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                  const std::string& ordner, bool tempErwartet, bool geordnet) {
  // Neustart wie das Programm: unter der Sperre die eigenen Temporärdateien weg.
  const Ordnerabbild roh = OrdnerAbbilden(ordner);
  bool tempGefunden = false;
  for (const auto& [name, inhalt] : roh) {
    if (name.rfind(kTempPraefix, 0) == 0)
      tempGefunden = true;
    else
      EXPECT_TRUE(vorher.count(name) || nachher.count(name)) << "fremde Datei " << name;
  }
  // Checked in one direction only: a temporary file that was not expected is allowed, since the
  // cleanup below has to deal with it.
  if (tempErwartet) {
    EXPECT_TRUE(tempGefunden) << "die Temporärdatei fehlt";
  }
  {
    // The block ends this restart before the folder is read again.
    EchteDateien start(ordner);
    ASSERT_EQ(start.dateien.Oeffnen(), kOk);
    ASSERT_TRUE(start.dateien.Sperren());
    start.dateien.TemporaereAufraeumen();
  }
  const Ordnerabbild jetzt = OrdnerAbbilden(ordner);

  // Jede Datei für sich: vorher oder nachher.
  std::set<std::string> namen;
  for (const auto* a : {&vorher, &nachher, &jetzt})
    for (const auto& [name, inhalt] : *a) namen.insert(name);
  for (const auto& name : namen) {
    // A file missing both before and now passes as its old state, as nullopt equals nullopt: the
    // file of a new customer need not exist yet.
    const auto j = Stand(jetzt, name), v = Stand(vorher, name), n = Stand(nachher, name);
    EXPECT_TRUE(j == v || j == n) << name << ": " << Zeigen(j) << ", vorher " << Zeigen(v)
                                  << ", nachher " << Zeigen(n);
  }

  // Jede Kundin sieht ihre Artikel von vorher oder nachher; die eben
  // gelöschte darf mit leerer Liste noch da sein.
  const auto kv = Kundinnen(vorher), kn = Kundinnen(nachher), kj = Kundinnen(jetzt);
  // Goes beyond the check per file: a Kunden.dat that already names a list file not yet written
  // holds a valid state, and so does the missing file, but the customer would see an empty list
  // here. A customer who vanished wrongly does not appear in this loop; the comparison of
  // Kunden.dat above catches her.
  for (const auto& [vorname, liste] : kj) {
    const auto v = ListeVon(kv, vorname), n = ListeVon(kn, vorname);
    // The null test comes first because a string must not be compared with a null pointer.
    const bool geloescht = ablauf.geloeschteKundin != nullptr && vorname == ablauf.geloeschteKundin;
    EXPECT_TRUE(liste == v || liste == n || (geloescht && liste.empty()))
        << vorname << ": Liste " << liste.size() << " Byte";
  }

  // Die Bereinigung geht die Kundinnen der Reihe nach durch: nach einer
  // schon bereinigten steht keine mehr vor ihr im alten Stand.
  if (ablauf.bereinigung && geordnet) {
    bool nochAlt = false;
    for (std::size_t i = 0; i < kj.size(); ++i) {
      const auto v = ListeVon(kv, kj[i].first), n = ListeVon(kn, kj[i].first);
      // A list that is the same before and after does not show whether its customer was already
      // processed, so she says nothing about the order.
      if (v == n) continue;
      // Anna new and Bernd old is a valid interruption; Anna old and Bernd new fails, because
      // nochAlt is already set when Bernd is reached.
      if (kj[i].second == n)
        EXPECT_FALSE(nochAlt) << kj[i].first << " bereinigt nach einer alten";
      else
        nochAlt = true;
    }
  }

  EXPECT_EQ(InvariantenPruefen(vorher, jetzt, false), std::vector<std::string>{});
  // Und das Programm lädt alles wieder.
  Umgebung laden;
  // Loading works on a copy in the environment's own folder, so it leaves the folder under test as
  // it is.
  Kopieren(jetzt, laden.ordner);
  try {
    laden.bestand.DatenNeuLaden();
    for (int platz = 1; platz < laden.bestand.KundenEnde(); ++platz)
      laden.bestand.ArtikelLaden(laden.bestand.KundeIn(platz).Artikeldatei());
  } catch (const AbbruchAusgeloest& a) {
    // In this process the handler throws instead of ending it, so a failed load is reported as a
    // test failure with code and place.
    ADD_FAILURE() << "Neustart endet mit " << a.what();
  }
}
