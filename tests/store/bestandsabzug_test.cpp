// Der nur gelesene Bestand gegen das Laden des Programms: auf denselben
// Dateien dieselben Kunden, dieselben Artikel und derselbe Fehlercode –
// nur dass der Abzug nichts anlegt und ein fehlendes "Kunden.dat" meldet.
#include "store/bestandsabzug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "support/dateisysteme.h"
#include "support/saetze.h"
#include "support/umgebung.h"

namespace {

// Common form for the results of both ways of reading, so they can be compared field by field.
// Records are kept as raw bytes, which makes a difference in a single byte visible. artikel holds
// one list per customer, in the order of kunden.
struct Stand {
  int code = 0;
  std::string datei;  // bei einem Fehler in einer Artikeldatei ihr Name
  std::vector<std::string> kunden;
  std::vector<std::vector<std::string>> artikel;
};

// The length is passed along, so zero bytes inside a record do not cut the string short.
std::string Bytes(const Kunde& k) { return {reinterpret_cast<const char*>(k.bytes.data()), k.bytes.size()}; }

// Reads through Bestand as the program does: first the customers, then the article file of each
// one in table order. An abort arrives as an exception; its code ends the run, and what was
// gathered so far is returned.
Stand MitProgramm(Umgebung& u) {
  Stand s;
  Bestand& b = u.bestand;
  try {
    b.DatenNeuLaden();
  } catch (const AbbruchAusgeloest& a) {
    s.code = a.code;
    return s;
  }
  // The customers are copied before an article file is touched, so a failure there still leaves
  // the complete customer list for the comparison.
  for (int platz = 1; platz < b.KundenEnde(); ++platz) s.kunden.push_back(Bytes(b.KundeIn(platz)));
  for (int platz = 1; platz < b.KundenEnde(); ++platz) {
    const Cp437Text name = b.KundeIn(platz).Artikeldatei();
    try {
      b.ArtikelLaden(name);
    } catch (const AbbruchAusgeloest& a) {
      s.code = a.code;
      s.datei = name.Bytes();
      return s;
    }
    // Bestand holds one article table, and the next ArtikelLaden replaces it. The records must be
    // copied before the loop moves on.
    s.artikel.push_back(TabellenSaetze(b));
  }
  return s;
}

// Reads the same kind of folder through KundenAbziehen and ArtikelAbziehen, in that order, because
// the second works on the customers the first has put into abzug. Errors come back as return codes
// here, not as exceptions.
Stand MitAbzug(const TempOrdner& o) {
  Stand s;
  OrdnerDateisystem fs(o.Pfad().string());
  Dateien d(fs);
  Bestandsabzug abzug;
  s.code = KundenAbziehen(d, abzug);
  // datei stays empty for an error in the customer file, just as in MitProgramm, so the two
  // results remain comparable.
  if (s.code != kOk) return s;
  for (const Kunde& k : abzug.kunden) s.kunden.push_back(Bytes(k));
  s.code = ArtikelAbziehen(d, abzug);
  if (s.code != kOk) {
    s.datei = abzug.fehlerdatei.Bytes();
    return s;
  }
  for (const auto& liste : abzug.artikel) s.artikel.push_back(ArtikelSaetze(liste));
  return s;
}

// n Kunden; ab 100 nennen alle "1.dat", damit das Laden des Programms
// nicht Tausende leerer Dateien anlegt.
std::vector<Kunde> Kunden(int n) {
  std::vector<Kunde> k;
  for (int i = 1; i <= n; ++i) {
    k.push_back(KundeMit(i));
    // The condition looks at n and not at i: with 2001 customers the first one names "1.dat" like
    // the rest, while with 3 each keeps the name it got from KundeMit.
    if (n >= 100) k.back().SetzeArtikeldatei(CP437("1.dat"));
  }
  return k;
}

// The texts "A1", "A2" and so on differ from record to record, so swapped or repeated records
// would show in the comparison.
std::vector<Artikel> Artikelliste(int n) {
  std::vector<Artikel> a;
  for (int i = 1; i <= n; ++i) a.push_back(ArtikelMit(i, 'A' + std::to_string(i)));
  return a;
}

}  // namespace

TEST(Bestandsabzug, LiestWieDasProgrammLaedt) {
  using Vorbereiten = std::function<void(const Datenordner&)>;
  // vorbereiten runs twice per case, once for each of two separate folders, and so must produce
  // the same content each time. code is the expected error code, 0 for success.
  struct Fall {
    const char* name;
    Vorbereiten vorbereiten;
    int code;
  } faelle[] = {
      {"drei Kunden, Artikel je Datei",
       [](const Datenordner& o) {
         // There is no 2.dat here, and 3.dat is empty: a missing article file and an empty one
         // must both give an empty list.
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(3)));
         o.Schreiben("1.dat", ArtikelBytes(Artikelliste(5)));
         o.Schreiben("3.dat", "");
       },
       0},
      {"2001 Kunden: die ersten 2000",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(2001)));
         o.Schreiben("1.dat", ArtikelBytes(Artikelliste(3)));
       },
       0},
      {"Grenze vor dem halben Satz",
       [](const Datenordner& o) {
         // The four extra bytes come after record 2000, where reading has already stopped; hence
         // code 0 and not 100.
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(2000)) + "halb");
         o.Schreiben("1.dat", "");
       },
       0},
      {"426 Byte: unvollständig",
       [](const Datenordner& o) { o.Schreiben("Kunden.dat", KundenBytes(Kunden(1)) + "x"); }, 100},
      {"Endesatz in der Mitte",
       [](const Datenordner& o) { o.Schreiben("Kunden.dat", KundenBytes({KundeMit(4), KundeMit(0), KundeMit(5)})); },
       0},
      {"KUNDEN.DAT großgeschrieben",
       [](const Datenordner& o) { o.Schreiben("KUNDEN.DAT", KundenBytes(Kunden(2))); }, 0},
      {"Kunden.dat ist ein Ordner",
       [](const Datenordner& o) { std::filesystem::create_directory(o.Pfad() / "Kunden.dat"); }, 5},
      {"1000 Artikel: die ersten 999",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(1)));
         o.Schreiben("1.dat", ArtikelBytes(Artikelliste(1000)));
       },
       0},
      {"999 Artikel und ein halber",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(1)));
         // The extra byte follows the 999th article, the last one that fits, and goes unnoticed.
         // In the next case it follows the fifth, where a sixth record would still be read, and
         // gives 100.
         o.Schreiben("1.dat", ArtikelBytes(Artikelliste(999)) + "x");
       },
       0},
      {"5 × 54 + 1 Byte",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(2)));
         // The damage is in the file of the second customer, so the first one is read without
         // error before it and datei has to name "2.dat".
         o.Schreiben("2.dat", ArtikelBytes(Artikelliste(5)) + "x");
       },
       100},
      {"Nr 0 in der Mitte der Artikel",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(1)));
         // The article with number 0 ends the list, so article 2 behind it must be missing from
         // both results.
         o.Schreiben("1.dat", ArtikelBytes({ArtikelMit(1), ArtikelMit(0), ArtikelMit(2)}));
       },
       0},
      {"Artikeldatei großgeschrieben",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(3)));
         o.Schreiben("3.DAT", ArtikelBytes(Artikelliste(2)));
       },
       0},
      {"Artikeldatei verlässt den Ordner",
       [](const Datenordner& o) {
         Kunde k = KundeMit(2);
         // The name points to the parent folder. That is refused with code 3 and is not treated as
         // a missing file, which would give an empty list and code 0.
         k.SetzeArtikeldatei(CP437("../2.dat"));
         o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), k}));
       },
       3},
      {"Artikeldatei ist ein Ordner",
       [](const Datenordner& o) {
         o.Schreiben("Kunden.dat", KundenBytes(Kunden(2)));
         std::filesystem::create_directory(o.Pfad() / "2.dat");
       },
       5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each way of reading gets its own folder, because the program creates missing files. In a
    // shared folder the second reader would find what the first had created.
    TempOrdner abzug;
    f.vorbereiten(abzug);
    // Noted after the preparation and before reading, so the check at the end of the loop sees a
    // file that reading has added.
    const auto vorher = abzug.Namen();
    // Die Fälle legen auch Ordner an: ein echter Datenordner.
    Umgebung u{Aufbau().EchterOrdner()};
    f.vorbereiten(u.ordner);
    const Stand soll = MitProgramm(u);
    const Stand ist = MitAbzug(abzug);
    // The program's code is checked against the table as well; comparing the two results alone
    // would miss an error both have in common.
    EXPECT_EQ(soll.code, f.code);
    EXPECT_EQ(ist.code, soll.code);
    EXPECT_EQ(ist.datei, soll.datei);
    EXPECT_EQ(ist.kunden, soll.kunden);
    // After an error the lists differ by design: MitProgramm keeps those read before the failing
    // file, while MitAbzug returns before copying the first one.
    if (soll.code == 0) {
      EXPECT_EQ(ist.artikel, soll.artikel);
    }
    EXPECT_EQ(abzug.Namen(), vorher) << "nichts angelegt";
  }
}

TEST(Bestandsabzug, FehlendeKundendateiIstEinFehlerJedeArtikeldateiEinmal) {
  TempOrdner o;
  OrdnerDateisystem fs(o.Pfad().string());
  Dateien d(fs);
  Bestandsabzug abzug;
  // Where DatenNeuLaden would create an empty file, the missing "Kunden.dat" is reported and the
  // folder stays empty.
  EXPECT_EQ(KundenAbziehen(d, abzug), kNichtGefunden);
  EXPECT_EQ(abzug.fehlerdatei, CP437("Kunden.dat"));
  EXPECT_TRUE(o.Namen().empty());

  // Zwei Kunden nennen dieselbe Datei, einer in anderer Schreibweise.
  Kunde a = KundeMit(1), b = KundeMit(2), c = KundeMit(3);
  b.SetzeArtikeldatei(CP437("1.DAT"));
  o.Schreiben("Kunden.dat", KundenBytes({a, b, c}));
  o.Schreiben("1.dat", ArtikelBytes(Artikelliste(2)));
  // The same abzug is used again after the failed attempt; the checks below expect the new content
  // alone.
  ASSERT_EQ(KundenAbziehen(d, abzug), kOk);
  ASSERT_EQ(ArtikelAbziehen(d, abzug), kOk);
  // "1.dat" and "1.DAT" lead to one file and so to one entry. The missing 3.dat of the third
  // customer gets no entry, just an empty article list.
  ASSERT_EQ(abzug.artikeldateien.size(), 1u);
  EXPECT_EQ(abzug.artikeldateien[0].name, "1.dat");
  // Die Bytes sind frei, die Sätze tragen den Inhalt, für beide Kunden.
  EXPECT_TRUE(abzug.artikeldateien[0].bytes.empty());
  ASSERT_EQ(abzug.artikel.size(), 3u);
  ASSERT_EQ(abzug.artikel[0].size(), 2u);
  ASSERT_EQ(abzug.artikel[1].size(), 2u);
  for (const auto& artikel : {abzug.artikel[0], abzug.artikel[1]})
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(artikel[0].bytes.data()), Artikel::kGroesse) +
                  std::string(reinterpret_cast<const char*>(artikel[1].bytes.data()), Artikel::kGroesse),
              o.Lesen("1.dat").substr(0, 2 * Artikel::kGroesse));
  EXPECT_TRUE(abzug.artikel[2].empty());
  EXPECT_EQ(o.Namen(), (std::vector<std::string>{"1.dat", "Kunden.dat"}));

  // Ohne Sätze: auch eine beschädigte Datei kommt mit, unverändert.
  o.Schreiben("3.dat", "kaputt");
  // "kaputt" has 6 bytes, fewer than the 54 of one article record, so forming records fails.
  ASSERT_EQ(ArtikelAbziehen(d, abzug), kLesefehler);
  ASSERT_EQ(ArtikelAbziehen(d, abzug, Artikelsaetze::Ohne), kOk);
  // The count is 2 although ArtikelAbziehen has now run three times on this abzug: the list of
  // files starts afresh with each call.
  ASSERT_EQ(abzug.artikeldateien.size(), 2u);
  EXPECT_EQ(abzug.artikeldateien[1].bytes, "kaputt");
}

namespace {

// Ersetzt "Kunden.dat" auf der Platte, sobald die Artikeldatei ausloeser
// zum ersten Mal geöffnet wird: so, als speicherte das Programm mitten im
// Lesen (durch rename, wie immer).
class SpeichertDazwischen : public DurchreichDateisystem {
 public:
  // Keeps a reference to the folder, so o must outlive this object. ausloeser is the file name to
  // wait for, neu the complete new content of "Kunden.dat".
  SpeichertDazwischen(Dateisystem& innen, const TempOrdner& o, std::string ausloeser, std::string neu)
      : DurchreichDateisystem(innen), ordner_(o), ausloeser_(std::move(ausloeser)), neu_(std::move(neu)) {}
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override {
    // The replacement takes place before the call is passed on, so "Kunden.dat" is already new
    // when the article file opens. The flag limits it to one time; later openings of the same file
    // just pass through.
    if (name == ausloeser_ && !gespeichert_) {
      gespeichert_ = true;
      // Written under another name first and then renamed, so "Kunden.dat" is replaced in one step
      // and is never there half written.
      ordner_.Schreiben("neu", neu_);
      std::filesystem::rename(ordner_.Pfad() / "neu", ordner_.Pfad() / "Kunden.dat");
    }
    return DurchreichDateisystem::Oeffnen(name, art, handle);
  }

 private:
  const TempOrdner& ordner_;
  std::string ausloeser_, neu_;
  bool gespeichert_ = false;
};

}  // namespace

TEST(Bestandsabzug, LiestNurUndJedeArtikeldateiEinmal) {
  TempOrdner o;
  Kunde b = KundeMit(2);
  b.SetzeArtikeldatei(CP437("1.DAT"));
  o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), b, KundeMit(3), KundeMit(4)}));
  o.Schreiben("1.dat", ArtikelBytes(Artikelliste(2)));
  // Customer 4 names the file in lower case. The log below shows that it is opened under the
  // spelling found in the folder.
  o.Schreiben("4.DAT", ArtikelBytes(Artikelliste(1)));
  OrdnerDateisystem echt(o.Pfad().string());
  // Sits between Dateien and the real folder and records each access, so the test can check the
  // order and number of reads as well as the result.
  ProtokollDateisystem fs(echt);
  Dateien d(fs);
  Bestandsabzug abzug;
  ASSERT_EQ(BestandAbziehen(d, abzug), kOk);
  // Die fehlende 3.dat nur versucht, nicht angelegt; 1.dat einmal für zwei
  // Kunden; "Kunden.dat" zum Schluss noch einmal: ist es derselbe Stand?
  EXPECT_EQ(fs.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 1.dat", "Lesen 3.dat",
                                                    "Lesen 4.DAT", "Lesen Kunden.dat"}));
  EXPECT_EQ(o.Namen(), (std::vector<std::string>{"1.dat", "4.DAT", "Kunden.dat"}));
}

TEST(Bestandsabzug, ErsetztDasProgrammKundenDatWirdNeuGelesen) {
  TempOrdner o;
  o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), KundeMit(2)}));
  o.Schreiben("1.dat", ArtikelBytes(Artikelliste(1)));
  o.Schreiben("2.dat", ArtikelBytes(Artikelliste(2)));
  // Das Programm gibt Kunde 2 die Nummer 5 (ihre Datei heißt dann 5.dat).
  o.Schreiben("5.dat", o.Lesen("2.dat"));
  const std::string neu = KundenBytes({KundeMit(1), KundeMit(5)});
  OrdnerDateisystem echt(o.Pfad().string());
  // 2.dat is opened after the first reading of "Kunden.dat", when customers 1 and 2 are already
  // known. From that moment the customers read no longer match the file.
  SpeichertDazwischen fs(echt, o, "2.dat", neu);
  Dateien d(fs);
  Bestandsabzug abzug;
  // A change during reading is not an error. The second look at "Kunden.dat" finds other bytes,
  // and the customers and their article files are read again.
  ASSERT_EQ(BestandAbziehen(d, abzug), kOk);
  EXPECT_EQ(abzug.kundendatei.bytes, neu);
  ASSERT_EQ(abzug.kunden.size(), 2u);
  EXPECT_EQ(abzug.kunden[1].Kundennummer(), 5);
  ASSERT_EQ(abzug.artikel.size(), 2u);
  EXPECT_EQ(abzug.artikel[1].size(), 2u);
  // The files are 1.dat and 5.dat. The 2.dat from the first pass must be gone, since no customer
  // of the new state names it.
  ASSERT_EQ(abzug.artikeldateien.size(), 2u);
  EXPECT_EQ(abzug.artikeldateien[1].name, "5.dat");
}
