// Absturzfestigkeit: ein Kindprozess führt einen Bedienablauf, der speichert,
// auf der Plattform im Speicher aus und stirbt (SIGKILL) vor dem n-ten
// Schritt des Dateisystems, n = 1, 2, …, oder mitten im n-ten Speichern,
// nachdem die Temporärdatei halb oder ganz geschrieben ist. Danach hält
// jede Datei für sich ihren Stand vor oder nach dem Ablauf, jede Kundin
// sieht ihre Artikel von vorher oder nachher, und ein Neustart räumt die
// Temporärdateien weg.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/menuetexte.h"
#include "app/hauptprogramm.h"
#include "ui/programm.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "support/dateisysteme.h"
#include "store/fehler.h"
#include "support/invarianten.h"
#include "support/tastenschrift.h"
#include "support/umgebung.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"

namespace {

// Wo das Kind stirbt.
enum class Tod {
  VorOperation,  // vor dem n-ten Schritt, der den Ordner verändern kann
  TempHalb,      // im n-ten Speichern: Temporärdatei zur Hälfte geschrieben
  TempGanz,      // im n-ten Speichern: Temporärdatei ganz und gesichert, vor dem rename
};

// Das Dateisystem des Kindes: zählt seine Schritte und stirbt an der
// gewählten Stelle. Bloße Blicke (Status, Einträge, Lesen) zählen nicht:
// ein Tod davor hinterließe denselben Stand wie einer vor dem nächsten
// Schritt.
class ToetendesDateisystem : public DurchreichDateisystem {
 public:
  ToetendesDateisystem(Dateisystem& innen, Tod tod, int bei)
      : DurchreichDateisystem(innen), tod_(tod), bei_(bei) {}

  int Oeffnen(std::string_view name, Oeffnung art, int& handle) override {
    Zaehlen();
    return DurchreichDateisystem::Oeffnen(name, art, handle);
  }
  int TempAnlegen(std::string& name, int& handle) override {
    Zaehlen();
    return DurchreichDateisystem::TempAnlegen(name, handle);
  }
  int Schreiben(int handle, std::string_view bytes) override {
    Zaehlen();
    if (tod_ == Tod::TempHalb && Temporaer(handle) && ++speichern_ == bei_) {
      DurchreichDateisystem::Schreiben(handle, bytes.substr(0, bytes.size() / 2));
      ::raise(SIGKILL);
    }
    return DurchreichDateisystem::Schreiben(handle, bytes);
  }
  int Kuerzen(int handle, std::uint64_t laenge) override {
    Zaehlen();
    return DurchreichDateisystem::Kuerzen(handle, laenge);
  }
  int Sichern(int handle) override {
    Zaehlen();
    return DurchreichDateisystem::Sichern(handle);
  }
  int Schliessen(int handle) override {
    Zaehlen();
    return DurchreichDateisystem::Schliessen(handle);
  }
  int Umbenennen(std::string_view alt, std::string_view neu) override {
    Zaehlen();
    if (tod_ == Tod::TempGanz && ++speichern_ == bei_) ::raise(SIGKILL);
    return DurchreichDateisystem::Umbenennen(alt, neu);
  }
  int Loeschen(std::string_view name) override {
    Zaehlen();
    return DurchreichDateisystem::Loeschen(name);
  }
  int OrdnerSichern() override {
    Zaehlen();
    return DurchreichDateisystem::OrdnerSichern();
  }

 private:
  void Zaehlen() {
    if (tod_ == Tod::VorOperation && ++schritte_ == bei_) ::raise(SIGKILL);
  }
  bool Temporaer(int handle) const { return NameVon(handle).rfind(kTempPraefix, 0) == 0; }

  Tod tod_;
  int bei_;
  int schritte_ = 0;
  int speichern_ = 0;
};

void EndeMitCode(int code, std::string_view) { ::_exit(code); }

// Der Ablauf im Kind: das ganze Programm mit diesem Skript; Rückgabe 0,
// wenn es ohne Tod bis Esc im Hauptmenü kam.
int KindLaufen(const std::string& ordner, const std::string& tasten, Tod tod, int bei) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    FehlerBehandlungSetzen(&EndeMitCode);
    Konsole konsole;
    SkriptTastatur tastatur;
    for (const char c : tasten) tastatur.Code(static_cast<std::uint8_t>(c));
    TestDrucker drucker;
    Kalender kalender([] { return Datum{22, 12, 2026}; });
    OrdnerDateisystem echt(ordner);
    ToetendesDateisystem fs(echt, tod, bei);
    Dateien dateien(fs);
    if (dateien.Oeffnen() != kOk || !dateien.Sperren()) ::_exit(92);
    Bestand bestand(dateien, kalender);
    Programm p{konsole, tastatur, drucker, kalender, bestand, Menuetexte()};
    try {
      Hauptprogramm(p);
    } catch (const SkriptLeer&) {
      ::_exit(93);  // das Skript passt nicht zum Ablauf
    }
    ::_exit(tastatur.Uebrig() == 0 ? 0 : 94);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL ? -SIGKILL : -WTERMSIG(status);
  return WEXITSTATUS(status);
}

// Vom Start (Datum bestätigt) ins Kundenmenü und die Kundin dieser Nummer
// wählen; das Kundenmenü steht danach auf Knopf 2.
std::string Waehlen(int nummer) { return Tastenfolge("⏎⏎↓⏎" + std::to_string(nummer) + "⏎"); }

struct Ablauf {
  const char* name;
  std::string tasten;
  const char* geloeschteKundin;  // Vorname der Kundin, deren Löschen läuft
  bool bereinigung;              // Artikel löschen: Kunden der Reihe nach
};

std::vector<Ablauf> Ablaeufe() {
  return {
      {"neuer Kunde", Tastenfolge("⏎⏎↓↓⏎Dora⏎Eck⏎Weg 2⏎1 Ort⏎0815⏎⎋⎋"), nullptr, false},
      {"Nummernwechsel", Waehlen(1) + Tastenfolge("↓↓⏎↓↓↓⏎7⏎⎋⎋⎋"), nullptr, false},
      {"Kunde löschen", Waehlen(2) + Tastenfolge("↓↓↓⏎→⏎⎋⎋"), "Bernd", false},
      {"Liste mit Esc verlassen", Waehlen(1) + Tastenfolge("⎋↓⏎⏎⏎v↓⌦⎋⎋⎋⎋"), nullptr, false},
      {"Tageskasse", Tastenfolge("⏎↓↓⏎3⏎1⏎→⏎9,5⏎→⏎⎋"), nullptr, false},
      {"Auszahlung", Waehlen(1) + Tastenfolge("↓↓↓↓↓⏎⎋⎋⎋"), nullptr, false},
      {"Artikel löschen", Tastenfolge("⏎↓↓↓⏎22⏎12⏎2026⏎x⎋"), nullptr, true},
  };
}

// Drei Kundinnen; bei jeder etwas Verkauftes und Ausgezahltes, damit die
// Bereinigung jede Datei ändert.
void Anlegen(const TempOrdner& o) {
  const std::vector<Kunde> kunden = {KundeMit(1, "Anna", "Alt"), KundeMit(2, "Bernd", "Bau"),
                                     KundeMit(3, "Carla", "Cox")};
  o.Schreiben("Kunden.dat", KundenBytes(kunden));
  const Datum e = D(1, 12, 2026), v = D(10, 12, 2026), z = D(12, 12, 2026), offen{};
  o.Schreiben("1.dat", ArtikelBytes({ArtikelMit(1, "Lampe", 5, 12, e, v, offen),
                                     ArtikelMit(2, "Stuhl", 3, 7, e, v, z),
                                     ArtikelMit(3, "Tisch", 1, 2, e)}));
  o.Schreiben("2.dat",
              ArtikelBytes({ArtikelMit(1, "Buch", 1, 2, e, v, z), ArtikelMit(4, "Vase", 2, 4, e)}));
  o.Schreiben("3.dat",
              ArtikelBytes({ArtikelMit(1, "Uhr", 8, 20, e), ArtikelMit(2, "Bild", 4, 9, e, v, z)}));
}

void Kopieren(const Ordnerabbild& abbild, const TempOrdner& o) {
  for (const auto& [name, inhalt] : abbild) o.Schreiben(name, inhalt);
}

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
  for (std::size_t i = 0; i + Kunde::kGroesse <= kunden->size(); i += Kunde::kGroesse) {
    Kunde satz;
    for (std::size_t b = 0; b < satz.bytes.size(); ++b)
      satz.bytes[b] = static_cast<std::uint8_t>((*kunden)[i + b]);
    k.emplace_back(Cp437NachUtf8(satz.Vorname()), Stand(a, NameAufloesen(a, satz.Artikeldatei().Bytes())).value_or(""));
  }
  return k;
}

std::optional<std::string> ListeVon(const std::vector<std::pair<std::string, std::string>>& k,
                                    const std::string& vorname) {
  for (const auto& [v, liste] : k)
    if (v == vorname) return liste;
  return std::nullopt;
}

// Was nach einem Tod gelten muss; vorher/nachher: ohne Tod.
void StandPruefen(const Ablauf& ablauf, const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                  const TempOrdner& o, bool tempErwartet) {
  // Neustart wie das Programm: unter der Sperre die eigenen Temporärdateien weg.
  const Ordnerabbild roh = OrdnerAbbilden(o.Pfad().string());
  bool tempGefunden = false;
  for (const auto& [name, inhalt] : roh) {
    if (name.rfind(kTempPraefix, 0) == 0)
      tempGefunden = true;
    else
      EXPECT_TRUE(vorher.count(name) || nachher.count(name)) << "fremde Datei " << name;
  }
  if (tempErwartet) {
    EXPECT_TRUE(tempGefunden) << "die Temporärdatei fehlt";
  }
  {
    EchteDateien start(o.Pfad().string());
    ASSERT_EQ(start.dateien.Oeffnen(), kOk);
    ASSERT_TRUE(start.dateien.Sperren());
    start.dateien.TemporaereAufraeumen();
  }
  const Ordnerabbild jetzt = OrdnerAbbilden(o.Pfad().string());

  // Jede Datei für sich: vorher oder nachher.
  std::set<std::string> namen;
  for (const auto* a : {&vorher, &nachher, &jetzt})
    for (const auto& [name, inhalt] : *a) namen.insert(name);
  for (const auto& name : namen) {
    const auto j = Stand(jetzt, name), v = Stand(vorher, name), n = Stand(nachher, name);
    EXPECT_TRUE(j == v || j == n) << name << ": " << Zeigen(j) << ", vorher " << Zeigen(v)
                                  << ", nachher " << Zeigen(n);
  }

  // Jede Kundin sieht ihre Artikel von vorher oder nachher; die eben
  // gelöschte darf mit leerer Liste noch da sein.
  const auto kv = Kundinnen(vorher), kn = Kundinnen(nachher), kj = Kundinnen(jetzt);
  for (const auto& [vorname, liste] : kj) {
    const auto v = ListeVon(kv, vorname), n = ListeVon(kn, vorname);
    const bool geloescht = ablauf.geloeschteKundin != nullptr && vorname == ablauf.geloeschteKundin;
    EXPECT_TRUE(liste == v || liste == n || (geloescht && liste.empty()))
        << vorname << ": Liste " << liste.size() << " Byte";
  }

  // Die Bereinigung geht die Kundinnen der Reihe nach durch: nach einer
  // schon bereinigten steht keine mehr vor ihr im alten Stand.
  if (ablauf.bereinigung) {
    bool nochAlt = false;
    for (std::size_t i = 0; i < kj.size(); ++i) {
      const auto v = ListeVon(kv, kj[i].first), n = ListeVon(kn, kj[i].first);
      if (v == n) continue;
      if (kj[i].second == n)
        EXPECT_FALSE(nochAlt) << kj[i].first << " bereinigt nach einer alten";
      else
        nochAlt = true;
    }
  }

  EXPECT_EQ(InvariantenPruefen(vorher, jetzt, false), std::vector<std::string>{});
  // Und das Programm lädt alles wieder.
  Umgebung laden;
  Kopieren(jetzt, laden.ordner);
  try {
    laden.bestand.DatenNeuLaden();
    for (int platz = 1; platz < laden.bestand.KundenEnde(); ++platz)
      laden.bestand.ArtikelLaden(laden.bestand.KundeIn(platz).Artikeldatei().Bytes());
  } catch (const AbbruchAusgeloest& a) {
    ADD_FAILURE() << "Neustart endet mit " << a.what();
  }
}

TEST(Absturz, JedeDateiHaeltIhrenStandVorOderNach) {
  struct Art {
    const char* name;
    Tod tod;
  } arten[] = {{"vor der Operation", Tod::VorOperation},
               {"Temporärdatei halb", Tod::TempHalb},
               {"Temporärdatei ganz, vor dem rename", Tod::TempGanz}};
  for (const Ablauf& ablauf : Ablaeufe()) {
    SCOPED_TRACE(ablauf.name);
    // Vorher und nachher ohne Tod.
    TempOrdner basis;
    Anlegen(basis);
    const Ordnerabbild vorher = OrdnerAbbilden(basis.Pfad().string());
    ASSERT_EQ(KindLaufen(basis.Pfad().string(), ablauf.tasten, Tod::VorOperation, 0), 0);
    const Ordnerabbild nachher = OrdnerAbbilden(basis.Pfad().string());
    ASSERT_NE(vorher, nachher) << "der Ablauf speichert nichts";

    for (const Art& art : arten) {
      SCOPED_TRACE(art.name);
      int getoetet = 0;
      for (int n = 1;; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        TempOrdner o;
        Kopieren(vorher, o);
        const int ergebnis = KindLaufen(o.Pfad().string(), ablauf.tasten, art.tod, n);
        if (ergebnis == 0) {
          // Ohne Tod bis zum Ende: dasselbe wie der Lauf ohne Tod.
          EXPECT_EQ(OrdnerAbbilden(o.Pfad().string()), nachher);
          break;
        }
        ASSERT_EQ(ergebnis, -SIGKILL);
        ++getoetet;
        StandPruefen(ablauf, vorher, nachher, o, art.tod != Tod::VorOperation);
        if (HasFailure()) return;
      }
      EXPECT_GT(getoetet, 0);
    }
  }
}

}  // namespace
