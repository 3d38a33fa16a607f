// Bedienschritte der Terminaltests im Testfenster: jeder Schritt wartet, bis
// der Bildschirm bereit ist, und meldet sonst, was fehlt, samt Bildschirm.
#include "support/bedienung.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

// ---- Bildschirm ----

bool UeberschriftIst(Tmux& t, const std::string& ueberschrift) {
  // Looks once and does not wait, so callers that need to wait wrap it in Bis.
  return t.Zeile(2).find(" " + ueberschrift + " ") != std::string::npos;
}

bool KnopfGewaehlt(Tmux& t, int knopf) {
  const int zeile = 2 * knopf + 6;
  const auto gewaehlt = [&](int spalte) {
    const TerminalFarbe f = t.Farbe(spalte, zeile);
    // Inverse video counts only when the cell reports -1 as its background. An inverse cell with
    // another colour is not a selected button.
    return f.hg == kCyan || (f.hg == -1 && f.invers);
  };
  return gewaehlt(24) && gewaehlt(26);
}

bool Hintergrund(Tmux& t, int spalte, int zeile, int farbe, std::chrono::milliseconds dauer) {
  return t.Bis([&] { return t.Farbe(spalte, zeile).hg == farbe; }, dauer);
}

// ---- Menüs ----

void MenueAbwarten(Tmux& t, const std::string& ueberschrift, int knopf, std::chrono::milliseconds dauer) {
  ASSERT_TRUE(t.Bis(
      [&] {
        return UeberschriftIst(t, ueberschrift) && KnopfGewaehlt(t, knopf) &&
               t.Cursor() == std::make_pair(56, 2 * knopf + 6);
      },
      dauer))
      << ueberschrift << ", Knopf " << knopf << "\n"
      << t.BildText();
}

void KnopfWechseln(Tmux& t, const std::string& ueberschrift, const std::string& taste, int nach) {
  t.Taste(taste);
  // Waiting here keeps the next key from being sent before the menu has moved.
  MenueAbwarten(t, ueberschrift, nach);
}

void KnopfWaehlen(Tmux& t, const std::string& ueberschrift, int von, int nach) {
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, ueberschrift, von));
  // From 1 to 3 this sends Down twice and then Enter, from 3 to 1 Up twice. If von equals nach,
  // the loop does not run and only Enter is sent.
  const int schritt = nach > von ? 1 : -1;
  for (int k = von; k != nach; k += schritt)
    ASSERT_NO_FATAL_FAILURE(KnopfWechseln(t, ueberschrift, schritt > 0 ? "Down" : "Up", k + schritt));
  // Nothing is awaited after Enter. The caller has to wait for whatever the button opens.
  t.Taste("Enter");
}

// ---- Felder ----

void CursorAbwarten(Tmux& t, int spalte, int zeile) {
  ASSERT_TRUE(t.Bis([&] { return t.Cursor() == std::make_pair(spalte, zeile); }))
      << "Cursor bei (" << spalte << ", " << zeile << ")\n"
      << t.BildText();
}

void Eingeben(Tmux& t, const std::string& text, int spalte, int zeile) {
  ASSERT_NO_FATAL_FAILURE(CursorAbwarten(t, spalte, zeile));
  t.Text(text);
  // Enter follows only once the whole text is visible from the start of the field, so a lost or
  // late character fails here and not in a later step.
  ASSERT_TRUE(t.Warten(text, spalte, zeile)) << t.BildText();
  t.Taste("Enter");
}

// ---- Abläufe ----

void DatumBestaetigen(Tmux& t) {
  ASSERT_TRUE(t.Warten(kDatumFrage, 4, 10)) << t.BildText();
  t.Taste("Enter");
}

void HauptmenueAbwarten(Tmux& t) {
  ASSERT_TRUE(t.Warten(kHauptmenueZeile, 1, 2)) << t.BildText();
  ASSERT_TRUE(t.Warten("Kundenmenü", 26, 8)) << t.BildText();
  ASSERT_TRUE(t.Warten("Exit", 26, 18)) << t.BildText();
}

void BisZumHauptmenue(Tmux& t) {
  ASSERT_NO_FATAL_FAILURE(DatumBestaetigen(t));
  // The last step needs no ASSERT_NO_FATAL_FAILURE, since nothing after it would have to be
  // skipped. A failure still reaches the caller's own check.
  HauptmenueAbwarten(t);
}

void BisZumKundenmenue(Tmux& t) {
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));
  MenueAbwarten(t, kKundenmenue, 1);
}

void BisZurKundennummer(Tmux& t, int von) {
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, von));
  ASSERT_TRUE(t.Warten("Kunde nach Nummer auswählen", 26, 10)) << t.BildText();
  ASSERT_TRUE(t.Warten("zurück zum Hauptmenü", 26, 22)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kKundenmenue, von, 2));
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
  // The prompt alone is not enough, the cursor must also have reached the field at column 17.
  CursorAbwarten(t, 17, 15);
}

void KundeNachNummer(Tmux& t, const std::string& nummer, int von) {
  ASSERT_NO_FATAL_FAILURE(BisZurKundennummer(t, von));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, nummer, 17, 15));
  MenueAbwarten(t, kKundenmenue, 2);
}

void ArtikellisteOeffnen(Tmux& t, int von) {
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, von));
  ASSERT_TRUE(t.Warten("Artikelmenü", 26, 10)) << t.BildText();
  // Three menus follow one another: button 2 here, then button 1 in each of the next two. Each
  // KnopfWaehlen first waits for its own title, so no Enter lands in the previous menu.
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, von, 2));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kArtikelmenue, 1, 1));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kNormaleListe, 1, 1));
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 6, 6, kBraun)) << t.BildText();
}

void ArtikellisteVon(Tmux& t, const std::string& nummer, const std::string& fusszeile) {
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, nummer));
  ASSERT_TRUE(t.WartenIrgendwo(fusszeile)) << t.BildText();
  t.Taste("Escape");
  // Called with the default von = 1, so after Escape the main menu must have button 1 selected, or
  // the wait in there fails.
  ArtikellisteOeffnen(t);
}

void BezeichnungEingeben(Tmux& t, int zeile, const std::string& bezeichnung) {
  ASSERT_TRUE(Hintergrund(t, 6, zeile, kBraun)) << t.BildText();
  t.Taste("Enter");
  // The change from brown to cyan shows that the field is open. Without this wait the text could
  // arrive while the table still takes the keys.
  ASSERT_TRUE(Hintergrund(t, 6, zeile, kCyan)) << t.BildText();
  t.Text(bezeichnung);
  ASSERT_TRUE(t.Warten(bezeichnung, 6, zeile)) << t.BildText();
  t.Taste("Enter");
}

// ---- Ende ----

void EndeAbwarten(Tmux& t, int status) {
  const auto ende = t.Status();
  // Checked first, because the dereference below needs a value.
  ASSERT_TRUE(ende.has_value()) << t.BildText();
  EXPECT_EQ(*ende, status);
}

void TerminalWieVorher(Tmux& t) { EXPECT_EQ(t.SttyNachher(), t.SttyVorher()) << t.SttyNachherLesbar(); }

void MitEscBeenden(Tmux& t) {
  t.Taste("Escape");
  EndeAbwarten(t, 0);
}

void ZurueckUndBeenden(Tmux& t) {
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 1));
  MitEscBeenden(t);
}

void SignalSenden(Tmux& t, int signal) {
  const int pid = t.Pid();
  // kill() with pid 0 would signal the test's own process group, and with -1 every process it may
  // reach, so only a positive number may pass.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, signal), 0);
}

// ---- Dateien ----

void BestandAnlegen(const TempOrdner& ordner, const std::vector<Kunde>& kunden,
                    const std::vector<std::pair<int, std::vector<Artikel>>>& artikel) {
  ordner.Schreiben("Kunden.dat", KundenBytes(kunden));
  // An entry with number 7 becomes "7.dat". An entry with no articles still writes its file.
  for (const auto& [nummer, saetze] : artikel) ordner.Schreiben(std::to_string(nummer) + ".dat", ArtikelBytes(saetze));
}

std::vector<Kunde> HansUndErika() { return {KundeMit(3, "Hans", "Vorher"), KundeMit(7, "Erika", "Muster")}; }

void SkriptAnlegen(const TempOrdner& ordner, const std::string& name, const std::string& rumpf) {
  ordner.Schreiben(name, "#!/bin/sh\n" + rumpf);
  // Without the execute bit the script could not be started by name through the PATH.
  ASSERT_EQ(::chmod((ordner.Pfad() / name).c_str(), 0755), 0) << name;
}

void ErsatzLp(const TempOrdner& werkzeug, const std::filesystem::path& druck, bool anhaengen) {
  // The opening quote is left unclosed on purpose, so that each suffix falls inside the quotes:
  // for /x/a, neu becomes '/x/a.neu'. The path itself must not contain a single quote.
  const std::string d = '\'' + druck.string();
  const std::string neu = d + ".neu'", tmp = d + ".tmp'", ziel = d + "'";
  if (anhaengen) {
    // The job is first read completely into .neu. Then the old content, if there is any, and the
    // new job go into .tmp, and mv puts that in place. All three names share one folder, so mv is
    // a plain rename.
    SkriptAnlegen(werkzeug, "lp",
                  "cat > " + neu + " || exit 1\n"
                  "{ if [ -e " + ziel + " ]; then cat " + ziel + "; fi; cat " + neu + "; } > " + tmp +
                      " && mv " + tmp + " " + ziel + "\n");
  } else {
    SkriptAnlegen(werkzeug, "lp", "cat > " + tmp + " && mv " + tmp + " " + ziel + "\n");
  }
}

std::string DateiLesen(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  // The stream iterators copy every byte, whitespace included. A file that cannot be opened yields
  // the end at once and so an empty string.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// ---- Datum ----

Datum Heute() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm tm{};
  localtime_r(&jetzt, &tm);
  // tm counts months from 0 and years from 1900: 11 and 126 become December 2026.
  return D(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

std::string SollDatumZelle(Datum d) {
  char s[16];
  // 3 April 2026 becomes " 3. 4.2026", ten characters wide.
  std::snprintf(s, sizeof s, "%2d.%2d.%4d", d.Tag, d.Monat, d.Jahr);
  return s;
}

std::string SollDatumKurz(Datum d) {
  return std::to_string(d.Tag) + "." + std::to_string(d.Monat) + "." + std::to_string(d.Jahr);
}
