// Datendateien sind gewöhnliche Dateien: ein Rohr, ein Gerät oder ein
// Socket an der Stelle von "Kunden.dat", einer Artikeldatei oder
// "rechen.dat" endet mit 5, ohne je zu warten; ein Verweis endet mit 3,
// beim Laden wie beim Speichern, und an seinem Ziel entsteht und ändert
// sich nichts; eine Datei mit mehreren harten Verweisen wird beim
// Speichern von den anderen Namen getrennt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lager_hilfe.h"
#include "store/bestand.h"
#include "support/dateisysteme.h"

namespace {

using lagertest::ArtikelMitNummern;
using lagertest::Bytes;
using lagertest::Frist;
using lagertest::KundenMitNummern;
using lagertest::LagerTest;

namespace fs = std::filesystem;

// Eine Operation des Bestands auf einer Datendatei und der Ort ihrer
// Fehlerzeile.
struct Operation {
  const char* datei;
  const char* ort;
  std::function<void(Bestand&, Dateien&)> tun;
};

std::vector<Operation> Operationen() {
  return {
      {"Kunden.dat", "KundenLaden Kunden.dat", [](Bestand& b, Dateien&) { b.DatenNeuLaden(); }},
      {"Kunden.dat", "KundenSpeichern Kunden.dat", [](Bestand& b, Dateien&) { b.KundenSpeichern(); }},
      {"7.dat", "ArtikelLaden 7.dat", [](Bestand& b, Dateien&) { b.ArtikelLaden(CP437("7.dat")); }},
      {"7.dat", "ArtikelSpeichern 7.dat", [](Bestand& b, Dateien&) { b.ArtikelSpeichern(CP437("7.dat")); }},
      // Artikel löschen speichert gestapelt, mit derselben Prüfung.
      {"7.dat", "ArtikelSpeichern 7.dat",
       [](Bestand& b, Dateien&) {
         b.ArtikelVormerken(CP437("7.dat"));
         b.VormerkungenFestschreiben();
       }},
      {"rechen.dat", "AbrechnungKopf rechen.dat",
       [](Bestand&, Dateien& d) {
         if (int code = d.ArbeitsdateiAnlegen("rechen.dat")) FehlerAbbruch(code, CP437("AbrechnungKopf rechen.dat"));
       }},
  };
}

// Was an der Stelle einer Datendatei steht; hält offen, was dazu gehört.
class Sonderdatei {
 public:
  enum Art { kRohr, kRohrMitGegenseite, kGeraet, kSocket };

  Sonderdatei(const fs::path& pfad, Art art) {
    switch (art) {
      case kRohr:
        da_ = ::mkfifo(pfad.c_str(), 0644) == 0;
        break;
      case kRohrMitGegenseite: {
        // Beide Enden offen und ein Byte darin: ein Öffnen ohne Prüfung
        // gelänge und läse es.
        da_ = ::mkfifo(pfad.c_str(), 0644) == 0;
        const int fd = da_ ? ::open(pfad.c_str(), O_RDWR | O_CLOEXEC) : -1;
        if (fd >= 0) fds_.push_back(fd);
        da_ = fd >= 0 && ::write(fd, "x", 1) == 1;
        break;
      }
      case kGeraet:
        // Wie /dev/null; ohne das Recht dazu wird der Fall übersprungen.
        da_ = ::mknod(pfad.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
        break;
      case kSocket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::strncpy(adresse.sun_path, pfad.c_str(), sizeof adresse.sun_path - 1);
        if (fd >= 0) fds_.push_back(fd);
        da_ = fd >= 0 && pfad.string().size() < sizeof adresse.sun_path &&
              ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0 &&
              ::listen(fd, 1) == 0;
        break;
      }
    }
  }
  ~Sonderdatei() {
    for (int fd : fds_) ::close(fd);
  }
  Sonderdatei(const Sonderdatei&) = delete;
  Sonderdatei& operator=(const Sonderdatei&) = delete;
  bool Da() const { return da_; }

 private:
  bool da_ = false;
  std::vector<int> fds_;
};

fs::file_type Typ(const fs::path& pfad) { return fs::symlink_status(pfad).type(); }

class Dateiarten : public LagerTest {};

TEST_F(Dateiarten, RohrGeraetUndSocketEndenMit5OhneZuWarten) {
  struct Fall {
    const char* name;
    Sonderdatei::Art art;
  } faelle[] = {{"Rohr", Sonderdatei::kRohr},
                {"Rohr mit Gegenseite", Sonderdatei::kRohrMitGegenseite},
                {"Gerät", Sonderdatei::kGeraet},
                {"Socket", Sonderdatei::kSocket}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const Operation& op : Operationen()) {
      SCOPED_TRACE(op.ort);
      TempOrdner o;
      OrdnerDateisystem echt(o.Pfad().string());
      FehlerDateisystem ohnePausen(echt);  // reicht durch, zählt die Pausen nur
      Dateien d(ohnePausen);
      Bestand b(d, kalender);
      const fs::path pfad = o.Pfad() / op.datei;
      const Sonderdatei sonder(pfad, f.art);
      if (!sonder.Da()) {
        if (f.art == Sonderdatei::kGeraet) continue;  // kein Recht, Geräte anzulegen
        FAIL() << "nicht angelegt";
      }
      const fs::file_type typ = Typ(pfad);
      const Frist frist(10);
      ErwarteAbbruch(kZugriffVerweigert, op.ort, [&] { op.tun(b, d); });
      // Sie steht noch da, wie sie war, und nichts ist dazugekommen.
      EXPECT_EQ(Typ(pfad), typ);
      EXPECT_EQ(o.Namen(), std::vector<std::string>{op.datei});
    }
  }
}

TEST_F(Dateiarten, VerweiseEndenMit3UndBeruehrenIhrZielNicht) {
  struct Fall {
    const char* name;
    bool zielDa;   // der Verweis zeigt auf eine vorhandene Datei
    bool geraet;   // auf /dev/null statt auf eine Datei außerhalb
  } faelle[] = {{"auf eine Datei außerhalb", true, false},
                {"verwaist", false, false},
                {"auf ein Gerät", true, true}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const Operation& op : Operationen()) {
      SCOPED_TRACE(op.ort);
      TempOrdner o, draussen;
      OrdnerDateisystem echt(o.Pfad().string());
      FehlerDateisystem ohnePausen(echt);  // reicht durch, zählt die Pausen nur
      Dateien d(ohnePausen);
      Bestand b(d, kalender);
      const std::string inhalt = op.datei == std::string("Kunden.dat")
                                     ? Bytes(KundenMitNummern({1, 2}))
                                     : Bytes(ArtikelMitNummern({1, 2}));
      const fs::path ziel = f.geraet ? fs::path("/dev/null") : draussen.Pfad() / "ziel";
      if (f.zielDa && !f.geraet) draussen.Schreiben("ziel", inhalt);
      fs::create_symlink(ziel, o.Pfad() / op.datei);
      const Frist frist(10);
      ErwarteAbbruch(kPfadNichtGefunden, op.ort, [&] { op.tun(b, d); });
      EXPECT_TRUE(fs::is_symlink(o.Pfad() / op.datei)) << "der Verweis bleibt";
      EXPECT_EQ(o.Namen(), std::vector<std::string>{op.datei});
      if (!f.geraet) {
        EXPECT_EQ(draussen.Namen(), f.zielDa ? std::vector<std::string>{"ziel"} : std::vector<std::string>{});
        if (f.zielDa) {
          EXPECT_EQ(draussen.Lesen("ziel"), inhalt);
        }
      }
    }
  }
}

// Der Ordner selbst darf ein Verweis sein: nur seine Dateien nicht.
TEST_F(Dateiarten, DerDatenordnerDarfEinVerweisSein) {
  TempOrdner basis;
  fs::create_directory(basis.Pfad() / "echt");
  fs::create_directory_symlink(basis.Pfad() / "echt", basis.Pfad() / "daten");
  OrdnerDateisystem echt((basis.Pfad() / "daten").string());
  Dateien d(echt);
  Bestand b(d, kalender);
  b.DatenNeuLaden();
  b.KundeIn(1) = lagertest::KundeNr(3);
  b.KundenSpeichern();
  b.ArtikelLaden(CP437("3.dat"));
  b.ArtikelSpeichern(CP437("3.dat"));
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(basis.Pfad() / "echt")) namen.push_back(e.path().filename());
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"3.dat", "Kunden.dat"}));
}

TEST_F(Dateiarten, HarterVerweisWirdBeimSpeichernGetrennt) {
  const std::string alt = Bytes(KundenMitNummern({1, 2}));
  ordner.Schreiben("Kunden.dat", alt);
  fs::create_hard_link(ordner.Pfad() / "Kunden.dat", ordner.Pfad() / "kopie");
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenAnzahl(), 2);
  bestand.KundeEntfernen(1);
  bestand.KundenSpeichern();
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), Bytes(KundenMitNummern({2})));
  EXPECT_EQ(fs::hard_link_count(ordner.Pfad() / "Kunden.dat"), 1u);
  // Der andere Name behält den alten Inhalt.
  EXPECT_EQ(ordner.Lesen("kopie"), alt);
  EXPECT_EQ(fs::hard_link_count(ordner.Pfad() / "kopie"), 1u);
}

}  // namespace
